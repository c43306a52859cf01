/*
 * Grabs pictures from an X display through FFmpeg's x11grab device and hands them out as packets
 * stamped by a monotonic clock. The constructor settles the display name and checks the window or
 * area over a short xcb connection before the device is opened, so bad arguments get their own
 * error codes. From then on read() and the getters work on the one open context. resumed()
 * replaces that context, using the display name, window, area and rate kept from construction.
 */
#include "x11_grab_source.h"

#include "libload/ffmpeg_api.h"
#include <xcb/xcb.h>

#include <memory>
#include <mutex>

#include "recorder_error.h"
#include "region_watch.h"
#include "screenrecorder/recorder_error_codes.h"

namespace tandrel {

namespace {

// A failed load throws for each new source, while the registration and the log level are
// process-wide and set only once.
void registerDevices() {
    QString missing;
    if (loadFfmpeg(&missing) == nullptr) {
        throw RecorderError(recorder_error::kRecordingFailed, missing);
    }
    static std::once_flag once;
    std::call_once(once, [] {
        ffmpeg().avdevice_register_all();
        // x264 and the devices report every session at info level; keep the console for errors.
        ffmpeg().av_log_set_level(AV_LOG_ERROR);
    });
}

// An empty name is resolved here, so the checks, the region watch and the device all get the same
// display.
QByteArray displayName(const QString& display) {
    QByteArray name = display.isEmpty() ? qgetenv("DISPLAY") : display.toLocal8Bit();
    if (name.isEmpty()) {
        throw RecorderError(recorder_error::kDisplayUnavailable, "no X display is set");
    }
    return name;
}

}  // namespace

X11GrabSource::X11GrabSource(const QString& display, quint32 windowId, const QRect& region,
                             int framesPerSecond)
    : windowId_(windowId), region_(region), framesPerSecond_(framesPerSecond) {
    // Has to come before open(), which looks x11grab up by name and finds it only once the devices
    // are registered.
    registerDevices();
    display_ = displayName(display);
    // A window id wins over an area. With neither, no check runs here, watch_ stays null and the
    // whole screen is grabbed.
    if (windowId_ != 0) {
        checkWindow(display_, windowId_);
    } else if (!region_.isEmpty()) {
        checkRegion(display_, region_);
        watch_ = std::make_unique<RegionWatch>(display_, region_);
    }
    open();
}

// Defined here because the header only declares RegionWatch, and unique_ptr needs the complete
// type to delete it.
X11GrabSource::~X11GrabSource() = default;

void X11GrabSource::open() {
    AVDictionary* options = nullptr;
    ffmpeg().av_dict_set_int(&options, "framerate", framesPerSecond_, 0);
    ffmpeg().av_dict_set_int(&options, "draw_mouse", 1, 0);
    if (windowId_ != 0) {
        ffmpeg().av_dict_set_int(&options, "window_id", windowId_, 0);
    } else if (!region_.isEmpty()) {
        // An area of 640 by 480 at 100,50 becomes video_size "640x480" with grab_x 100 and grab_y
        // 50.
        const QByteArray size = QByteArray::number(region_.width()) + 'x' +
                                QByteArray::number(region_.height());
        ffmpeg().av_dict_set(&options, "video_size", size.constData(), 0);
        ffmpeg().av_dict_set_int(&options, "grab_x", region_.x(), 0);
        ffmpeg().av_dict_set_int(&options, "grab_y", region_.y(), 0);
    }
    AVFormatContext* context = nullptr;
    // On failure FFmpeg frees the context itself, so the throw below has nothing to release.
    // Options the device did not use stay in the dictionary, which is why it is freed in both
    // cases.
    const int result = ffmpeg().avformat_open_input(
        &context, display_.constData(), ffmpeg().av_find_input_format("x11grab"), &options);
    ffmpeg().av_dict_free(&options);
    if (result < 0) {
        throw RecorderError(
            windowId_ != 0 ? recorder_error::kRecordingFailed : recorder_error::kDisplayUnavailable,
            QString("cannot grab display %1: %2")
                .arg(QString::fromLocal8Bit(display_), ffmpegErrorText(result)));
    }
    // Ownership is taken before the stream check, so that a throw there still closes the device.
    // The getters rely on this check when they use stream 0.
    context_.reset(context);
    if (context_->nb_streams != 1 || context_->streams[0]->codecpar->width <= 0) {
        throw RecorderError(recorder_error::kRecordingFailed, "x11grab gave no picture stream");
    }
}

void X11GrabSource::resumed() {
    // The device paces itself from its last frame time: after a pause it would grab the
    // frames of the whole pause back to back. Opened again, it starts from now.
    const int width = this->width();
    const int height = this->height();
    // The old size has to be read before this, since the getters go through context_.
    context_.reset();
    open();
    if (this->width() != width || this->height() != height) {
        // The window changed its size meanwhile: the recording's size stays.
        throw RecorderError(recorder_error::kRecordingFailed,
                            "the recorded picture changed its size during the pause");
    }
}

int X11GrabSource::width() const {
    return context_->streams[0]->codecpar->width;
}

int X11GrabSource::height() const {
    return context_->streams[0]->codecpar->height;
}

AVPixelFormat X11GrabSource::pixelFormat() const {
    return static_cast<AVPixelFormat>(context_->streams[0]->codecpar->format);
}

AVRational X11GrabSource::timeBase() const {
    // Microseconds, the unit of av_gettime_relative(), which read() puts into pts: packets half a
    // second apart differ by 500000.
    return AVRational{1, AV_TIME_BASE};
}

bool X11GrabSource::read(AVPacket* packet) {
    // Checks the area about once a second rather than for each frame: at 30 frames per second, on
    // the 30th read, the 60th and so on.
    if (watch_ && ++readsSinceWatch_ >= framesPerSecond_) {
        readsSinceWatch_ = 0;
        if (!watch_->stillShown()) {
            return false;
        }
    }
    // The device answers EAGAIN when the server gave no image for one frame; a few of those
    // in a row mean the source is gone.
    for (int attempt = 0; attempt < 3; ++attempt) {
        const int result = ffmpeg().av_read_frame(context_.get(), packet);
        if (result >= 0) {
            // The device stamps frames with the wall clock, which may jump; frames are placed
            // by a clock that only moves forward.
            packet->pts = packet->dts = ffmpeg().av_gettime_relative();
            return true;
        }
        // Errors other than EAGAIN end the source at once; a third EAGAIN in a row leaves the loop
        // and ends it too.
        if (result != AVERROR(EAGAIN)) {
            return false;
        }
    }
    return false;
}

void X11GrabSource::checkWindow(const QByteArray& display, quint32 windowId) {
    xcb_connection_t* connection = xcb_connect(display.constData(), nullptr);
    // xcb_connect returns an object even when it fails, and that must be disconnected as well, so
    // the owner is set up before the error check.
    const std::unique_ptr<xcb_connection_t, decltype(&xcb_disconnect)> owner(connection,
                                                                             &xcb_disconnect);
    if (xcb_connection_has_error(connection)) {
        throw RecorderError(recorder_error::kDisplayUnavailable,
                            QString("cannot open display %1").arg(QString::fromLocal8Bit(display)));
    }
    const std::unique_ptr<xcb_get_window_attributes_reply_t, decltype(&free)> attributes(
        xcb_get_window_attributes_reply(connection, xcb_get_window_attributes(connection, windowId),
                                        nullptr),
        &free);
    // An unknown id gives no reply. An input-only window exists but has no pixels to grab, so it
    // is treated the same way.
    if (!attributes || attributes->_class == XCB_WINDOW_CLASS_INPUT_ONLY) {
        throw RecorderError(recorder_error::kWindowNotFound,
                            QString("no window with id %1").arg(windowId));
    }
    // Viewable also requires all parent windows to be mapped, so a mapped window inside a hidden
    // parent is refused.
    if (attributes->map_state != XCB_MAP_STATE_VIEWABLE) {
        throw RecorderError(recorder_error::kWindowNotVisible,
                            QString("window %1 is not shown on the screen").arg(windowId));
    }
}

void X11GrabSource::checkRegion(const QByteArray& display, const QRect& region) {
    int screenNumber = 0;
    xcb_connection_t* connection = xcb_connect(display.constData(), &screenNumber);
    const std::unique_ptr<xcb_connection_t, decltype(&xcb_disconnect)> owner(connection,
                                                                             &xcb_disconnect);
    if (xcb_connection_has_error(connection)) {
        throw RecorderError(recorder_error::kDisplayUnavailable,
                            QString("cannot open display %1").arg(QString::fromLocal8Bit(display)));
    }
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection));
    // The display name may pick a screen: ":0.1" gives screenNumber 1, and the iterator moves one
    // step on from the first root.
    for (int i = 0; i < screenNumber && screens.rem > 0; ++i) {
        xcb_screen_next(&screens);
    }
    if (screens.rem == 0) {
        throw RecorderError(recorder_error::kDisplayUnavailable, "the display has no such screen");
    }
    const QRect screen(0, 0, screens.data->width_in_pixels, screens.data->height_in_pixels);
    // The area must fit completely: on a screen 1920 wide, an area at x 1820 may be 100 wide but
    // not 101.
    if (!screen.contains(region)) {
        throw RecorderError(recorder_error::kInvalidArguments,
                            QString("the area %1,%2 %3x%4 does not lie on the screen")
                                .arg(region.x())
                                .arg(region.y())
                                .arg(region.width())
                                .arg(region.height()));
    }
}

}  // namespace tandrel
