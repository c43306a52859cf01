#pragma once

#include <QColor>
#include <QImage>
#include <QObject>
#include <QPointer>
#include <QRectF>
#include <QUndoStack>
#include <memory>
#include <vector>

#include "platform/canvas/canvas_object.h"
#include "platform/canvas/canvas_settings.h"
#include "platform/canvas/edit_text_command.h"

class QGraphicsItem;
class QGraphicsScene;

namespace tandrel {

class InkLayer;
class SelectionOverlay;
class SpanDrawable;
class StepDrawable;
class TextDrawable;

// The drawing canvas: free-hand ink with an eraser, texts and shapes over a background image or
// colour, selection, an undo history of every change, and rendering to an image. It holds the
// model (a QGraphicsScene); a CanvasView shows it and turns the mouse and keys into the calls
// below, which work just as well without any view.
//
// Coordinates are canvas units: the canvas's on-screen size at zoom 1. Rendering scales them to
// whatever pixel size is asked for.
class DrawingCanvas : public QObject {
    Q_OBJECT
  public:
    explicit DrawingCanvas(const CanvasSettings& settings = {}, QObject* parent = nullptr);
    ~DrawingCanvas() override;

    QGraphicsScene* scene() const { return scene_.get(); }
    const CanvasSettings& settings() const { return settings_; }

    // Background: an image stretched over the canvas, or a plain (possibly transparent) colour.
    void setBackgroundImage(const QImage& image);
    void setBackgroundColor(const QColor& color);
    bool hasBackground() const;
    const QImage& backgroundImage() const { return backgroundImage_; }
    const QColor& backgroundColor() const { return backgroundColor_; }

    // The canvas's logical size. A view keeps it equal to its own size while the canvas is
    // pristine; after the first change it stays and views scale it instead.
    QSizeF canvasSize() const { return canvasSize_; }
    QRectF canvasRect() const { return {QPointF(), canvasSize_}; }
    void setCanvasSize(const QSizeF& size);
    bool isPristine() const;

    // Free-hand. A mode other than none puts the shape tool away and closes text editing.
    FreeStyleMode freeStyleMode() const { return settings_.freeStyle.mode; }
    void setFreeStyleMode(FreeStyleMode mode);
    QColor freeStyleColor() const { return settings_.freeStyle.color; }
    void setFreeStyleColor(const QColor& color);
    double freeStyleStrokeWidth() const { return settings_.freeStyle.strokeWidth; }
    void setFreeStyleStrokeWidth(double width);

    // Texts. The style applies to new texts and to the text being edited.
    const TextStyle& textStyle() const { return settings_.text.style; }
    void setTextStyle(const TextStyle& style);
    // Text focus: a text is being edited in place.
    bool hasTextFocus() const { return editing_ != nullptr; }
    TextDrawable* editingText() const { return editing_; }
    // Places a new empty text in the middle of the visible area and opens its editing.
    void addText();
    // Places a finished text (one history step).
    TextDrawable* addText(const QString& text, const QPointF& centre);
    void editText(TextDrawable* text);
    // Closes text editing: an empty new text disappears, a changed text becomes a history step.
    void endTextEditing();
    // Where new texts go: views report the part of the canvas they show.
    void setVisibleArea(const QRectF& area);

    // Shapes. A shape tool other than none puts the free-hand mode away.
    ShapeType shapeType() const { return settings_.shapes.shape; }
    void setShapeType(ShapeType type);
    const ShapePaint& shapePaint() const { return settings_.shapes.paint; }
    void setShapePaint(const ShapePaint& paint);

    // Marks. A mark tool other than none puts the free-hand mode and the shape tool away. The
    // highlighter and the redactions are dragged like shapes and use the shape paint (colour;
    // the pixelation's block is twice its stroke width); a step is placed by a click. Mark tools
    // stay on until put away.
    MarkTool markTool() const { return settings_.marks.tool; }
    void setMarkTool(MarkTool tool);
    // Whether a drag on the canvas draws (a shape tool or a dragged mark tool is on).
    bool dragDraws() const;
    // Places the next numbered step centred on `centre` (one history step).
    StepDrawable* addStep(const QPointF& centre);
    // The steps on the canvas in their order.
    QList<StepDrawable*> steps() const;

    // Objects (texts, shapes and marks).
    CanvasObject* selectedDrawable() const { return selected_; }
    void selectDrawable(CanvasObject* object);
    void removeDrawable(CanvasObject* object);
    void removeSelectedDrawable();
    // Objects on the canvas, bottom to top.
    QList<CanvasObject*> drawables() const;
    CanvasObject* drawableAt(const QPointF& canvasPos) const;
    InkLayer* inkLayer() const { return ink_.get(); }
    SelectionOverlay* selectionOverlay() const { return overlay_.get(); }

    // Gestures, in canvas coordinates. A stroke draws or erases by the free-hand mode; a shape
    // drag draws the selected shape tool (`constrain`: squares, circles, 45° lines).
    void beginStroke(const QPointF& point);
    void extendStroke(const QPointF& point);
    void endStroke();
    bool isStroking() const;
    void beginShape(const QPointF& point);
    void updateShape(const QPointF& point, bool constrain = false);
    void endShape();
    bool isDrawingShape() const { return drawing_ != nullptr; }
    // Records a finished move, scale or rotation of `object`, which started at `from`.
    void commitTransform(CanvasObject* object, const CanvasObject::Transform& from);

    // History.
    bool canUndo() const { return history_.canUndo(); }
    bool canRedo() const { return history_.canRedo(); }
    void undo();
    void redo();

    // The background and every drawable at `size` pixels, scaled from the canvas size. Closes
    // text editing first. Each redaction destroys the pixels of everything beneath it (drawables
    // above it stay whole). A null image when the size is empty or memory runs out.
    QImage render(const QSize& size);
    static QByteArray encodePng(const QImage& image);

  signals:
    // Anything that a screen showing the canvas may want to redraw for.
    void changed();
    void textFocusChanged(bool focused);
    void backgroundChanged();
    void canvasSizeChanged(const QSizeF& size);

  private:
    template <class T>
    T* adopt(std::unique_ptr<T> item);
    void discard(QGraphicsItem* item);
    void push(QUndoCommand* command);
    void onHistoryChanged();
    void beginEditing(TextDrawable* text, bool isNew);
    QImage backgroundAt(const QSize& size) const;
    std::unique_ptr<SpanDrawable> makeSpanDrawable() const;
    void renumberSteps();
    void paintItems(QImage& image, const QList<QGraphicsItem*>& items);

    CanvasSettings settings_;
    std::unique_ptr<QGraphicsScene> scene_;
    std::unique_ptr<InkLayer> ink_;
    std::unique_ptr<SelectionOverlay> overlay_;
    // Every object ever made; the scene holds those currently on the canvas, the history may
    // bring back the others.
    std::vector<std::unique_ptr<CanvasObject>> objects_;
    QUndoStack history_;

    QImage backgroundImage_;
    QColor backgroundColor_;
    QSizeF canvasSize_;
    QRectF visibleArea_;
    double nextZ_ = 1;

    QPointer<CanvasObject> selected_;
    TextDrawable* editing_ = nullptr;
    bool editingIsNew_ = false;
    EditTextCommand::Content editingFrom_;
    SpanDrawable* drawing_ = nullptr;
    QPointF shapeStart_;
};

}  // namespace tandrel
