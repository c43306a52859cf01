/*
 * Prepares a dialog as a frameless-looking popup, links a controller's errors to it and shows it
 * over its window. dress belongs before open, because setWindowFlags hides a widget that is
 * already visible. After open the dialog deletes itself on closing, so it must live on the heap.
 */
#include "app/core/widget/picker_popup.h"

#include <QDialog>
#include <QScreen>

#include "app/core/base/base_controller.h"
#include "platform/notices.h"

namespace tandrel {

void PickerPopup::dress(QDialog* dialog, const QString& accessibleName) {
    dialog->setWindowFlags(Qt::Popup);
    dialog->setAccessibleName(accessibleName);
    dialog->setWindowTitle(accessibleName);
    dialog->setObjectName(QStringLiteral("pickerPopup"));
    dialog->setStyleSheet(QStringLiteral(
        "#pickerPopup { background: #FFFFFF; border: 1px solid #D1D5DB; border-radius: 8px; }"));
    dialog->setAttribute(Qt::WA_StyledBackground);
}

void PickerPopup::forwardErrors(QDialog* dialog, BaseController* controller) {
    // The dialog is the connection's context, so messages stop reaching the lambda once it is
    // destroyed, even if the controller lives on. An empty text shows nothing.
    QObject::connect(controller, &BaseController::errorMessageChanged, dialog,
                     [](const QString& text) {
                         if (!text.isEmpty()) {
                             Notices::instance().showBottom(text);
                         }
                     });
}

void PickerPopup::open(QDialog* dialog, QWidget* parent) {
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // A 40-unit margin inside the window it belongs to.
    QRect area = parent ? parent->window()->geometry() : QRect(0, 0, 450, 600);
    // A window under 200 wide or 300 high keeps its position but counts as 450 by 600, which
    // leaves a dialog of 370 by 520 after the margins.
    if (area.width() < 200 || area.height() < 300) {
        area.setSize(QSize(450, 600));
    }
    dialog->setGeometry(area.adjusted(40, 40, -40, -40));
    dialog->show();
    dialog->activateWindow();
}

}  // namespace tandrel
