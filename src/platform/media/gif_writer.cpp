/*
 * Sends GIF frames through giflib into a QFile and turns failures into MediaJobError. The
 * constructor opens the file and the giflib handle, the first add() writes the screen header and
 * loop extension through start(), and finish() ends the file; add() can't follow finish(), which
 * gives the handle up. giflib hands its bytes to output(), which can't throw through the C
 * library, so it leaves the file's error in writeError_ for check() and finish() to report.
 */
#include "platform/media/gif_writer.h"

#include <algorithm>

#include "libload/gif_api.h"
#include "platform/media/media_job.h"

namespace tandrel {

namespace {

// A GIF colour table holds a power of two of colours, 2 to 256.
ColorMapObject* colorMap(const std::vector<uint32_t>& palette) {
    // Rounds the size up, so 100 colours give a table of 128 whose last 28 entries are black
    // padding. Indices keep their meaning because the palette's own entries stay in front.
    int size = 2;
    while (size < int(palette.size())) {
        size *= 2;
    }
    std::vector<GifColorType> colors(size, GifColorType{0, 0, 0});
    for (size_t i = 0; i < palette.size(); ++i) {
        colors[i] = GifColorType{GifByteType(palette[i] >> 16), GifByteType(palette[i] >> 8),
                                 GifByteType(palette[i])};
    }
    return gif().GifMakeMapObject(size, colors.data());
}

struct ColorMapDeleter {
    void operator()(ColorMapObject* map) const { gif().GifFreeMapObject(map); }
};
using ColorMapPtr = std::unique_ptr<ColorMapObject, ColorMapDeleter>;

}  // namespace

GifWriter::GifWriter(const QString& path, int width, int height)
    : file_(path), width_(width), height_(height) {
    // giflib has to be loaded before the first gif() call. The size is checked before the file is
    // opened, so a refused size does not truncate a file already at that path; 65535 is the most
    // the format's 16-bit size fields hold.
    QString missing;
    if (loadGif(&missing) == nullptr) {
        throw MediaJobError(missing);
    }
    if (width <= 0 || height <= 0 || width > 65535 || height > 65535) {
        throw MediaJobError(QStringLiteral("A GIF can't be %1 × %2 pixels.").arg(width).arg(height));
    }
    if (!file_.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        throw MediaJobError(
            QStringLiteral("The GIF can't be written: %1.").arg(file_.errorString()));
    }
    int error = 0;
    gif_ = gif().EGifOpen(this, &GifWriter::output, &error);
    if (gif_ == nullptr) {
        throw MediaJobError(QStringLiteral("The GIF can't be started: %1.")
                                .arg(QString::fromUtf8(gif().GifErrorString(error))));
    }
    // Graphics control and application extensions belong to GIF89a, so that version is asked for
    // before anything is written.
    gif().EGifSetGifVersion(gif_, true);
}

GifWriter::~GifWriter() {
    // Still set only when finish() did not get to close the handle, for instance after add()
    // threw. The result is dropped because a destructor must not throw, and the partial file stays
    // on disk.
    if (gif_ != nullptr) {
        int error = 0;
        gif().EGifCloseFile(gif_, &error);
    }
}

int GifWriter::output(GifFileType* gif, const unsigned char* data, int size) {
    auto* self = static_cast<GifWriter*>(gif->UserData);
    const qint64 written = self->file_.write(reinterpret_cast<const char*>(data), size);
    // Only the first failure is kept, since later ones tend to be its consequences. Returning
    // fewer bytes than asked for is how giflib learns that the write failed.
    if (written != size && self->writeError_.isEmpty()) {
        self->writeError_ = self->file_.errorString();
    }
    return written < 0 ? 0 : int(written);
}

void GifWriter::check(int result, const char* what) {
    if (result == GIF_OK) {
        return;
    }
    // The file's own message comes first: giflib only knows that a write failed, not that the disk
    // is full, say.
    const QString why = !writeError_.isEmpty()
                            ? writeError_
                            : QString::fromUtf8(gif().GifErrorString(gif_->Error));
    throw MediaJobError(QStringLiteral("The GIF can't be written (%1): %2.")
                            .arg(QString::fromUtf8(what), why));
}

void GifWriter::start(const Frame& first) {
    global_ = first.palette;
    const ColorMapPtr map(colorMap(global_));
    check(gif().EGifPutScreenDesc(gif_, width_, height_, 8, 0, map.get()), "screen");
    // The application extension that makes players loop: NETSCAPE2.0, sub-block 1, count 0.
    static const unsigned char kName[] = {'N', 'E', 'T', 'S', 'C', 'A', 'P', 'E',
                                          '2', '.', '0'};
    static const unsigned char kForever[] = {1, 0, 0};
    check(gif().EGifPutExtensionLeader(gif_, APPLICATION_EXT_FUNC_CODE), "loop");
    check(gif().EGifPutExtensionBlock(gif_, sizeof kName, kName), "loop");
    check(gif().EGifPutExtensionBlock(gif_, sizeof kForever, kForever), "loop");
    check(gif().EGifPutExtensionTrailer(gif_), "loop");
    started_ = true;
}

void GifWriter::add(const Frame& frame) {
    const QRect picture(0, 0, width_, height_);
    // Checked before anything is written, so a bad first frame does not become the header. The
    // size test on the indices also keeps the row loop below inside the vector.
    if (frame.rect.isEmpty() || !picture.contains(frame.rect) || frame.palette.empty() ||
        frame.palette.size() > 256 ||
        frame.indices.size() != size_t(frame.rect.width()) * size_t(frame.rect.height())) {
        throw MediaJobError(QStringLiteral("A GIF frame is malformed."));
    }
    if (!started_) {
        start(frame);
    }
    GraphicsControlBlock control{};
    control.DisposalMode = DISPOSE_DO_NOT;
    control.UserInputFlag = false;
    // The delay is a 16-bit field: 70000 becomes 65535 and a negative delay becomes 0.
    control.DelayTime = std::clamp(frame.delay, 0, 65535);
    control.TransparentColor = frame.transparent;
    GifByteType extension[4];
    const size_t length = gif().EGifGCBToExtension(&control, extension);
    check(gif().EGifPutExtension(gif_, GRAPHICS_EXT_FUNC_CODE, int(length), extension), "timing");

    // Without a local map the frame is drawn with the global one. The comparison covers order and
    // length too, because the indices are only right for exactly the same table.
    const ColorMapPtr local(frame.palette == global_ ? nullptr : colorMap(frame.palette));
    check(gif().EGifPutImageDesc(gif_, frame.rect.x(), frame.rect.y(), frame.rect.width(),
                                 frame.rect.height(), false, local.get()),
          "frame");
    auto* row = const_cast<GifPixelType*>(frame.indices.data());
    for (int y = 0; y < frame.rect.height(); ++y, row += frame.rect.width()) {
        check(gif().EGifPutLine(gif_, row, frame.rect.width()), "frame");
    }
}

void GifWriter::finish() {
    int error = 0;
    const int result = gif().EGifCloseFile(gif_, &error);
    // Cleared before any throw below, so the destructor does not close the handle a second time.
    gif_ = nullptr;
    if (result != GIF_OK || !writeError_.isEmpty()) {
        throw MediaJobError(QStringLiteral("The GIF can't be written: %1.")
                                .arg(!writeError_.isEmpty()
                                         ? writeError_
                                         : QString::fromUtf8(gif().GifErrorString(error))));
    }
    // QFile buffers its writes, so a full disk may show up only here or in close(); both are
    // checked before the GIF counts as written.
    if (!file_.flush()) {
        throw MediaJobError(
            QStringLiteral("The GIF can't be written: %1.").arg(file_.errorString()));
    }
    file_.close();
    if (file_.error() != QFileDevice::NoError) {
        throw MediaJobError(
            QStringLiteral("The GIF can't be written: %1.").arg(file_.errorString()));
    }
}

}  // namespace tandrel
