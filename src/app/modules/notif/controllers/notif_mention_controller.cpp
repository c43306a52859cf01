#include "app/modules/notif/controllers/notif_mention_controller.h"

namespace tandrel {

NotifMentionController::NotifMentionController(QObject* parent)
    : NotifFeedController<NotifMention>(
          50,
          [](NotifRepository& repository, NotifPageParams params) {
              return repository.getNotifMention(std::move(params));
          },
          parent) {}

}  // namespace tandrel
