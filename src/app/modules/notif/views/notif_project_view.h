#pragma once

#include <memory>

#include "app/modules/notif/views/notif_feed_view.h"
#include "app/modules/notif/widget/notif_time_text.h"

namespace tandrel {

class NotifController;
class NotifProjectController;

// The task-activity list of the notification screen, its rows under day headers.
class NotifProjectView : public NotifFeedView {
    Q_OBJECT
  public:
    NotifProjectView(std::shared_ptr<NotifProjectController> feed,
                     std::shared_ptr<NotifController> hub, QWidget* parent = nullptr);

  private:
    void showList();
    void open(int row);

    std::shared_ptr<NotifProjectController> feed_;
    std::shared_ptr<NotifController> hub_;
    NotifTimeText times_;
};

}  // namespace tandrel
