#pragma once

#include <memory>

#include "app/core/helper/web_pages.h"
#include "app/modules/notif/controllers/notif_controller.h"
#include "app/modules/notif/views/notif_feed_view.h"
#include "app/modules/notif/widget/item_notif_chat.h"

namespace tandrel {

// What sets the three chat feeds apart on the screen.
template <class Controller>
struct ChatFeedTraits;

template <>
struct ChatFeedTraits<NotifMentionController> {
    static constexpr const char* name = "Mentions";
    static constexpr auto list = &NotifMentionController::notifMentionList;
    static constexpr auto load = &NotifMentionController::getNotifMentionList;
    static constexpr auto readMark = &NotifController::readMention;
};

template <>
struct ChatFeedTraits<NotifPriorityController> {
    static constexpr const char* name = "Priority";
    static constexpr auto list = &NotifPriorityController::notifPriorityList;
    static constexpr auto load = &NotifPriorityController::getNotifPriorityList;
    static constexpr auto readMark = &NotifController::readPriority;
};

template <>
struct ChatFeedTraits<NotifAcknowledgeController> {
    static constexpr const char* name = "Acknowledgement";
    static constexpr auto list = &NotifAcknowledgeController::notifAcknowledgeList;
    static constexpr auto load = &NotifAcknowledgeController::getNotifAcknowledgeList;
    static constexpr auto readMark = &NotifController::readAcknow;
};

// The list of a chat feed: its rows follow the feed's items; opening a row sends the feed's
// read mark and opens the web application.
template <class Controller>
class NotifChatFeedView : public NotifFeedView {
    using Traits = ChatFeedTraits<Controller>;

  public:
    NotifChatFeedView(std::shared_ptr<Controller> feed, std::shared_ptr<NotifController> hub,
                      QWidget* parent = nullptr)
        : NotifFeedView(feed.get(), QString::fromLatin1(Traits::name), pagingOf(feed.get()),
                        parent),
          feed_(std::move(feed)),
          hub_(std::move(hub)) {
        QObject::connect(feed_.get(), &Controller::listChanged, this, [this] { showList(); });
        QObject::connect(this, &NotifFeedView::rowActivated, this, [this](int row) { open(row); });
        showList();
        (feed_.get()->*Traits::load)();
    }

  private:
    void showList() {
        const auto& list = (feed_.get()->*Traits::list)();
        model()->sync(list.size(), [&](size_t i) { return ItemNotifChat(list[i]).row(times_); });
    }

    void open(int row) {
        const auto& list = (feed_.get()->*Traits::list)();
        if (row < 0 || size_t(row) >= list.size()) {
            return;
        }
        const auto& item = list[size_t(row)];
        const QString channelId = item.channelId.value_or(QString());
        const QString timetoken =
            item.requestRaw ? item.requestRaw->timetoken.value_or(QString()) : QString();
        // Without both there is no notification to name to the service.
        if (!channelId.isEmpty() && !timetoken.isEmpty()) {
            (hub_.get()->*Traits::readMark)(channelId, timetoken);
        }
        WebPages::openOrigin();
    }

    std::shared_ptr<Controller> feed_;
    std::shared_ptr<NotifController> hub_;
    NotifTimeText times_;
};

using NotifMentionView = NotifChatFeedView<NotifMentionController>;
using NotifPriorityView = NotifChatFeedView<NotifPriorityController>;
using NotifAcknowledgeView = NotifChatFeedView<NotifAcknowledgeController>;

}  // namespace tandrel
