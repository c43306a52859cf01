#pragma once

#include "app/modules/notif/controllers/notif_feed_controller.h"

namespace tandrel {

// The priority feed.
class NotifPriorityController : public NotifFeedController<NotifPriority> {
    Q_OBJECT
  public:
    explicit NotifPriorityController(QObject* parent = nullptr);

    void getNotifPriorityList() { loadPage(); }
    const std::deque<NotifPriority>& notifPriorityList() const { return items(); }

  protected:
    void onPageReceived(const Response& response) override {
        _handlePriorityListResponseSuccess(response);
    }

  private:
    void _handlePriorityListResponseSuccess(const Response& response) { appendReceived(response); }
};

}  // namespace tandrel
