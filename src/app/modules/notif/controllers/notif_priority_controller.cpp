#include "app/modules/notif/controllers/notif_priority_controller.h"

namespace tandrel {

NotifPriorityController::NotifPriorityController(QObject* parent)
    : NotifFeedController<NotifPriority>(
          10,
          [](NotifRepository& repository, NotifPageParams params) {
              return repository.getNotifPriority(std::move(params));
          },
          parent) {}

}  // namespace tandrel
