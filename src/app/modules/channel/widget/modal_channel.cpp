/*
 * Puts a search field over a ChannelList in a dialog, both working on the caller's controller.
 * Typing goes to the controller's search, and the list shows what the controller then holds. The
 * list is requested last, once the rows and the error forwarding are in place.
 */
#include "app/modules/channel/widget/modal_channel.h"

#include <QVBoxLayout>

#include "app/core/widget/search_field.h"
#include "app/modules/channel/widget/channel_list.h"
#include "app/core/widget/picker_dialog.h"

namespace tandrel {

ModalChannel::ModalChannel(std::shared_ptr<ChannelController> controller, QWidget* parent)
    : QDialog(parent), controller_(std::move(controller)) {
    PickerDialog::dress(this, QStringLiteral("Select Chat and Channels"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 16, 16, 8);
    column->setSpacing(12);
    column->addWidget(PickerDialog::titleBar(this));
    // The earlier search text is set before textChanged is connected, so filling the field does
    // not start a search.
    search_ = new SearchField(controller_->searchText());
    column->addWidget(search_);
    list_ = new ChannelList(controller_);
    list_->setFieldAbove(search_);
    column->addWidget(list_, 1);
    std::weak_ptr<ChannelController> weak = controller_;
    connect(search_, &QLineEdit::textChanged, this, [weak](const QString& text) {
        if (auto shared = weak.lock()) shared->search(text);
    });
    PickerDialog::forwardErrors(this, controller_.get());
    controller_->getChannelList();
}

ModalChannel* ModalChannel::showOver(QWidget* parent,
                                     std::shared_ptr<ChannelController> controller) {
    // The dialog takes over this share of the controller, so the controller lives at least as long
    // as the dialog.
    auto* dialog = new ModalChannel(std::move(controller), parent);
    PickerDialog::open(dialog, parent);
    return dialog;
}

}  // namespace tandrel
