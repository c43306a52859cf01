/*
 * Passes drawing commands on to a DrawingCanvas and turns the canvas's present mode and styles
 * into settings rows. The state lives in the canvas: a row reads it when built, and its callback
 * writes back through the setters here. Those callbacks capture this object, so it and the canvas
 * must outlive the rows handed out.
 */
#include "app/modules/main/widget/image_edit/canvas_tools.h"

#include "app/modules/main/widget/image_edit/hue_slider.h"
#include "platform/canvas/drawing_canvas.h"

namespace tandrel {

void CanvasTools::removeSelectedDrawable() {
    canvas_->removeSelectedDrawable();
}

// The canvas takes a whole text style, so the current one is copied, one field is changed and the
// copy is set back. That keeps the font size when the colour changes, and the colour when
// setTextFontSize does the same.
void CanvasTools::setTextColor(const QColor& color) {
    TextStyle style = canvas_->textStyle();
    style.color = color;
    canvas_->setTextStyle(style);
}

void CanvasTools::setTextFontSize(double size) {
    TextStyle style = canvas_->textStyle();
    style.fontSize = size;
    canvas_->setTextStyle(style);
}

void CanvasTools::setFreeStyleColor(const QColor& color) {
    canvas_->setFreeStyleColor(color);
}

void CanvasTools::setFreeStyleStrokeWidth(double width) {
    canvas_->setFreeStyleStrokeWidth(width);
}

void CanvasTools::addText() {
    if (canvas_->freeStyleMode() != FreeStyleMode::None) {
        canvas_->setFreeStyleMode(FreeStyleMode::None);
    }
    canvas_->addText();
}

void CanvasTools::toggleFreeStyleErase() {
    canvas_->setFreeStyleMode(canvas_->freeStyleMode() == FreeStyleMode::Erase
                                  ? FreeStyleMode::None
                                  : FreeStyleMode::Erase);
}

void CanvasTools::toggleFreeStyleDraw() {
    canvas_->setFreeStyleMode(canvas_->freeStyleMode() == FreeStyleMode::Draw
                                  ? FreeStyleMode::None
                                  : FreeStyleMode::Draw);
}

void CanvasTools::undo() {
    canvas_->undo();
}

void CanvasTools::redo() {
    canvas_->redo();
}

// The rows follow the mode: none gives an empty list, erase gives the width alone, draw gives
// width and then colour. The differing keys make EditSettingsPanel rebuild its controls when the
// mode changes and hide itself when the list is empty.
std::vector<EditSettingsPanel::Row> CanvasTools::freeStyleRows() {
    using Row = EditSettingsPanel::Row;
    std::vector<Row> rows;
    const FreeStyleMode mode = canvas_->freeStyleMode();
    if (mode != FreeStyleMode::None) {
        rows.push_back(Row::slider("freeStyleWidth", QStringLiteral("Stroke Width"), 2, 25,
                                   canvas_->freeStyleStrokeWidth(),
                                   [this](double value) { setFreeStyleStrokeWidth(value); }));
    }
    if (mode == FreeStyleMode::Draw) {
        rows.push_back(
            Row::hue("freeStyleColor", QStringLiteral("Color"), canvas_->freeStyleColor(),
                     [this](double hue) { setFreeStyleColor(HueSlider::colorAt(hue)); }));
    }
    return rows;
}

EditSettingsPanel::Row CanvasTools::textColorRow() {
    const QColor color = canvas_->textStyle().color;
    return EditSettingsPanel::Row::hue(
        "textColor", QStringLiteral("Color"),
        color.isValid() ? color : QColor::fromRgba(0xFFFF0000),
        [this](double hue) { setTextColor(HueSlider::colorAt(hue)); });
}

}  // namespace tandrel
