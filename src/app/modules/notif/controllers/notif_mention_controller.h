#pragma once

#include "app/modules/notif/controllers/notif_feed_controller.h"

namespace tandrel {

// The mention feed.
class NotifMentionController : public NotifFeedController<NotifMention> {
    Q_OBJECT
  public:
    explicit NotifMentionController(QObject* parent = nullptr);

    void getNotifMentionList() { loadPage(); }
    const std::deque<NotifMention>& notifMentionList() const { return items(); }

  protected:
    void onPageReceived(const Response& response) override {
        _handleProjectListResponseSuccess(response);
    }

  private:
    void _handleProjectListResponseSuccess(const Response& response) { appendReceived(response); }
};

}  // namespace tandrel
