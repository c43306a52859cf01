#include "app/modules/notif/controllers/notif_project_controller.h"

namespace tandrel {

NotifProjectController::NotifProjectController(QObject* parent)
    : NotifFeedController<NotifProject>(
          10,
          [](NotifRepository& repository, NotifPageParams params) {
              return repository.getNotifProject(std::move(params));
          },
          parent) {}

}  // namespace tandrel
