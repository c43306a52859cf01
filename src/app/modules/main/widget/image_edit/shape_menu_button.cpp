/*
 * Offers the drawing shapes from a menu and, once one is chosen, turns into a checked button that
 * puts it away. User actions do no more than emit shapeChosen; icon, tooltip and menu change when
 * the owner answers with setSelectedShape. That method switches between the two modes, and
 * selected_ tells the toggled handler whether an uncheck came from the user or from the switch
 * itself.
 */
#include "app/modules/main/widget/image_edit/shape_menu_button.h"

#include <QCursor>
#include <QMenu>

#include "app/modules/main/widget/image_edit/edit_icon.h"

namespace tandrel {

namespace {

// The menu lists the shapes in this order. None is left out, as it stands for no choice.
const ShapeType kShapes[] = {ShapeType::Line, ShapeType::Arrow, ShapeType::DoubleArrow,
                             ShapeType::Rectangle, ShapeType::Oval};

}  // namespace

QString ShapeMenuButton::iconNameOf(ShapeType shape) {
    switch (shape) {
        case ShapeType::Line:
            return QStringLiteral("line");
        case ShapeType::Arrow:
            return QStringLiteral("arrow");
        case ShapeType::DoubleArrow:
            return QStringLiteral("double_arrow");
        case ShapeType::Rectangle:
            return QStringLiteral("rectangle");
        case ShapeType::Oval:
            return QStringLiteral("oval");
        case ShapeType::None:
            break;
    }
    return QStringLiteral("shapes");
}

QString ShapeMenuButton::nameOf(ShapeType shape) {
    switch (shape) {
        case ShapeType::Line:
            return QStringLiteral("Line");
        case ShapeType::Arrow:
            return QStringLiteral("Arrow");
        case ShapeType::DoubleArrow:
            return QStringLiteral("Double Arrow");
        case ShapeType::Rectangle:
            return QStringLiteral("Rectangle");
        case ShapeType::Oval:
            return QStringLiteral("Oval");
        case ShapeType::None:
            break;
    }
    return {};
}

// The handlers are connected before the first setSelectedShape call, which brings the button into
// its menu mode. That call takes effect because selected_ starts as Line; starting as None, it
// would return early and leave the button without a menu.
ShapeMenuButton::ShapeMenuButton(QWidget* parent)
    : EditToolButton(QStringLiteral("shapes"), QStringLiteral("Add shape"), parent),
      menu_(new QMenu(this)) {
    menu_->setStyleSheet(
        QStringLiteral("QMenu { background: #1f1f22; border: 1px solid #3a3b40; border-radius: 8px;"
                       " padding: 6px 0; }"
                       "QMenu::item { color: white; padding: 0 28px 0 14px; min-height: 48px; }"
                       "QMenu::item:selected { background: #2D72CB; }"
                       "QMenu::icon { padding-left: 14px; }"));
    for (ShapeType shape : kShapes) {
        QAction* action = menu_->addAction(EditIcon::make(iconNameOf(shape)), nameOf(shape));
        connect(action, &QAction::triggered, this, [this, shape] { emit shapeChosen(shape); });
    }
    // The open menu hides the pointer leaving the button; without this it would look hovered.
    connect(menu_, &QMenu::aboutToHide, this, [this] {
        // Recomputes the hover state from the real pointer position, in this widget's coordinates.
        setAttribute(Qt::WA_UnderMouse, rect().contains(mapFromGlobal(QCursor::pos())));
        update();
    });
    // Checked while a shape is chosen: unchecking puts it away, however it is unchecked.
    connect(this, &QToolButton::toggled, this, [this](bool checked) {
        // When setSelectedShape does the unchecking, selected_ is already None and nothing is
        // emitted, so the owner gets no echo of its own call.
        if (!checked && selected_ != ShapeType::None) {
            emit shapeChosen(ShapeType::None);
        }
    });
    setSelectedShape(ShapeType::None);
}

void ShapeMenuButton::setSelectedShape(ShapeType shape) {
    if (shape == selected_) {
        return;
    }
    // Must be set before the checked state changes, because the toggled handler reads it.
    selected_ = shape;
    setIconName(iconNameOf(shape));
    // Highlighted like an active tool while a shape is chosen.
    setCheckable(shape != ShapeType::None);
    // Has to follow setCheckable: Qt ignores setChecked(true) on a button that is not checkable.
    setChecked(shape != ShapeType::None);
    if (shape == ShapeType::None) {
        setToolTip(QStringLiteral("Add shape"));
        setMenu(menu_);
        setPopupMode(QToolButton::InstantPopup);
    } else {
        setToolTip(nameOf(shape));
        // With the menu detached, a click toggles the button instead of opening the list. The menu
        // stays alive as a child of this button and is attached again for None.
        setMenu(nullptr);
        setPopupMode(QToolButton::DelayedPopup);
    }
}

}  // namespace tandrel
