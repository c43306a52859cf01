#pragma once

#include "app/modules/notif/controllers/notif_feed_controller.h"

namespace tandrel {

// The acknowledgement feed.
class NotifAcknowledgeController : public NotifFeedController<NotifAcknowledge> {
    Q_OBJECT
  public:
    explicit NotifAcknowledgeController(QObject* parent = nullptr);

    void getNotifAcknowledgeList() { loadPage(); }
    const std::deque<NotifAcknowledge>& notifAcknowledgeList() const { return items(); }

  protected:
    void onPageReceived(const Response& response) override {
        _handleAcknowledgeListResponseSuccess(response);
    }

  private:
    void _handleAcknowledgeListResponseSuccess(const Response& response) {
        appendReceived(response);
    }
};

}  // namespace tandrel
