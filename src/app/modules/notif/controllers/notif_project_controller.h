#pragma once

#include "app/modules/notif/controllers/notif_feed_controller.h"

namespace tandrel {

// The task-activity feed.
class NotifProjectController : public NotifFeedController<NotifProject> {
    Q_OBJECT
  public:
    explicit NotifProjectController(QObject* parent = nullptr);

    void getNotifProjectList() { loadPage(); }
    const std::deque<NotifProject>& notifProjectList() const { return items(); }

  protected:
    void onPageReceived(const Response& response) override {
        _handleProjectListResponseSuccess(response);
    }

  private:
    void _handleProjectListResponseSuccess(const Response& response) { appendReceived(response); }
};

}  // namespace tandrel
