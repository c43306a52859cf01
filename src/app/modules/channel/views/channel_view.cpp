/*
 * Builds the screen with the conversation list above a "Send" button, and the small dialog that
 * edits the message text. The screen holds no text or selection itself: the list and the dialog
 * both work on one shared ChannelController. The channel list is requested once, at the end of
 * construction.
 */
#include "app/modules/channel/views/channel_view.h"

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "app/core/widget/custom_app_bar.h"
#include "app/core/widget/custom_button.h"
#include "app/data/data_layer.h"
#include "app/modules/channel/widget/channel_list.h"

namespace tandrel {

namespace {

std::shared_ptr<ChannelController> channelController() {
    return findController<ChannelController>();
}

}  // namespace

// BaseView is built before the members and gets a plain pointer; controller_ is what shares
// ownership of the controller for the life of the view.
ChannelView::ChannelView(QWidget* parent)
    : BaseView(channelController().get(), parent), controller_(channelController()) {
    setAccessibleName(QStringLiteral("Send Message"));
    setAppBar(new CustomAppBar(QStringLiteral("Send Message")));
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(16, 12, 16, 16);
    column->setSpacing(12);
    list_ = new ChannelList(controller_);
    column->addWidget(list_, 1);
    send_ = new CustomButton(QStringLiteral("Send"), -1, 46, QColor::fromRgba(0xFF2D72CB),
                             QStringLiteral(":/images/ic_send.png"));
    connect(send_, &QPushButton::clicked, this, &ChannelView::openAddMessage);
    column->addWidget(send_);
    setBody(body);
    // Requested last, when the list built over this controller already exists.
    controller_->getChannelList();
}

void ChannelView::openAddMessage() {
    auto* dialog = new QDialog(this);
    // open() below returns while the dialog is still up, so the dialog has to delete itself on
    // closing.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowTitle(QStringLiteral("Add Message"));
    dialog->setAccessibleName(QStringLiteral("Add Message"));
    auto* column = new QVBoxLayout(dialog);
    column->setContentsMargins(20, 20, 20, 16);
    column->setSpacing(12);
    auto* label = new QLabel(QStringLiteral("Add Message"));
    label->setStyleSheet(QStringLiteral("color: #1F2937; font-size: 16px; font-weight: 600;"));
    column->addWidget(label);
    // Starts with the text the controller holds, so reopening the dialog continues the earlier
    // message.
    auto* field = new QLineEdit(controller_->messageText());
    field->setPlaceholderText(QStringLiteral(" "));
    field->setAccessibleName(QStringLiteral("Add Message"));
    label->setBuddy(field);
    column->addWidget(field);
    std::weak_ptr<ChannelController> weak = controller_;
    // Each edit goes to the controller at once, so nothing is read from the field on closing and a
    // dismissed dialog keeps its text too. The weak pointer keeps this connection from prolonging
    // the controller's life.
    connect(field, &QLineEdit::textChanged, dialog, [weak](const QString& text) {
        if (auto shared = weak.lock()) shared->setMessageText(text);
    });
    auto* done = new CustomButton(QStringLiteral("Send"), 120, 40, Qt::white, {},
                                  QColor::fromRgba(0xFF2D72CB));
    connect(done, &QPushButton::clicked, dialog, &QDialog::accept);
    connect(field, &QLineEdit::returnPressed, dialog, &QDialog::accept);
    column->addWidget(done, 0, Qt::AlignRight);
    dialog->open();
}

}  // namespace tandrel
