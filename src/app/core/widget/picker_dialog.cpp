/*
 * Holds the steps that turn a caller's dialog into a picker: look, title bar, error notices and
 * placement. dress() must run before titleBar(), which copies the window title set there, and
 * open() comes last because it shows the dialog. The dialog deletes itself when closed, so a
 * caller must not use its pointer after that.
 */
#include "app/core/widget/picker_dialog.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>

#include "app/core/utils/app_images.h"

#include "app/core/base/base_controller.h"
#include "platform/notices.h"

namespace tandrel {

void PickerDialog::dress(QDialog* dialog, const QString& accessibleName) {
    // A dialog, not a popup: popups are left out of the accessibility tree and keep the
    // keyboard in their first field.
    dialog->setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    dialog->setWindowModality(Qt::WindowModal);
    dialog->setAccessibleName(accessibleName);
    dialog->setWindowTitle(accessibleName);
    // The style rule selects by this name; a rule without it would put the border and fill on the
    // child widgets too.
    dialog->setObjectName(QStringLiteral("pickerDialog"));
    dialog->setStyleSheet(QStringLiteral(
        "#pickerDialog { background: #FFFFFF; border: 1px solid #D1D5DB; border-radius: 8px; }"));
    dialog->setAttribute(Qt::WA_StyledBackground);
}

QWidget* PickerDialog::titleBar(QDialog* dialog) {
    auto* bar = new QWidget;
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(0, 0, 0, 0);
    auto* title = new QLabel(dialog->windowTitle());
    title->setStyleSheet(QStringLiteral("color: #1F2937; font-size: 15px; font-weight: 600;"));
    row->addWidget(title, 1);
    auto* close = new QToolButton;
    close->setObjectName(QStringLiteral("pickerClose"));
    close->setAccessibleName(QStringLiteral("Close"));
    close->setToolTip(close->accessibleName());
    close->setIcon(AppImages::icon(QStringLiteral(":/images/ic_close.svg")));
    close->setIconSize(QSize(16, 16));
    close->setAutoRaise(true);
    close->setCursor(Qt::PointingHandCursor);
    // Esc closes from the keyboard; the button serves the pointer only.
    close->setFocusPolicy(Qt::NoFocus);
    // reject() is also what Esc leads to, so both ways of closing give the same result.
    QObject::connect(close, &QToolButton::clicked, dialog, &QDialog::reject);
    row->addWidget(close);
    return bar;
}

void PickerDialog::forwardErrors(QDialog* dialog, BaseController* controller) {
    // With the dialog as context object the connection ends when the dialog is deleted, so the
    // controller may outlive it. An empty message shows no notice.
    QObject::connect(controller, &BaseController::errorMessageChanged, dialog,
                     [](const QString& text) {
                         if (!text.isEmpty()) {
                             Notices::instance().showBottom(text);
                         }
                     });
}

void PickerDialog::open(QDialog* dialog, QWidget* parent) {
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // A 40-unit margin inside the window it belongs to.
    QRect area = parent ? parent->window()->geometry() : QRect(0, 0, 450, 600);
    // A window too small for the margins is replaced by a 450 x 600 area at the same top left
    // corner, which gives a dialog of 370 x 520. An 800 x 600 window gives 720 x 520.
    if (area.width() < 200 || area.height() < 300) {
        area.setSize(QSize(450, 600));
    }
    dialog->setGeometry(area.adjusted(40, 40, -40, -40));
    dialog->show();
    dialog->activateWindow();
}

}  // namespace tandrel
