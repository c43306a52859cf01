/*
 * Shows mpv's software-rendered frames in a widget. Each update from mpv leads to
 * renderFrame(true), which has mpv write into buffer_ and requests a repaint; paintEvent then only
 * draws the finished image. A resize goes through renderFrame(false) to redraw the current frame.
 * buffer_ owns the pixels and frame_ is a view of them, so the two are replaced together.
 */
#include "platform/player/software_video_surface.h"

#include <QPainter>

#include "platform/player/media_player.h"

namespace tandrel {

namespace {

// mpv's scalers take their fast paths on 64-byte aligned rows.
constexpr size_t kAlignment = 64;

}  // namespace

SoftwareVideoSurface::SoftwareVideoSurface(MediaPlayer* player, QWidget* parent) : QWidget(parent) {
    // Both branches of paintEvent cover the whole widget, so Qt need not erase it first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    char api[] = MPV_RENDER_API_TYPE_SW;
    mpv_render_param params[] = {{MPV_RENDER_PARAM_API_TYPE, api}, {MPV_RENDER_PARAM_INVALID, nullptr}};
    context_ = std::make_unique<MpvRenderContext>(player->core().handle(), params, this,
                                                  [this] { renderFrame(true); });
}

SoftwareVideoSurface::~SoftwareVideoSurface() = default;

void SoftwareVideoSurface::release() {
    // From here isReady is false, so an update still queued from mpv does nothing in renderFrame.
    context_.reset();
    drawn_ = false;
    update();
}

void SoftwareVideoSurface::ensureBuffer(const QSize& pixels) {
    if (frame_.size() == pixels && buffer_) {
        return;
    }
    // Rounds the row up to a multiple of 64 bytes: 101 pixels need 404 bytes and get 448. The
    // total is then a multiple of the alignment too, as aligned_alloc expects.
    const size_t stride = (size_t(pixels.width()) * 4 + kAlignment - 1) / kAlignment * kAlignment;
    std::unique_ptr<uchar, FreeAligned> buffer(
        static_cast<uchar*>(std::aligned_alloc(kAlignment, stride * pixels.height())));
    // frame_ moves to the new memory before buffer_ frees the old, so it is never left pointing at
    // freed pixels.
    frame_ = QImage(buffer.get(), pixels.width(), pixels.height(), qsizetype(stride),
                    QImage::Format_RGB32);
    frame_.fill(Qt::black);
    buffer_ = std::move(buffer);
}

void SoftwareVideoSurface::renderFrame(bool onlyIfNew) {
    if (!isReady()) {
        return;
    }
    const bool fresh = context_->hasNewFrame();
    if (onlyIfNew && !fresh) {
        return;
    }
    // Size in device pixels: 301x200 at a ratio of 1.5 gives 452x300. paintEvent uses the same
    // formula and paints black when the sizes differ.
    const QSize pixels = (QSizeF(size()) * devicePixelRatioF()).toSize();
    if (pixels.isEmpty()) {
        return;
    }
    ensureBuffer(pixels);
    int dimensions[2] = {pixels.width(), pixels.height()};
    char format[] = "bgr0";  // QImage::Format_RGB32 in memory order on little-endian machines
    size_t stride = size_t(frame_.bytesPerLine());
    mpv_render_param params[] = {{MPV_RENDER_PARAM_SW_SIZE, dimensions},
                                 {MPV_RENDER_PARAM_SW_FORMAT, format},
                                 {MPV_RENDER_PARAM_SW_STRIDE, &stride},
                                 {MPV_RENDER_PARAM_SW_POINTER, frame_.bits()},
                                 {MPV_RENDER_PARAM_INVALID, nullptr}};
    if (context_->render(params) >= 0) {
        drawn_ = true;
        update();
    }
}

void SoftwareVideoSurface::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // mpv redraws its current frame at the new size.
    if (drawn_) {
        renderFrame(false);
    }
}

void SoftwareVideoSurface::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QSize pixels = (QSizeF(size()) * devicePixelRatioF()).toSize();
    if (!drawn_ || frame_.size() != pixels) {
        painter.fillRect(rect(), Qt::black);
        return;
    }
    // With the ratio set, one image pixel covers one device pixel instead of being enlarged.
    frame_.setDevicePixelRatio(devicePixelRatioF());
    painter.drawImage(QPoint(0, 0), frame_);
}

}  // namespace tandrel
