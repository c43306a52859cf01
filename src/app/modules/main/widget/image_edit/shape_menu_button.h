#pragma once

#include "app/modules/main/widget/image_edit/edit_tool_button.h"
#include "platform/canvas/canvas_settings.h"

class QMenu;

namespace tandrel {

// The shape tool: with no shape chosen, a menu ("Add shape") of the five shapes; with one
// chosen, a button showing it that puts it away.
class ShapeMenuButton : public EditToolButton {
    Q_OBJECT
  public:
    explicit ShapeMenuButton(QWidget* parent = nullptr);

    void setSelectedShape(ShapeType shape);
    ShapeType selectedShape() const { return selected_; }
    QMenu* shapeMenu() const { return menu_; }

    static QString iconNameOf(ShapeType shape);
    static QString nameOf(ShapeType shape);

  signals:
    void shapeChosen(tandrel::ShapeType shape);

  private:
    QMenu* menu_;
    ShapeType selected_ = ShapeType::Line;  // differs from the first state set
};

}  // namespace tandrel
