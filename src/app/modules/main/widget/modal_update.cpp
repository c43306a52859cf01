/*
 * Tells the user about an available update and offers to postpone it or to open the downloads
 * page. The constructor builds the whole dialog, and showOver is the way to display one that
 * disposes of itself when closed.
 */
#include "app/modules/main/widget/modal_update.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "app/core/helper/web_pages.h"
#include "app/core/utils/app_images.h"
#include "app/core/widget/custom_button.h"

namespace tandrel {

ModalUpdate::ModalUpdate(QWidget* parent) : QDialog(parent) {
    setAccessibleName(QStringLiteral("Update Available"));
    setWindowTitle(QStringLiteral("Update Available"));
    setModal(true);
    setObjectName(QStringLiteral("modalUpdate"));
    setStyleSheet(QStringLiteral("#modalUpdate { background: #FFFFFF; }"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 24, 24, 20);
    column->setSpacing(12);

    auto* picture = new QLabel;
    picture->setAccessibleName(QStringLiteral("Update picture"));
    // The size is an upper bound: an icon scales a larger image down to fit, keeping its
    // proportions, and does not enlarge a smaller one.
    picture->setPixmap(AppImages::icon(QStringLiteral(":/images/img_update.png")).pixmap(280, 158));
    picture->setAlignment(Qt::AlignCenter);
    column->addWidget(picture);

    auto* titleRow = new QHBoxLayout;
    auto* title = new QLabel(QStringLiteral("Update Available"));
    title->setAccessibleName(title->text());
    title->setStyleSheet(QStringLiteral("color: #1F2937; font-size: 18px; font-weight: 700;"));
    titleRow->addWidget(title);
    // An empty label with stretch 1 takes the spare width and keeps the title at the left.
    titleRow->addWidget(new QLabel(QString()), 1);
    column->addLayout(titleRow);

    auto* text = new QLabel(
        QStringLiteral("For more feature and a better user experience, please upgrade this app"));
    text->setAccessibleName(text->text());
    text->setWordWrap(true);
    text->setStyleSheet(QStringLiteral("color: #4B5563; font-size: 13px;"));
    column->addWidget(text);
    column->addWidget(new QLabel(QString()));

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(12);
    auto* later = new CustomButton(QStringLiteral("Later"), 160, 40, Qt::white, {},
                                   QColor::fromRgba(0xFF2D72CB));
    auto* update =
        new CustomButton(QStringLiteral("Update Now"), 160, 40, QColor::fromRgba(0xFF2D72CB));
    // Later closes the dialog with the accepted result, so that result does not mean the user
    // chose to update.
    connect(later, &QPushButton::clicked, this, &QDialog::accept);
    // Opens the page without closing the dialog, which stays up until Later or Esc.
    connect(update, &QPushButton::clicked, this,
            [] { WebPages::open(QStringLiteral("downloads")); });
    buttons->addStretch(1);
    buttons->addWidget(later);
    buttons->addWidget(update);
    buttons->addStretch(1);
    column->addLayout(buttons);
}

// Returns at once, as open() does not wait for an answer. The dialog deletes itself after closing,
// so a caller that keeps the pointer longer should hold it in a QPointer.
ModalUpdate* ModalUpdate::showOver(QWidget* parent) {
    auto* dialog = new ModalUpdate(parent);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->open();
    return dialog;
}

}  // namespace tandrel
