/*
 * Turns mouse, wheel, pinch and key events into calls on the canvas, and paints the canvas
 * background beneath the items. A press chooses one Drag mode; the moves and the release that
 * follow are routed by that mode, and the release ends it. The view's transform is rebuilt from
 * the fitting scale and zoom_ when the view, the canvas size or the zoom changes, and pointer
 * positions go through its inverse before they reach the canvas. Zooming and scrolling also report
 * the visible part back to the canvas. The scaled background and the brush cursor are kept until
 * their keys change.
 */
#include "platform/canvas/canvas_view.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QNativeGestureEvent>
#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

#include "platform/canvas/drawing_canvas.h"
#include "platform/canvas/selection_overlay.h"
#include "platform/canvas/text_drawable.h"

namespace tandrel {

namespace {

// One notch of a mouse wheel (120) zooms by about 20 %.
constexpr double kWheelZoomBase = 1.0015;

}  // namespace

CanvasView::CanvasView(DrawingCanvas* canvas, QWidget* parent)
    : QGraphicsView(canvas->scene(), parent), canvas_(canvas) {
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // With an anchor set, Qt would scroll by itself on a new transform or size; setZoom() does its
    // own anchoring and must not compete with that.
    setTransformationAnchor(QGraphicsView::NoAnchor);
    setResizeAnchor(QGraphicsView::NoAnchor);
    setAlignment(Qt::AlignCenter);
    setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing |
                   QPainter::SmoothPixmapTransform);
    // Moves have to arrive with no button held too, since the cursor shows what lies under the
    // pointer.
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    // The canvas background is painted here; around it (and through a transparent background)
    // whatever lies under the view shows.
    setBackgroundBrush(Qt::NoBrush);
    setStyleSheet(QStringLiteral("QGraphicsView { background: transparent; }"));
    viewport()->setAutoFillBackground(false);

    connect(canvas_, &DrawingCanvas::canvasSizeChanged, this, [this] { applyTransform(); });
    // The background is not a scene item, so nothing else asks for a repaint here; clearing the
    // key makes the next paint build its pixmap from the new picture.
    connect(canvas_, &DrawingCanvas::backgroundChanged, this, [this] {
        backgroundKey_ = 0;
        viewport()->update();
    });
    // A text item gets its keys through this view, so the view has to hold the keyboard focus
    // while a text is edited.
    connect(canvas_, &DrawingCanvas::textFocusChanged, this, [this](bool focused) {
        if (focused) {
            setFocus(Qt::OtherFocusReason);
        }
    });
    // The tool, or the object under a resting pointer, may have changed, so the cursor is worked
    // out again without waiting for a move.
    connect(canvas_, &DrawingCanvas::changed, this,
            [this] { updateCursor(viewport()->mapFromGlobal(QCursor::pos())); });
    applyTransform();
}

QPointF CanvasView::toCanvas(const QPointF& viewportPos) const {
    // The viewport transform includes the scroll offset as well as the scale.
    // QGraphicsView::mapToScene() is not used because it takes whole pixels only.
    return viewportTransform().inverted().map(viewportPos);
}

QPointF CanvasView::toViewport(const QPointF& canvasPos) const {
    return viewportTransform().map(canvasPos);
}

// --- fitting and zoom ------------------------------------------------------------------------

void CanvasView::resizeEvent(QResizeEvent* event) {
    QGraphicsView::resizeEvent(event);
    if (canvas_->isPristine()) {
        // Until something is drawn the canvas is exactly as large as it is shown.
        canvas_->setCanvasSize(viewport()->size());
    }
    // Needed in both cases: a canvas that has been drawn on keeps its size and is only fitted
    // anew.
    applyTransform();
}

void CanvasView::applyTransform() {
    const QSizeF size = canvas_->canvasSize();
    const QSizeF shown = viewport()->size();
    // An empty canvas would mean a division by zero, and an empty view a scale of zero that
    // toCanvas() could not invert.
    if (size.isEmpty() || shown.isEmpty()) {
        return;
    }
    // Sets the scroll range to the canvas itself, so objects that stick out over its edge do not
    // widen it.
    setSceneRect(canvas_->canvasRect());
    // The smaller ratio keeps the whole canvas in view at zoom 1. A canvas of 1000 x 500 in a view
    // of 800 x 600 gives min(0.8, 1.2) = 0.8; at zoom 2 it is drawn at 1.6.
    const double fit = std::min(shown.width() / size.width(), shown.height() / size.height());
    setTransform(QTransform::fromScale(fit * zoom_, fit * zoom_));
    reportVisibleArea();
}

void CanvasView::setZoom(double zoom) {
    // QRectF keeps the half pixel that QRect::center() would drop: a width of 801 gives 400.5, not
    // 400.
    setZoom(zoom, QRectF(viewport()->rect()).center());
}

void CanvasView::setZoom(double zoom, const QPointF& viewportAnchor) {
    const CanvasSettings::Zoom& range = canvas_->settings().zoom;
    // std::clamp needs its bounds in order. Should maxScale be below minScale, the inner max makes
    // both equal and the zoom is held at minScale.
    zoom = std::clamp(zoom, range.minScale, std::max(range.minScale, range.maxScale));
    // A request that ends at the present zoom, such as wheeling on at the maximum, stops here
    // without a new layout.
    if (!range.enabled || std::abs(zoom - zoom_) < 1e-9) {
        return;
    }
    // Must be read before zoom_ changes, because it needs the old transform.
    const QPointF anchored = toCanvas(viewportAnchor);
    zoom_ = zoom;
    applyTransform();
    // Keep the anchored canvas point under the anchor.
    const QPointF drift = toViewport(anchored) - viewportAnchor;
    // Raising a scroll bar moves the content the other way. If the anchor is at 100 and its canvas
    // point now shows at 150, the drift is 50, and 50 more on the bar brings the point back to
    // 100. The bars hold whole pixels and stop at their range, so near an edge the point may not
    // come all the way back.
    horizontalScrollBar()->setValue(horizontalScrollBar()->value() + qRound(drift.x()));
    verticalScrollBar()->setValue(verticalScrollBar()->value() + qRound(drift.y()));
    reportVisibleArea();
    updateCursor(viewportAnchor);
}

void CanvasView::reportVisibleArea() {
    const QRectF shown = mapToScene(viewport()->rect()).boundingRect();
    // Cut to the canvas, because a view with other proportions also shows empty margins beside it.
    canvas_->setVisibleArea(shown.intersected(canvas_->canvasRect()));
}

void CanvasView::scrollContentsBy(int dx, int dy) {
    QGraphicsView::scrollContentsBy(dx, dy);
    // Wheel scrolling, panning and the anchoring in setZoom() all move the scroll bars and so come
    // through here.
    reportVisibleArea();
}

void CanvasView::wheelEvent(QWheelEvent* event) {
    if (event->modifiers() & Qt::ControlModifier) {
        // Notches multiply, so turning back cancels turning forward within the zoom range: 1.0015
        // to the power of 120 is about 1.197, and -120 gives its inverse.
        setZoom(zoom_ * std::pow(kWheelZoomBase, event->angleDelta().y()), event->position());
        event->accept();
        return;
    }
    if (zoom_ > canvas_->settings().zoom.minScale) {
        QGraphicsView::wheelEvent(event);
    } else {
        // At the smallest zoom the wheel is left to the parent widget, so a scrolling area around
        // the view still scrolls.
        event->ignore();
    }
}

bool CanvasView::viewportEvent(QEvent* event) {
    if (event->type() == QEvent::NativeGesture) {
        auto* gesture = static_cast<QNativeGestureEvent*>(event);
        if (gesture->gestureType() == Qt::ZoomNativeGesture) {
            // A pinch reports a relative change: a value of 0.1 makes the zoom 1.1 times what it
            // was.
            setZoom(zoom_ * (1.0 + gesture->value()), gesture->position());
            return true;
        }
    }
    return QGraphicsView::viewportEvent(event);
}

// --- mouse -----------------------------------------------------------------------------------

void CanvasView::mousePressEvent(QMouseEvent* event) {
    // Tested ahead of the tools, so with Space held a left press pans even while a drawing tool is
    // in hand.
    const bool pan =
        event->button() == Qt::MiddleButton || (event->button() == Qt::LeftButton && spaceHeld_);
    if (pan) {
        drag_ = Drag::Pan;
        panFrom_ = event->position().toPoint();
        viewport()->setCursor(Qt::ClosedHandCursor);
        event->accept();
        return;
    }
    if (event->button() != Qt::LeftButton || drag_ != Drag::None) {
        event->accept();
        return;
    }
    startDrag(event);
}

// The first match decides what the press means: the text being edited, a free-hand stroke, a step,
// a shape or mark drawn by dragging, a handle of the selection, the object under the pointer, and
// last the bare canvas, which clears the selection.
void CanvasView::startDrag(QMouseEvent* event) {
    const QPointF pos = toCanvas(event->position());
    if (TextDrawable* editing = canvas_->editingText()) {
        if (canvas_->drawableAt(pos) == editing) {
            // Clicks inside the text being edited move its caret and select.
            drag_ = Drag::Forward;
            QGraphicsView::mousePressEvent(event);
            return;
        }
        // A press elsewhere closes the text first and then goes on below as an ordinary press.
        canvas_->endTextEditing();
    }
    event->accept();
    if (canvas_->freeStyleMode() != FreeStyleMode::None) {
        canvas_->beginStroke(pos);
        drag_ = Drag::Stroke;
        return;
    }
    // The press alone places a step, so drag_ stays None and the release has nothing to finish.
    if (canvas_->markTool() == MarkTool::Step) {
        canvas_->addStep(pos);
        return;
    }
    if (canvas_->dragDraws()) {
        canvas_->beginShape(pos);
        drag_ = Drag::Shape;
        return;
    }
    const CanvasSettings::Objects& objects = canvas_->settings().objects;
    const QPointF centre = canvas_->canvasRect().center();
    // Handles are tried before objects, so one that lies over another object still acts on the
    // selection.
    if (CanvasObject* selected = canvas_->selectedDrawable()) {
        const SelectionOverlay::Handle handle =
            canvas_->selectionOverlay()->handleAt(event->position(), viewportTransform());
        if (handle != SelectionOverlay::Handle::None) {
            const auto kind = handle == SelectionOverlay::Handle::Scale
                                  ? ObjectGesture::Kind::Scale
                                  : ObjectGesture::Kind::Rotate;
            // gesture_ has to be filled whenever drag_ is Object, since the move and release
            // handlers read it without asking.
            gesture_.emplace(selected, kind, pos, objects, centre);
            drag_ = Drag::Object;
            return;
        }
    }
    if (CanvasObject* hit = canvas_->drawableAt(pos)) {
        canvas_->selectDrawable(hit);
        gesture_.emplace(hit, ObjectGesture::Kind::Move, pos, objects, centre);
        drag_ = Drag::Object;
        return;
    }
    canvas_->selectDrawable(nullptr);
}

void CanvasView::mouseMoveEvent(QMouseEvent* event) {
    const QPointF pos = toCanvas(event->position());
    switch (drag_) {
        case Drag::None:
            updateCursor(event->position());
            QGraphicsView::mouseMoveEvent(event);
            return;
        case Drag::Forward:
            QGraphicsView::mouseMoveEvent(event);
            return;
        case Drag::Stroke:
            canvas_->extendStroke(pos);
            break;
        case Drag::Shape:
            canvas_->updateShape(pos, event->modifiers() & Qt::ShiftModifier);
            break;
        case Drag::Object: {
            gesture_->update(pos);
            const LayoutAssist& assist = gesture_->assist();
            // The line guides belong to moving and the rotation guide to turning, so each flag is
            // tied to the kind of gesture as well as to the snap being held.
            const bool moving = gesture_->kind() == ObjectGesture::Kind::Move;
            const bool rotating = gesture_->kind() == ObjectGesture::Kind::Rotate;
            canvas_->selectionOverlay()->setGuides(moving && assist.holdsVerticalLine(),
                                                   moving && assist.holdsHorizontalLine(),
                                                   rotating && assist.holdsRotation());
            break;
        }
        case Drag::Pan: {
            const QPoint now = event->position().toPoint();
            const QPoint delta = now - panFrom_;
            // Moved along each time, so delta is the step since the last event and not since the
            // press. The picture follows the pointer: 10 pixels to the right take 10 off the
            // horizontal bar.
            panFrom_ = now;
            horizontalScrollBar()->setValue(horizontalScrollBar()->value() - delta.x());
            verticalScrollBar()->setValue(verticalScrollBar()->value() - delta.y());
            break;
        }
    }
    event->accept();
}

void CanvasView::mouseReleaseEvent(QMouseEvent* event) {
    const Drag finished = drag_;
    // Either button can have started a pan, so either ends it; other drags end with the left
    // button alone.
    const bool ends = finished == Drag::Pan
                          ? event->button() == Qt::MiddleButton || event->button() == Qt::LeftButton
                          : event->button() == Qt::LeftButton;
    if (!ends) {
        event->accept();
        return;
    }
    // Cleared before the finishing calls, so whatever they set off finds no drag under way; the
    // switch works on the copy.
    drag_ = Drag::None;
    switch (finished) {
        case Drag::Stroke:
            canvas_->endStroke();
            break;
        case Drag::Shape:
            canvas_->endShape();
            break;
        case Drag::Object:
            canvas_->selectionOverlay()->setGuides(false, false, false);
            // The object and its transform from before the drag both come from gesture_, so the
            // reset has to wait until after this call.
            canvas_->commitTransform(gesture_->object(), gesture_->startTransform());
            gesture_.reset();
            break;
        case Drag::Forward:
            QGraphicsView::mouseReleaseEvent(event);
            break;
        case Drag::Pan:
        case Drag::None:
            break;
    }
    // Also takes the closed hand away after a pan, which works only because drag_ has been cleared
    // by now.
    updateCursor(event->position());
    event->accept();
}

void CanvasView::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        event->accept();
        return;
    }
    const QPointF pos = toCanvas(event->position());
    // With a tool in hand a double click does not open a text but counts as a second press, so two
    // quick clicks with the step tool place two steps.
    const bool toolActive =
        canvas_->freeStyleMode() != FreeStyleMode::None || canvas_->dragDraws() ||
        canvas_->markTool() != MarkTool::None;
    if (canvas_->editingText() && canvas_->drawableAt(pos) == canvas_->editingText()) {
        // Forward mode also sends the moves and the release that follow to the text.
        drag_ = Drag::Forward;
        QGraphicsView::mouseDoubleClickEvent(event);
        return;
    }
    if (!toolActive && !canvas_->hasTextFocus()) {
        if (auto* text = dynamic_cast<TextDrawable*>(canvas_->drawableAt(pos))) {
            canvas_->editText(text);
            event->accept();
            return;
        }
    }
    // Otherwise the second click of a quick pair is just another press.
    mousePressEvent(event);
}

// --- keys ------------------------------------------------------------------------------------

void CanvasView::keyPressEvent(QKeyEvent* event) {
    const bool ctrl = event->modifiers() & Qt::ControlModifier;
    const bool shift = event->modifiers() & Qt::ShiftModifier;
    // While a text has the focus the keys are its own: Ctrl+Z, Delete and Space go to the text and
    // not to the canvas.
    if (canvas_->hasTextFocus()) {
        if (event->key() == Qt::Key_Escape) {
            canvas_->endTextEditing();
            event->accept();
            return;
        }
        QGraphicsView::keyPressEvent(event);
        return;
    }
    // Undoing, deleting or changing the tool in mid-drag could take away what the drag is working
    // on, so such keys are swallowed.
    if (drag_ != Drag::None && event->key() != Qt::Key_Space) {
        event->accept();
        return;
    }
    if (ctrl && event->key() == Qt::Key_Z) {
        shift ? canvas_->redo() : canvas_->undo();
    } else if (ctrl && event->key() == Qt::Key_Y) {
        canvas_->redo();
    } else if (event->key() == Qt::Key_Delete || event->key() == Qt::Key_Backspace) {
        canvas_->removeSelectedDrawable();
    } else if (event->key() == Qt::Key_Escape) {
        if (canvas_->freeStyleMode() != FreeStyleMode::None) {
            canvas_->setFreeStyleMode(FreeStyleMode::None);
        } else if (canvas_->shapeType() != ShapeType::None) {
            canvas_->setShapeType(ShapeType::None);
        } else if (canvas_->markTool() != MarkTool::None) {
            canvas_->setMarkTool(MarkTool::None);
        } else {
            canvas_->selectDrawable(nullptr);
        }
    } else if (event->key() == Qt::Key_Space && !event->isAutoRepeat()) {
        spaceHeld_ = true;
    } else {
        QGraphicsView::keyPressEvent(event);
        return;
    }
    event->accept();
}

void CanvasView::keyReleaseEvent(QKeyEvent* event) {
    // Auto-repeat can send releases while the key is still down; skipping them keeps spaceHeld_
    // set until it is really let go.
    if (event->key() == Qt::Key_Space && !event->isAutoRepeat()) {
        spaceHeld_ = false;
    }
    QGraphicsView::keyReleaseEvent(event);
}

// --- look ------------------------------------------------------------------------------------

QCursor CanvasView::brushCursor() {
    const bool erase = canvas_->freeStyleMode() == FreeStyleMode::Erase;
    // The stroke width is in canvas units, and m11() is the scale on screen: 5 units at a scale of
    // 2 give a ring of 10 pixels. Beyond the limits of 6 and 200 the ring no longer shows the true
    // width.
    const double diameter =
        std::clamp(canvas_->freeStyleStrokeWidth() * transform().m11(), 6.0, 200.0);
    const QColor color = erase ? QColor(Qt::white) : canvas_->freeStyleColor();
    const QString key = QStringLiteral("%1/%2/%3").arg(erase).arg(diameter).arg(color.rgba());
    if (key == brushCursorKey_) {
        return brushCursor_;
    }
    const qreal ratio = devicePixelRatioF();
    // Leaves a margin of 2 on each side for the outline. A diameter of 10 gives a side of 14 and a
    // circle from 2 to 12, whose centre 7 is the hot spot side / 2.
    const int side = static_cast<int>(std::ceil(diameter)) + 4;
    QPixmap pixmap(QSize(side, side) * ratio);
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::transparent);
    {
        // The block ends the painter before the pixmap is handed to the cursor.
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF circle(2, 2, diameter, diameter);
        // A wide dark ring beneath a thin one in the brush colour keeps the outline visible on
        // light and dark pictures.
        painter.setPen(QPen(QColor(0, 0, 0, 160), 2.5));
        painter.setBrush(Qt::NoBrush);
        painter.drawEllipse(circle);
        painter.setPen(QPen(color, 1.2));
        painter.setBrush(erase ? QColor(255, 255, 255, 60) : Qt::NoBrush);
        painter.drawEllipse(circle);
    }
    brushCursorKey_ = key;
    brushCursor_ = QCursor(pixmap, side / 2, side / 2);
    return brushCursor_;
}

void CanvasView::updateCursor(const QPointF& viewportPos) {
    if (drag_ == Drag::Pan) {
        return;
    }
    // The open hand appears only above the smallest zoom, although Space with a left press starts
    // a pan at any zoom.
    if (spaceHeld_ && zoom_ > canvas_->settings().zoom.minScale) {
        viewport()->setCursor(Qt::OpenHandCursor);
        return;
    }
    if (canvas_->freeStyleMode() != FreeStyleMode::None) {
        viewport()->setCursor(brushCursor());
        return;
    }
    if (canvas_->dragDraws() || canvas_->markTool() == MarkTool::Step) {
        viewport()->setCursor(Qt::CrossCursor);
        return;
    }
    const QPointF pos = toCanvas(viewportPos);
    CanvasObject* hit = canvas_->drawableAt(pos);
    if (canvas_->editingText() && hit == canvas_->editingText()) {
        viewport()->setCursor(Qt::IBeamCursor);
        return;
    }
    // Handles come before the object under the pointer, as in startDrag(), so the cursor tells
    // what a press would do.
    if (canvas_->selectedDrawable()) {
        switch (canvas_->selectionOverlay()->handleAt(viewportPos, viewportTransform())) {
            case SelectionOverlay::Handle::Scale:
                viewport()->setCursor(Qt::SizeFDiagCursor);
                return;
            case SelectionOverlay::Handle::Rotate:
                viewport()->setCursor(Qt::PointingHandCursor);
                return;
            case SelectionOverlay::Handle::None:
                break;
        }
    }
    viewport()->setCursor(hit ? Qt::SizeAllCursor : Qt::ArrowCursor);
}

const QPixmap& CanvasView::backgroundPixmap(const QPainter* painter) {
    const QImage& image = canvas_->backgroundImage();
    const qreal ratio = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
    // Counted in device pixels, so a dense screen gets its full detail: 800 wide on a screen of
    // ratio 2 asks for 1600. A picture 4000 wide is then scaled down to 1600, while one 1200 wide
    // is kept as it is.
    const QSizeF shown = transform().mapRect(canvas_->canvasRect()).size() * ratio;
    // Scaled down once with a proper filter; when shown at full size or larger the image is
    // drawn as it is.
    QSize wanted = shown.toSize();
    if (wanted.width() >= image.width() || wanted.height() >= image.height()) {
        wanted = image.size();
    }
    // cacheKey() changes with the picture's content, and the wanted size with zoom, view size and
    // screen ratio; while both stay the same, repaints reuse the pixmap.
    if (backgroundKey_ != image.cacheKey() || backgroundPixmapSize_ != wanted) {
        const QImage scaled = wanted == image.size() ? image
                                                     : image.scaled(wanted, Qt::IgnoreAspectRatio,
                                                                    Qt::SmoothTransformation);
        backgroundPixmap_ = QPixmap::fromImage(scaled);
        backgroundKey_ = image.cacheKey();
        backgroundPixmapSize_ = wanted;
    }
    return backgroundPixmap_;
}

void CanvasView::drawBackground(QPainter* painter, const QRectF& rect) {
    // Only the exposed part that lies on the canvas is painted.
    const QRectF area = canvas_->canvasRect().intersected(rect);
    if (area.isEmpty()) {
        return;
    }
    if (!canvas_->backgroundImage().isNull()) {
        const QPixmap& pixmap = backgroundPixmap(painter);
        const QRectF whole = canvas_->canvasRect();
        // Pixmap pixels per canvas unit, taken from the pixmap because it may be smaller than the
        // picture. With 1600 pixels over 800 units the factor is 2, so a strip from 100 to 150
        // units off the left edge reads pixels 200 to 300.
        const double sx = pixmap.width() / whole.width();
        const double sy = pixmap.height() / whole.height();
        const QRectF source((area.left() - whole.left()) * sx, (area.top() - whole.top()) * sy,
                            area.width() * sx, area.height() * sy);
        painter->drawPixmap(area, pixmap, source);
    } else if (canvas_->backgroundColor().isValid()) {
        painter->fillRect(area, canvas_->backgroundColor());
    }
}

}  // namespace tandrel
