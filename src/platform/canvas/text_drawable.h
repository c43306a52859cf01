#pragma once

#include <QGraphicsTextItem>

#include "platform/canvas/canvas_object.h"
#include "platform/canvas/text_style.h"

namespace tandrel {

// A text object, centred on its origin, edited in place while editing is open.
class TextDrawable : public CanvasObject {
    Q_OBJECT
  public:
    explicit TextDrawable(const TextStyle& style, QGraphicsItem* parent = nullptr);

    QString text() const;
    void setText(const QString& text);

    const TextStyle& textStyle() const { return style_; }
    void setTextStyle(const TextStyle& style);

    bool isEditing() const { return editing_; }
    // Opens in-place editing with the caret at the end (keyboard focus goes to the text), or
    // closes it.
    void setEditing(bool editing);
    // The editable item inside, which receives the keys while editing.
    QGraphicsTextItem* textItem() const { return text_; }

    QRectF contentRect() const override;
    QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option,
               QWidget* widget = nullptr) override;

  signals:
    void textChanged();

  private:
    void relayout();

    QGraphicsTextItem* text_;
    TextStyle style_;
    bool editing_ = false;
};

}  // namespace tandrel
