/*
 * Shows one conversation as a checkable row and passes clicks on to the controller. The controller
 * owns the selection: a click asks it for a change, then the row redraws its mark and checked
 * state from the answer. The same redraw runs on selectionChanged, so changes made elsewhere reach
 * the row too.
 */
#include "app/modules/channel/widget/item_chat.h"

#include <QHBoxLayout>

#include "app/core/widget/avatar.h"
#include "app/core/widget/checked_action.h"
#include "app/core/widget/elided_label.h"
#include "app/modules/channel/controllers/conversation_rules.h"
#include "app/modules/channel/widget/selection_mark.h"

namespace tandrel {

ItemChat::ItemChat(ChannelRef channel, std::shared_ptr<ChannelController> controller,
                   QWidget* parent)
    : TapRow(getChannelName(*channel), parent), channel_(std::move(channel)),
      controller_(controller) {
    // A conversation without a name would otherwise leave the row with nothing to announce.
    if (accessibleName().isEmpty()) {
        setAccessibleName(QStringLiteral("Conversation"));
    }
    setCheckable(true);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(12, 8, 12, 8);
    row->setSpacing(12);
    row->addWidget(_getDetailsView(), 1);
    mark_ = new SelectionMark;
    row->addWidget(mark_);
    // Needs mark_ to exist. It gives the row its first state, since selectionChanged reports only
    // later changes.
    radioButton(*controller);
    connect(controller.get(), &ChannelController::selectionChanged, this, [this] {
        if (auto shared = controller_.lock()) {
            radioButton(*shared);
        }
    });
    CheckedAction::bind(
        this,
        [this] {
            auto shared = controller_.lock();
            return shared && shared->isSelected(channel_);
        },
        [this] {
            if (auto shared = controller_.lock()) {
                // The request may be refused, so the state is read back afterwards instead of
                // being assumed.
                shared->setChannelSelected(channel_);
                radioButton(*shared);
            }
        });
}

QString ItemChat::getChannelName(const Channel& channel) { return ConversationRules::name(channel); }

void ItemChat::radioButton(ChannelController& controller) {
    const bool selected = controller.isSelected(channel_);
    mark_->setSelected(selected);
    // The row's own toggle would disagree with the selection after a refused change.
    setChecked(selected);
}

QWidget* ItemChat::_getDetailsView() {
    auto* details = new QWidget;
    // Lets clicks on the avatar or the name fall through to the row, which handles them.
    details->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* row = new QHBoxLayout(details);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    const auto parts = ConversationRules::avatar(*channel_);
    avatar_ = new Avatar(parts.imageUrl, parts.colorLabel, parts.initials, SIZE::MEDIUM);
    row->addWidget(avatar_);
    auto* name = new ElidedLabel(getChannelName(*channel_));
    name->setStyleSheet(QStringLiteral("color: #1F2937; font-size: 14px;"));
    row->addWidget(name, 1);
    return details;
}

}  // namespace tandrel
