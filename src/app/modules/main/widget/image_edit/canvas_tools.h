#pragma once

#include <QColor>
#include <vector>

#include "app/modules/main/widget/image_edit/edit_settings_panel.h"

namespace tandrel {

class DrawingCanvas;

// The drawing operations and settings rows shared by the screens that draw on a canvas (the
// image editor and the on-recording overlay).
class CanvasTools {
  public:
    explicit CanvasTools(DrawingCanvas* canvas) : canvas_(canvas) {}

    void removeSelectedDrawable();
    void setTextColor(const QColor& color);
    void setTextFontSize(double size);
    void setFreeStyleColor(const QColor& color);
    void setFreeStyleStrokeWidth(double width);
    // Puts the free-hand tool away, then starts a new text.
    void addText();
    // Erase, or none when it was erase; draw likewise.
    void toggleFreeStyleErase();
    void toggleFreeStyleDraw();
    void undo();
    void redo();

    // "Stroke Width" while a free-hand mode is on, "Color" while drawing.
    std::vector<EditSettingsPanel::Row> freeStyleRows();
    // The text colour row ("Color"), shown while a text is being edited; red when unset.
    EditSettingsPanel::Row textColorRow();

  private:
    DrawingCanvas* canvas_;
};

}  // namespace tandrel
