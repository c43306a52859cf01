/*
 * Turns input events into marks blended straight into yuv420p frames. add() only queues; draw()
 * moves the events that are due by the frame's time into rings_, trail_ and the caption, drops
 * what has expired, then paints trail, rings and caption in that order. Rings and trail go through
 * paint(), which asks a coverage function how strongly each sample is tinted. The caption is
 * rendered once into planes of its own and blended from them until its text changes. Nothing drawn
 * is undone, so a frame that is used again still carries its marks.
 */
#include "input_overlay.h"

#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace tandrel {

namespace {

constexpr int kTypedKept = 40;  // characters of typed text in the caption

// BT.601 in studio range, as the scaler writes the frames.
uint8_t toY(int r, int g, int b) {
    // Black gives 16 and white 16 + 219 = 235, the ends of the studio range.
    return uint8_t(std::lround(16 + (65.481 * r + 128.553 * g + 24.966 * b) / 255));
}
uint8_t toU(int r, int g, int b) {
    // The three factors add up to zero, so any grey gives 128, which is no colour; the same goes
    // for toV().
    return uint8_t(std::lround(128 + (-37.797 * r - 74.203 * g + 112.0 * b) / 255));
}
uint8_t toV(int r, int g, int b) {
    return uint8_t(std::lround(128 + (112.0 * r - 93.786 * g - 18.214 * b) / 255));
}

// With alpha from 0 to 1 the result stays between the two values: 16 under 180 at 0.5 gives 98.
uint8_t mix(uint8_t under, uint8_t over, float alpha) {
    return uint8_t(std::lround(under + (float(over) - under) * alpha));
}

}  // namespace

InputOverlay::InputOverlay(int width, int height) : width_(width), height_(height) {}

InputOverlay::Colour InputOverlay::colourOf(int button) {
    // Left amber, middle blue, right red: apart in hue and in brightness.
    switch (button) {
        case 2: return {toY(40, 150, 255), toU(40, 150, 255), toV(40, 150, 255)};
        case 3: return {toY(235, 40, 60), toU(235, 40, 60), toV(235, 40, 60)};
        // Also taken for any button number other than 2 and 3. Its luma is 180, against 127 for
        // the blue and 102 for the red.
        default: return {toY(255, 196, 0), toU(255, 196, 0), toV(255, 196, 0)};
    }
}

// Events have to come in order of time: draw() stops at the first one that is not due, so an
// earlier one behind it would be held up.
void InputOverlay::add(const InputEvent& event) {
    pending_.push_back(event);
}

// Changes when draw() applies an event, not in add(), and is not emptied when the caption's time
// is over.
QString InputOverlay::captionText() const {
    return caption_;
}

void InputOverlay::apply(const InputEvent& event) {
    switch (event.kind) {
        case InputEvent::Kind::Press:
            rings_.push_back({event.position, event.button, event.timeUs});
            // The press is also the trail's first point, so that the first drag event has
            // something to be joined to.
            trail_.push_back({event.position, event.button, event.timeUs});
            return;
        case InputEvent::Kind::Drag:
            trail_.push_back({event.position, event.button, event.timeUs});
            return;
        // Rings and trail end by their age, so letting go of the button changes nothing.
        case InputEvent::Kind::Release:
            return;
        case InputEvent::Kind::Shortcut:
            // Compared with captionBase_, as caption_ may already carry a count. "Ctrl + S" at 0 s
            // and again at 1 s shows "Ctrl + S ×2" until 2.5 s; a press at 2.5 s or later starts
            // again at one.
            if (!captionTyping_ && event.text == captionBase_ && event.timeUs < captionUntilUs_) {
                ++captionCount_;
            } else {
                captionBase_ = event.text;
                captionCount_ = 1;
            }
            captionTyping_ = false;
            caption_ = captionCount_ > 1
                           ? captionBase_ + QString::fromUtf8(" \u00d7") + QString::number(captionCount_)
                           : captionBase_;
            captionUntilUs_ = event.timeUs + kCaptionUs;
            return;
        case InputEvent::Kind::Typing:
            // Typed text goes on growing while its caption is still up; after a shortcut or a
            // pause of kCaptionUs it starts afresh.
            if (!captionTyping_ || event.timeUs >= captionUntilUs_) {
                captionBase_.clear();
            }
            captionTyping_ = true;
            // right() drops the oldest characters once there are more than kTypedKept.
            captionBase_ = (captionBase_ + event.text).right(kTypedKept);
            caption_ = captionBase_;
            captionCount_ = 1;
            captionUntilUs_ = event.timeUs + kCaptionUs;
            return;
    }
}

void InputOverlay::draw(AVFrame* frame, int64_t frameUs) {
    // Applied events leave the queue for good, so frame times are expected to rise from call to
    // call.
    while (!pending_.empty() && pending_.front().timeUs <= frameUs) {
        apply(pending_.front());
        pending_.pop_front();
    }
    std::erase_if(rings_, [&](const Ring& ring) { return frameUs - ring.startUs >= kRingUs; });
    // Points lie in order of time, so the expired ones are all at the front. A segment goes as
    // soon as its older end does.
    while (!trail_.empty() && frameUs - trail_.front().timeUs >= kTrailUs) {
        trail_.pop_front();
    }
    drawTrail(frame, frameUs);
    for (const Ring& ring : rings_) {
        drawRing(frame, ring, frameUs);
    }
    if (!caption_.isEmpty() && frameUs < captionUntilUs_) {
        drawCaption(frame);
    }
}

// Walks the luma samples and then the chroma samples of the box, mixing in the colour by the
// coverage at each sample's centre. The coverage has to fall to 0 within the box, or the shape is
// cut off at its edge.
template <typename Coverage>
void InputOverlay::paint(AVFrame* frame, QRect box, Colour colour, Coverage coverage) const {
    // Presses near the border reach outside the picture; the clipping keeps the writes below
    // inside the planes and the coordinates from going negative before they are halved.
    box &= QRect(0, 0, width_, height_);
    if (box.isEmpty()) {
        return;
    }
    for (int y = box.top(); y <= box.bottom(); ++y) {
        uint8_t* row = frame->data[0] + y * frame->linesize[0];
        for (int x = box.left(); x <= box.right(); ++x) {
            const float alpha = coverage(x + 0.5f, y + 0.5f);
            if (alpha > 0) {
                row[x] = mix(row[x], colour.y, alpha);
            }
        }
    }
    // A chroma sample covers 2 x 2 pixels: its coverage is taken at their centre.
    for (int cy = box.top() / 2; cy <= box.bottom() / 2; ++cy) {
        uint8_t* u = frame->data[1] + cy * frame->linesize[1];
        uint8_t* v = frame->data[2] + cy * frame->linesize[2];
        for (int cx = box.left() / 2; cx <= box.right() / 2; ++cx) {
            const float alpha = coverage(2.0f * cx + 1, 2.0f * cy + 1);
            if (alpha > 0) {
                u[cx] = mix(u[cx], colour.u, alpha);
                v[cx] = mix(v[cx], colour.v, alpha);
            }
        }
    }
}

// Halfway, at 200 ms, progress is 0.5: radius 23, opacity 0.45, reach 27 and so a box of 55 x 55
// pixels around the press.
void InputOverlay::drawRing(AVFrame* frame, const Ring& ring, int64_t frameUs) const {
    const float progress = float(frameUs - ring.startUs) / kRingUs;
    const float radius = 10.0f + 26.0f * progress;
    const float halfWidth = 2.5f;
    const float opacity = 0.9f * (1.0f - progress);
    // The soft edge goes half a pixel beyond halfWidth; the extra pixel leaves room for it.
    const int reach = int(std::ceil(radius + halfWidth)) + 1;
    const QRect box(ring.at.x() - reach, ring.at.y() - reach, 2 * reach + 1, 2 * reach + 1);
    const float cx = ring.at.x() + 0.5f;
    const float cy = ring.at.y() + 0.5f;
    paint(frame, box, colourOf(ring.button), [&](float x, float y) {
        const float distance = std::hypot(x - cx, y - cy);
        // Full strength up to 2 pixels from the circle's line, then falling to 0 at 3 pixels,
        // which smooths the edge.
        return std::clamp(halfWidth + 0.5f - std::abs(distance - radius), 0.0f, 1.0f) * opacity;
    });
}

void InputOverlay::drawTrail(AVFrame* frame, int64_t frameUs) const {
    // Segments between the drag's points, fading with the age of their newer end.
    for (size_t i = 1; i < trail_.size(); ++i) {
        const TrailPoint& from = trail_[i - 1];
        const TrailPoint& to = trail_[i];
        // Points of different buttons belong to different drags and must not be joined.
        if (to.timeUs - from.timeUs > kTrailUs || from.button != to.button) {
            continue;
        }
        // A newer end 150 ms old gives 0.8 * 0.5 = 0.4.
        const float opacity = 0.8f * (1.0f - float(frameUs - to.timeUs) / kTrailUs);
        if (opacity <= 0) {
            continue;
        }
        const float halfWidth = 2.0f;
        const QRect box = QRect(from.at, to.at).normalized().adjusted(-4, -4, 4, 4);
        const float ax = from.at.x() + 0.5f;
        const float ay = from.at.y() + 0.5f;
        const float dx = float(to.at.x() - from.at.x());
        const float dy = float(to.at.y() - from.at.y());
        const float length2 = dx * dx + dy * dy;
        paint(frame, box, colourOf(to.button), [&](float x, float y) {
            // Where along the segment the nearest point lies, 0 at its start and 1 at its end; the
            // clamp rounds off both ends. Two points on the same pixel have no length: t stays 0,
            // which avoids dividing by zero and gives a dot.
            const float t = length2 > 0
                                ? std::clamp(((x - ax) * dx + (y - ay) * dy) / length2, 0.0f, 1.0f)
                                : 0.0f;
            const float distance = std::hypot(x - (ax + t * dx), y - (ay + t * dy));
            return std::clamp(halfWidth + 0.5f - distance, 0.0f, 1.0f) * opacity;
        });
    }
}

void InputOverlay::renderCaption() {
    // Noted before anything can return early, so a caption that yields no planes is not tried
    // again on each frame. The emptied planes have an empty area, which drawCaption() takes as
    // nothing to draw.
    renderedCaption_ = caption_;
    captionPlanes_ = {};
    // Fonts need the program's font database; a process without it shows no caption.
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        return;
    }
    QFont font;
    // A height of 720 gives 32 pixels, 1080 would give 49 and is held at 40.
    font.setPixelSize(std::clamp(height_ / 22, 12, 40));
    font.setBold(true);
    const QFontMetrics metrics(font);
    const int pad = font.pixelSize() / 2;
    const QString text =
        metrics.elidedText(caption_, Qt::ElideLeft, std::max(0, width_ - 4 * pad));
    // Even sides let each chroma sample cover a whole 2 x 2 block of the caption.
    const int w = std::min(width_, metrics.horizontalAdvance(text) + 2 * pad) & ~1;
    const int h = std::min(height_, metrics.height() + pad) & ~1;
    if (w < 2 || h < 2) {
        return;
    }
    QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        // The painter has to be gone before the image's lines are read below, hence its own block.
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(20, 20, 20, 200));
        painter.drawRoundedRect(QRectF(0, 0, w, h), pad, pad);
        painter.setFont(font);
        painter.setPen(Qt::white);
        painter.drawText(QRect(0, 0, w, h), Qt::AlignCenter, text);
    }
    const int x = ((width_ - w) / 2) & ~1;
    // Even like x, to line up with the frame's chroma samples. At height 720 and h 54 the caption
    // starts at 720 - 54 - 60 = 606.
    const int y = std::max(0, height_ - h - height_ / 12) & ~1;
    CaptionPlanes& planes = captionPlanes_;
    planes.area = QRect(x, y, w, h);
    planes.y.resize(size_t(w) * h);
    planes.alpha.resize(size_t(w) * h);
    for (int row = 0; row < h; ++row) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(row));
        for (int column = 0; column < w; ++column) {
            const QRgb pixel = line[column];
            const int a = qAlpha(pixel);
            const size_t at = size_t(row) * w + column;
            planes.alpha[at] = uint8_t(a);
            // Unpremultiplied colour, as the frame's pixels are.
            planes.y[at] = a == 0 ? 0
                                  : toY(qRed(pixel) * 255 / a, qGreen(pixel) * 255 / a,
                                        qBlue(pixel) * 255 / a);
        }
    }
    const int cw = w / 2;
    const int ch = h / 2;
    planes.u.resize(size_t(cw) * ch);
    planes.v.resize(size_t(cw) * ch);
    planes.chromaAlpha.resize(size_t(cw) * ch);
    for (int row = 0; row < ch; ++row) {
        for (int column = 0; column < cw; ++column) {
            int r = 0, g = 0, b = 0, a = 0;
            for (int dy = 0; dy < 2; ++dy) {
                const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(2 * row + dy));
                for (int dx = 0; dx < 2; ++dx) {
                    const QRgb pixel = line[2 * column + dx];
                    r += qRed(pixel), g += qGreen(pixel), b += qBlue(pixel), a += qAlpha(pixel);
                }
            }
            const size_t at = size_t(row) * cw + column;
            planes.chromaAlpha[at] = uint8_t(a / 4);
            // Dividing the premultiplied sums by the summed alpha weights each pixel by its
            // opacity, so transparent ones do not darken the edge. One opaque pixel of red 200
            // beside three empty ones still gives red 200, at a chroma alpha of 63.
            planes.u[at] = a == 0 ? 128 : toU(r * 255 / a, g * 255 / a, b * 255 / a);
            planes.v[at] = a == 0 ? 128 : toV(r * 255 / a, g * 255 / a, b * 255 / a);
        }
    }
}

// Needs no clipping: renderCaption() keeps the area within width_ x height_, the size the frame
// must have.
void InputOverlay::drawCaption(AVFrame* frame) {
    if (renderedCaption_ != caption_) {
        renderCaption();
    }
    const CaptionPlanes& planes = captionPlanes_;
    if (planes.area.isEmpty()) {
        return;
    }
    const QRect& area = planes.area;
    // The 127 rounds to the nearest value: 235 over 16 at alpha 200 gives 188. Alpha 0 keeps the
    // frame's value exactly, 255 replaces it.
    const auto blend = [](uint8_t under, uint8_t over, uint8_t alpha) {
        return uint8_t((under * (255 - alpha) + over * alpha + 127) / 255);
    };
    for (int row = 0; row < area.height(); ++row) {
        uint8_t* line = frame->data[0] + (area.y() + row) * frame->linesize[0] + area.x();
        const size_t at = size_t(row) * area.width();
        for (int column = 0; column < area.width(); ++column) {
            line[column] = blend(line[column], planes.y[at + column], planes.alpha[at + column]);
        }
    }
    const int cw = area.width() / 2;
    for (int row = 0; row < area.height() / 2; ++row) {
        const int cy = area.y() / 2 + row;
        uint8_t* u = frame->data[1] + cy * frame->linesize[1] + area.x() / 2;
        uint8_t* v = frame->data[2] + cy * frame->linesize[2] + area.x() / 2;
        const size_t at = size_t(row) * cw;
        for (int column = 0; column < cw; ++column) {
            const uint8_t alpha = planes.chromaAlpha[at + column];
            u[column] = blend(u[column], planes.u[at + column], alpha);
            v[column] = blend(v[column], planes.v[at + column], alpha);
        }
    }
}

}  // namespace tandrel
