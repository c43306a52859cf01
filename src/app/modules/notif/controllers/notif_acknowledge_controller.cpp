#include "app/modules/notif/controllers/notif_acknowledge_controller.h"

namespace tandrel {

NotifAcknowledgeController::NotifAcknowledgeController(QObject* parent)
    : NotifFeedController<NotifAcknowledge>(
          10,
          [](NotifRepository& repository, NotifPageParams params) {
              return repository.getNotifAcknowledge(std::move(params));
          },
          parent) {}

}  // namespace tandrel
