/*
 * Turns gestures, tool changes and text edits into objects on a graphics scene and commands on an
 * undo stack, and flattens the result into an image. New objects are owned by objects_ through
 * adopt(); dragged shapes and interactively typed texts sit on the scene first and reach the
 * history only when endShape() or endTextEditing() accepts them. Changes to the stack lead back to
 * onHistoryChanged(), which drops a stale selection and renumbers the steps. The edited, drawn and
 * selected objects are shared state, so the order in which a method closes editing, selects and
 * pushes matters.
 */
#include "platform/canvas/drawing_canvas.h"

#include <QGraphicsScene>
#include <QLineF>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <new>
#include <numbers>

#include "platform/canvas/add_drawable_command.h"
#include "platform/canvas/add_stroke_command.h"
#include "platform/canvas/highlight_drawable.h"
#include "platform/canvas/ink_layer.h"
#include "platform/canvas/png_encoder.h"
#include "platform/canvas/redact_drawable.h"
#include "platform/canvas/remove_drawable_command.h"
#include "platform/canvas/selection_overlay.h"
#include "platform/canvas/shape_drawable.h"
#include "platform/canvas/step_drawable.h"
#include "platform/canvas/text_drawable.h"
#include "platform/canvas/transform_drawable_command.h"

namespace tandrel {

namespace {

// A shape smaller than this on both sides was a click, not a drag.
constexpr double kMinShapeSpan = 3.0;

bool isOpaque(const QImage& image) {
    if (!image.hasAlphaChannel()) {
        return true;
    }
    // One known 32-bit layout lets the loop read each scan line as QRgb values, whatever format
    // the image came in.
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < argb.height(); ++y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
        for (int x = 0; x < argb.width(); ++x) {
            // One pixel that is not fully opaque settles the answer, so the scan stops there.
            if (qAlpha(line[x]) != 255) {
                return false;
            }
        }
    }
    return true;
}

// A step's diameter is this many times the paint's stroke width (at least 16 units).
constexpr double kStepScale = 5.0;

// Squares and circles for closed shapes, 45° steps for lines.
QPointF constrained(bool closed, const QPointF& start, const QPointF& end) {
    const QPointF d = end - start;
    if (closed) {
        // The longer side wins and copysign keeps the drag's quadrant: a drag by (30, -20) becomes
        // (30, -30).
        const double side = std::max(std::abs(d.x()), std::abs(d.y()));
        return start + QPointF(std::copysign(side, d.x()), std::copysign(side, d.y()));
    }
    const double length = std::hypot(d.x(), d.y());
    const double step = std::numbers::pi / 4;
    // Rounds the direction to the nearest multiple of 45° and keeps the length: a drag by (10, 8)
    // points at about 39°, snaps to 45° and ends near (9.1, 9.1).
    const double angle = std::round(std::atan2(d.y(), d.x()) / step) * step;
    return start + QPointF(std::cos(angle), std::sin(angle)) * length;
}

}  // namespace

DrawingCanvas::DrawingCanvas(const CanvasSettings& settings, QObject* parent)
    : QObject(parent),
      settings_(settings),
      scene_(std::make_unique<QGraphicsScene>()),
      ink_(std::make_unique<InkLayer>()),
      overlay_(std::make_unique<SelectionOverlay>()) {
    // A handful of items: a spatial index costs more than it saves.
    scene_->setItemIndexMethod(QGraphicsScene::NoIndex);
    // The ink keeps the default z of 0, while adopt() numbers objects from 1, so objects lie above
    // the ink.
    scene_->addItem(ink_.get());
    scene_->addItem(overlay_.get());
    overlay_->setHandles(settings_.objects.scalable, settings_.objects.rotatable);
    connect(&history_, &QUndoStack::indexChanged, this, &DrawingCanvas::onHistoryChanged);
}

DrawingCanvas::~DrawingCanvas() {
    // The history announces its own clearing; nobody is left to hear it.
    disconnect(&history_, nullptr, this, nullptr);
    // The items belong to this canvas, not to the scene.
    const QList<QGraphicsItem*> items = scene_->items();
    // The loop runs over a copied list because removeItem() changes the scene. Children leave
    // together with their parent, so only top-level items are taken out.
    for (QGraphicsItem* item : items) {
        if (!item->parentItem()) {
            scene_->removeItem(item);
        }
    }
}

template <class T>
T* DrawingCanvas::adopt(std::unique_ptr<T> item) {
    // Takes ownership and gives the object the next z value, so later objects lie higher. The raw
    // pointer stays valid until discard() or the canvas's end; putting the object on the scene is
    // left to the caller.
    T* raw = item.get();
    raw->setZValue(nextZ_++);
    objects_.push_back(std::move(item));
    return raw;
}

// Destroys an object for good, unlike a removal through the history. The history must hold no
// command for it: EditTextCommand, for one, keeps a raw pointer that would dangle.
void DrawingCanvas::discard(QGraphicsItem* item) {
    if (item->scene()) {
        item->scene()->removeItem(item);
    }
    if (selected_ == item) {
        selectDrawable(nullptr);
    }
    // The owning pointer goes last, since the steps above still use the item. After this line the
    // caller's pointer is dead.
    std::erase_if(objects_, [item](const std::unique_ptr<CanvasObject>& owned) {
        return owned.get() == item;
    });
}

// The stack takes ownership of the command, runs its redo() at once and drops any steps that were
// undone before. Its indexChanged signal then runs onHistoryChanged() before push() returns.
void DrawingCanvas::push(QUndoCommand* command) {
    history_.push(command);
}

void DrawingCanvas::onHistoryChanged() {
    // An undo or redo may have taken the selected object off the canvas; the overlay must not keep
    // it as a target.
    if (selected_ && selected_->scene() != scene_.get()) {
        selectDrawable(nullptr);
    }
    renumberSteps();
    emit changed();
}

// --- background and size ---------------------------------------------------------------------

void DrawingCanvas::setBackgroundImage(const QImage& image) {
    if (image.isNull()) {
        // A null image is the way to remove the background: the colour is reset below as well, so
        // hasBackground() turns false.
        backgroundImage_ = QImage();
    } else if (isOpaque(image)) {
        // Both stored formats are ones QPainter can draw on, which matters because backgroundAt()
        // hands out a copy as the paint surface. An image whose alpha is 255 throughout loses its
        // alpha channel here.
        backgroundImage_ = image.convertToFormat(QImage::Format_RGB32);
    } else {
        backgroundImage_ = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    }
    // Image and colour exclude each other; an invalid colour means that none is set.
    backgroundColor_ = QColor();
    // Only a canvas without a size takes it from the image. With a size already set, the image is
    // stretched to fit when rendered.
    if (canvasSize_.isEmpty() && !backgroundImage_.isNull()) {
        setCanvasSize(backgroundImage_.size());
    }
    emit backgroundChanged();
    emit changed();
}

void DrawingCanvas::setBackgroundColor(const QColor& color) {
    backgroundImage_ = QImage();
    backgroundColor_ = color;
    emit backgroundChanged();
    emit changed();
}

bool DrawingCanvas::hasBackground() const {
    return !backgroundImage_.isNull() || backgroundColor_.isValid();
}

bool DrawingCanvas::isPristine() const {
    // count() includes undone commands, so undoing everything does not make the canvas pristine
    // again. The drawables are checked too, because a text being typed or a shape being dragged is
    // on the scene before the history knows of it.
    return history_.count() == 0 && !ink_->isStroking() && drawables().isEmpty();
}

void DrawingCanvas::setCanvasSize(const QSizeF& size) {
    // Existing objects keep their coordinates, so the size is fixed once there is something on the
    // canvas. Empty sizes are refused because render() divides by the canvas size.
    if (size == canvasSize_ || size.isEmpty() || !isPristine()) {
        return;
    }
    canvasSize_ = size;
    scene_->setSceneRect(canvasRect());
    overlay_->setCanvasRect(canvasRect());
    emit canvasSizeChanged(size);
}

// --- free-hand -------------------------------------------------------------------------------

void DrawingCanvas::setFreeStyleMode(FreeStyleMode mode) {
    if (mode != FreeStyleMode::None) {
        // Editing has to end before the selection is cleared, because endTextEditing() selects the
        // text it closes. Mode None skips all this and leaves text, selection and the other tools
        // alone.
        endTextEditing();
        selectDrawable(nullptr);
        settings_.shapes.shape = ShapeType::None;
        settings_.marks.tool = MarkTool::None;
    }
    settings_.freeStyle.mode = mode;
    emit changed();
}

void DrawingCanvas::setFreeStyleColor(const QColor& color) {
    settings_.freeStyle.color = color;
    emit changed();
}

void DrawingCanvas::setFreeStyleStrokeWidth(double width) {
    // Widths below half a unit are raised to it, so 0.2 or a negative value becomes 0.5.
    settings_.freeStyle.strokeWidth = std::max(0.5, width);
    emit changed();
}

void DrawingCanvas::beginStroke(const QPointF& point) {
    if (settings_.freeStyle.mode == FreeStyleMode::None) {
        return;
    }
    // Colour, width and erasing are fixed for the whole stroke here; changing the settings during
    // the drag affects the next stroke only.
    ink_->beginStroke(point, settings_.freeStyle.color, settings_.freeStyle.strokeWidth,
                      settings_.freeStyle.mode == FreeStyleMode::Erase);
}

void DrawingCanvas::extendStroke(const QPointF& point) {
    ink_->extendStroke(point);
}

bool DrawingCanvas::isStroking() const {
    return ink_->isStroking();
}

void DrawingCanvas::endStroke() {
    // Takes the live stroke out of the layer first, as push() runs the new command at once.
    // Without a stroke in progress the result is empty and nothing is recorded.
    std::optional<InkLayer::Stroke> stroke = ink_->takeStroke();
    // An eraser pass over bare canvas changes nothing and is not worth an undo step.
    if (!stroke || (stroke->erase && !ink_->touchesInk(*stroke))) {
        return;
    }
    push(new AddStrokeCommand(ink_.get(), std::move(*stroke)));
}

// --- texts -----------------------------------------------------------------------------------

void DrawingCanvas::setTextStyle(const TextStyle& style) {
    settings_.text.style = style;
    // The open text follows at once, without a command of its own; endTextEditing() later records
    // the style together with the wording.
    if (editing_) {
        editing_->setTextStyle(style);
    }
    emit changed();
}

void DrawingCanvas::setVisibleArea(const QRectF& area) {
    visibleArea_ = area;
}

void DrawingCanvas::addText() {
    endTextEditing();
    settings_.freeStyle.mode = FreeStyleMode::None;
    settings_.shapes.shape = ShapeType::None;
    settings_.marks.tool = MarkTool::None;
    auto* text = adopt(std::make_unique<TextDrawable>(settings_.text.style));
    // Until a view has reported its visible area, the centre of the whole canvas is used.
    const QRectF area = visibleArea_.isEmpty() ? canvasRect() : visibleArea_;
    text->setPos(area.center());
    // Added straight to the scene, not through a command, so a text that is abandoned empty leaves
    // no trace in the history.
    scene_->addItem(text);
    beginEditing(text, true);
}

TextDrawable* DrawingCanvas::addText(const QString& text, const QPointF& centre) {
    endTextEditing();
    auto* item = adopt(std::make_unique<TextDrawable>(settings_.text.style));
    item->setText(text);
    item->setPos(centre);
    // A finished text needs no editing session, so it goes through the history directly.
    push(new AddDrawableCommand(scene_.get(), item));
    return item;
}

void DrawingCanvas::editText(TextDrawable* text) {
    // A text that was removed still exists for undo, but it cannot be edited while it is off the
    // canvas.
    if (!text || text == editing_ || text->scene() != scene_.get()) {
        return;
    }
    // Closes another text's session first, since editing_ and editingFrom_ hold only one at a
    // time.
    endTextEditing();
    beginEditing(text, false);
}

void DrawingCanvas::beginEditing(TextDrawable* text, bool isNew) {
    selectDrawable(nullptr);
    editing_ = text;
    editingIsNew_ = isNew;
    // The state before the session, which endTextEditing() compares with the result and records as
    // the undo side.
    editingFrom_ = {text->text(), text->textStyle()};
    if (!isNew) {
        // Editing restyles with the current settings only when the member changes them.
        settings_.text.style = text->textStyle();
    }
    text->setEditing(true);
    emit textFocusChanged(true);
    emit changed();
}

void DrawingCanvas::endTextEditing() {
    if (!editing_) {
        return;
    }
    TextDrawable* text = editing_;
    // Cleared before anything else happens, so a nested call from a signal handler returns at the
    // check above and the session is closed only once.
    editing_ = nullptr;
    text->setEditing(false);
    const bool empty = text->text().trimmed().isEmpty();
    const EditTextCommand::Content now{text->text(), text->textStyle()};
    if (editingIsNew_) {
        if (empty) {
            discard(text);
        } else {
            // The text is already on the scene when push() first runs this command. Its typing
            // needs no separate EditTextCommand, as the whole session counts as one step.
            push(new AddDrawableCommand(scene_.get(), text));
        }
    } else if (empty) {
        // One undo step made of two children, which the parent owns. Redo runs them in order; undo
        // runs them in reverse, so the removal is reverted before the old words and style are
        // written back.
        auto* removal = new QUndoCommand(QStringLiteral("Remove text"));
        new EditTextCommand(text, editingFrom_, now, removal);
        new RemoveDrawableCommand(scene_.get(), text, removal);
        // A session that changed neither words nor style falls through all branches and adds no
        // step.
        push(removal);
    } else if (now.text != editingFrom_.text || !(now.style == editingFrom_.style)) {
        push(new EditTextCommand(text, editingFrom_, now));
    }
    editingIsNew_ = false;
    // An empty text must not be touched any more: discard() may have destroyed it above.
    if (!empty) {
        selectDrawable(text);
    }
    emit textFocusChanged(false);
    emit changed();
}

// --- shapes ----------------------------------------------------------------------------------

void DrawingCanvas::setShapeType(ShapeType type) {
    if (type != ShapeType::None) {
        endTextEditing();
        selectDrawable(nullptr);
        settings_.freeStyle.mode = FreeStyleMode::None;
        settings_.marks.tool = MarkTool::None;
    }
    settings_.shapes.shape = type;
    emit changed();
}

void DrawingCanvas::setShapePaint(const ShapePaint& paint) {
    settings_.shapes.paint = paint;
    emit changed();
}

// The step tool is left out because a step is placed by addStep(), not dragged out.
bool DrawingCanvas::dragDraws() const {
    const MarkTool tool = settings_.marks.tool;
    return settings_.shapes.shape != ShapeType::None || tool == MarkTool::Highlight ||
           tool == MarkTool::RedactBox || tool == MarkTool::Pixelate;
}

std::unique_ptr<SpanDrawable> DrawingCanvas::makeSpanDrawable() const {
    const ShapePaint& paint = settings_.shapes.paint;
    // The mark tool is looked at first; with None or Step the shape tool decides. beginShape()
    // gets here only after dragDraws() has confirmed that something can be drawn.
    switch (settings_.marks.tool) {
        case MarkTool::Highlight:
            return std::make_unique<HighlightDrawable>(paint.color);
        case MarkTool::RedactBox:
            return std::make_unique<RedactDrawable>(RedactDrawable::Kind::Box, paint.color, 0,
                                                    this);
        case MarkTool::Pixelate:
            return std::make_unique<RedactDrawable>(RedactDrawable::Kind::Pixelate, paint.color,
                                                    paint.strokeWidth * 2, this);
        case MarkTool::None:
        case MarkTool::Step:
            break;
    }
    return std::make_unique<ShapeDrawable>(settings_.shapes.shape, paint);
}

void DrawingCanvas::beginShape(const QPointF& point) {
    // A second start during a drag is ignored, so the shape in progress is not lost from drawing_.
    if (!dragDraws() || drawing_) {
        return;
    }
    endTextEditing();
    drawing_ = adopt(makeSpanDrawable());
    shapeStart_ = point;
    drawing_->setSpan(point, point);
    // On the scene from the first point so that the drag is visible; the history hears of it only
    // in endShape().
    scene_->addItem(drawing_);
}

void DrawingCanvas::updateShape(const QPointF& point, bool constrain) {
    if (!drawing_) {
        return;
    }
    // The constraint is worked out anew from the fixed start point and the raw pointer position,
    // so switching it on or off during a drag leaves no trace.
    const QPointF end = constrain ? constrained(drawing_->isClosed(), shapeStart_, point) : point;
    drawing_->setSpan(shapeStart_, end);
}

void DrawingCanvas::endShape() {
    SpanDrawable* shape = drawing_;
    // Cleared before the push, so handlers of changed() no longer see a drag in progress.
    drawing_ = nullptr;
    if (!shape) {
        return;
    }
    const QPointF extent = shape->extent();
    // Both sides must be short: a 2 by 2 drag is dropped, but a level line of 40 by 0 stays.
    if (std::abs(extent.x()) < kMinShapeSpan && std::abs(extent.y()) < kMinShapeSpan) {
        // No command refers to the shape yet, so it can be destroyed outright.
        discard(shape);
        return;
    }
    push(new AddDrawableCommand(scene_.get(), shape));
    // Only shapes switch their tool off after one use; the cast leaves highlights and redactions
    // out of it.
    if (settings_.shapes.drawOnce && dynamic_cast<ShapeDrawable*>(shape)) {
        settings_.shapes.shape = ShapeType::None;
    }
    selectDrawable(shape);
}

// --- marks -----------------------------------------------------------------------------------

void DrawingCanvas::setMarkTool(MarkTool tool) {
    if (tool != MarkTool::None) {
        endTextEditing();
        selectDrawable(nullptr);
        settings_.freeStyle.mode = FreeStyleMode::None;
        settings_.shapes.shape = ShapeType::None;
    }
    settings_.marks.tool = tool;
    emit changed();
}

StepDrawable* DrawingCanvas::addStep(const QPointF& centre) {
    endTextEditing();
    const ShapePaint& paint = settings_.shapes.paint;
    // A stroke width of 4 asks for a diameter of 20. No number is passed, because the push below
    // triggers renumberSteps().
    auto* step =
        adopt(std::make_unique<StepDrawable>(paint.color, paint.strokeWidth * kStepScale));
    step->setPos(centre);
    push(new AddDrawableCommand(scene_.get(), step));
    return step;
}

QList<StepDrawable*> DrawingCanvas::steps() const {
    QList<StepDrawable*> result;
    for (CanvasObject* object : drawables()) {
        if (auto* step = dynamic_cast<StepDrawable*>(object)) {
            result.append(step);
        }
    }
    return result;
}

void DrawingCanvas::renumberSteps() {
    // Numbers follow the placing order (z grows with each new object), whatever was removed or
    // brought back.
    int number = 0;
    // With steps 1, 2 and 3, removing the second turns the third into 2; undoing that makes it 3
    // again.
    for (StepDrawable* step : steps()) {
        step->setNumber(++number);
    }
}

// --- objects ---------------------------------------------------------------------------------

void DrawingCanvas::selectDrawable(CanvasObject* object) {
    // An object that is off the canvas counts as no selection, so the overlay never gets it as a
    // target from here.
    if (object && object->scene() != scene_.get()) {
        object = nullptr;
    }
    // Selecting the same object again emits nothing, which spares listeners a needless redraw.
    if (object == selected_) {
        return;
    }
    selected_ = object;
    overlay_->setTarget(object);
    emit changed();
}

void DrawingCanvas::removeDrawable(CanvasObject* object) {
    if (!object) {
        return;
    }
    if (object == editing_) {
        endTextEditing();
    }
    if (object->scene() != scene_.get()) {
        return;
    }
    if (object == selected_) {
        selectDrawable(nullptr);
    }
    push(new RemoveDrawableCommand(scene_.get(), object));
}

void DrawingCanvas::removeSelectedDrawable() {
    // With nothing selected this passes null, which removeDrawable() ignores.
    removeDrawable(selected_);
}

QList<CanvasObject*> DrawingCanvas::drawables() const {
    QList<CanvasObject*> result;
    for (const auto& object : objects_) {
        // objects_ also holds objects that were removed but can come back, so being on the scene
        // is the test. A text being typed or a shape being dragged passes it too.
        if (object->scene() == scene_.get()) {
            result.append(object.get());
        }
    }
    std::sort(result.begin(), result.end(),
              [](CanvasObject* a, CanvasObject* b) { return a->zValue() < b->zValue(); });
    return result;
}

CanvasObject* DrawingCanvas::drawableAt(const QPointF& canvasPos) const {
    // Hits come topmost first, so the first one that belongs to a canvas object wins; others, such
    // as ink, are passed over.
    const QList<QGraphicsItem*> hits =
        scene_->items(canvasPos, Qt::IntersectsItemShape, Qt::DescendingOrder);
    for (QGraphicsItem* hit : hits) {
        // A text's editable part is a child of its object.
        for (QGraphicsItem* item = hit; item; item = item->parentItem()) {
            if (auto* object = dynamic_cast<CanvasObject*>(item)) {
                return object;
            }
        }
    }
    return nullptr;
}

void DrawingCanvas::commitTransform(CanvasObject* object, const CanvasObject::Transform& from) {
    // The gesture has already moved the object, so its present transform is the end state. A click
    // that moved nothing adds no step.
    if (!object || object->objectTransform() == from) {
        return;
    }
    push(new TransformDrawableCommand(object, from, object->objectTransform()));
}

// --- history ---------------------------------------------------------------------------------

void DrawingCanvas::undo() {
    // Ending the session first turns a changed text into a step of its own, and that step is the
    // one undone here.
    endTextEditing();
    history_.undo();
}

void DrawingCanvas::redo() {
    // If closing the text records a change, the push discards the undone steps and there is
    // nothing left to redo.
    endTextEditing();
    history_.redo();
}

// --- output ----------------------------------------------------------------------------------

QImage DrawingCanvas::backgroundAt(const QSize& size) const {
    if (!backgroundImage_.isNull()) {
        if (backgroundImage_.size() == size) {
            // A copy of its own to paint on; null when memory runs out.
            return backgroundImage_.copy();
        }
        // Stretched without keeping proportions, just as paintItems() stretches the canvas, so
        // drawings stay in place over the image.
        return backgroundImage_.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    if (!image.isNull()) {
        // A new QImage has undefined pixels, so it must be filled even when the background is
        // transparent.
        image.fill(backgroundColor_.isValid() ? backgroundColor_ : QColor(Qt::transparent));
    }
    return image;
}

void DrawingCanvas::paintItems(QImage& image, const QList<QGraphicsItem*>& items) {
    // Only the given items show; the others are hidden for this pass.
    QList<QGraphicsItem*> hidden;
    for (QGraphicsItem* item : scene_->items()) {
        // Children follow their parent's visibility, so only top-level items are switched. Items
        // that were hidden already are not listed and stay hidden afterwards. The selection
        // overlay is hidden too, since render() does not pass it.
        if (!item->parentItem() && item->isVisible() && !items.contains(item)) {
            item->setVisible(false);
            hidden.append(item);
        }
    }
    {
        // The inner scope ends the painter before the image goes back to render(), which may next
        // let a redaction work on the same pixels.
        QPainter painter(&image);
        painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing |
                               QPainter::SmoothPixmapTransform);
        scene_->render(&painter, QRectF(QPointF(), QSizeF(image.size())), canvasRect(),
                       Qt::IgnoreAspectRatio);
    }
    for (QGraphicsItem* item : hidden) {
        item->setVisible(true);
    }
}

QImage DrawingCanvas::render(const QSize& size) {
    if (size.isEmpty() || canvasSize_.isEmpty()) {
        return {};
    }
    // Done before the layers are collected, because closing a text can add or remove an object.
    endTextEditing();
    QImage image;
    try {
        image = backgroundAt(size);
        if (image.isNull()) {
            return {};
        }
    } catch (const std::bad_alloc&) {
        return {};
    }
    // Image pixels per canvas unit on each axis: an 800 by 600 canvas rendered at 1600 by 1200
    // gives 2 and 2.
    const QSizeF scale(size.width() / canvasSize_.width(), size.height() / canvasSize_.height());
    // Bottom to top: what lies under a redaction is painted, then destroyed, before anything
    // above it is painted.
    QList<QGraphicsItem*> layers{ink_.get()};
    for (CanvasObject* object : drawables()) {
        layers.append(object);
    }
    // Stable, so the ink, which was put in first, stays below an object with the same z.
    std::stable_sort(layers.begin(), layers.end(), [](QGraphicsItem* a, QGraphicsItem* b) {
        return a->zValue() < b->zValue();
    });
    QList<QGraphicsItem*> pending;
    // Items between two redactions are painted in one pass. With ink, text A, a redaction and text
    // B from bottom to top, ink and A are painted, the redaction is applied, and B then goes on
    // top unharmed.
    for (QGraphicsItem* layer : layers) {
        if (auto* redaction = dynamic_cast<RedactDrawable*>(layer)) {
            if (!pending.isEmpty()) {
                paintItems(image, pending);
                pending.clear();
            }
            redaction->applyTo(image, scale);
        } else {
            pending.append(layer);
        }
    }
    // Whatever lies above the last redaction, or everything when there is none.
    if (!pending.isEmpty()) {
        paintItems(image, pending);
    }
    return image;
}

QByteArray DrawingCanvas::encodePng(const QImage& image) {
    return PngEncoder::encode(image);
}

}  // namespace tandrel
