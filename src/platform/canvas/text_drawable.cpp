/*
 * Keeps the text in a child QGraphicsTextItem, which also paints it, while this object adds
 * centring, an editing frame and change signals. Each document change runs relayout(), which
 * recentres the child and emits geometryChanged(), and then emits textChanged(), so listeners to
 * the latter see the new layout. A style change calls relayout() itself.
 */
#include "platform/canvas/text_drawable.h"

#include <QFont>
#include <QPainter>
#include <QPen>
#include <QTextCursor>
#include <QTextDocument>
#include <algorithm>

namespace tandrel {

TextDrawable::TextDrawable(const TextStyle& style, QGraphicsItem* parent)
    : CanvasObject(parent), text_(new QGraphicsTextItem(this)) {
    text_->setTextInteractionFlags(Qt::NoTextInteraction);
    connect(text_->document(), &QTextDocument::contentsChanged, this, [this] {
        relayout();
        emit textChanged();
    });
    setTextStyle(style);
}

QString TextDrawable::text() const {
    return text_->toPlainText();
}

void TextDrawable::setText(const QString& text) {
    // Setting equal text would still reset the document, losing the caret position and the
    // editor's undo history.
    if (text != this->text()) {
        text_->setPlainText(text);
    }
}

void TextDrawable::setTextStyle(const TextStyle& style) {
    style_ = style;
    QFont font = text_->font();
    // QFont needs a pixel size above zero, so 0.3 becomes 1, while 14.4 rounds to 14.
    font.setPixelSize(std::max(1, qRound(style.fontSize)));
    font.setWeight(static_cast<QFont::Weight>(std::clamp(style.weight, 100, 900)));
    text_->setFont(font);
    text_->setDefaultTextColor(style.color);
    relayout();
}

void TextDrawable::setEditing(bool editing) {
    if (editing == editing_) {
        return;
    }
    editing_ = editing;
    if (editing) {
        // The flags come before setFocus() because the child can take focus only once they make it
        // interactive.
        text_->setTextInteractionFlags(Qt::TextEditorInteraction);
        QTextCursor cursor(text_->document());
        cursor.movePosition(QTextCursor::End);
        text_->setTextCursor(cursor);
        text_->setFocus(Qt::OtherFocusReason);
    } else {
        QTextCursor cursor = text_->textCursor();
        // Without this the selection highlight would remain on the text after editing closes.
        cursor.clearSelection();
        text_->setTextCursor(cursor);
        text_->setTextInteractionFlags(Qt::NoTextInteraction);
        text_->clearFocus();
    }
    update();
}

void TextDrawable::relayout() {
    prepareGeometryChange();
    const QRectF inner = text_->boundingRect();
    // Puts the text's middle on this object's origin: a 100 by 20 text goes to (-50, -10).
    text_->setPos(-inner.width() / 2, -inner.height() / 2);
    update();
    emit geometryChanged();
}

QRectF TextDrawable::contentRect() const {
    const QRectF inner = text_->boundingRect();
    // An empty text still needs room for the caret and the editing frame.
    const double width = std::max(inner.width(), style_.fontSize);
    return {-width / 2, -inner.height() / 2, width, inner.height()};
}

QRectF TextDrawable::boundingRect() const {
    return contentRect().adjusted(-2, -2, 2, 2);
}

void TextDrawable::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) {
    if (!editing_) {
        return;
    }
    // The frame of the text being edited; cosmetic so it stays thin at any zoom.
    QPen pen(QColor(255, 255, 255, 220), 1.0, Qt::DashLine);
    pen.setCosmetic(true);
    painter->setPen(pen);
    painter->setBrush(QColor(0, 0, 0, 40));
    painter->drawRect(contentRect());
}

}  // namespace tandrel
