#pragma once

#include "app/data/model/response/notif_project.h"
#include "app/modules/notif/widget/notif_row.h"

namespace tandrel {

class NotifTimeText;

// A task-activity row: the sentence about who did what where, the quoted box, the day header
// and the time.
class ItemNotifProject {
  public:
    ItemNotifProject(const NotifProject& item, int position);

    // The sentence and the box of this activity.
    ActivityContent getContent() const;
    static ContentTitle getContentTitle(const QString& s1, const QString& s2 = {},
                                        const QString& s3 = {}, const QString& s4 = {},
                                        const QString& s5 = {}, const QString& s6 = {},
                                        const QString& s7 = {});
    static std::optional<QString> getContentMessage(const QString& text) { return text; }

    // The whole row; `previous` is the item above it (none for the first).
    NotifRow row(const NotifTimeText& times, const NotifProject* previous) const;

  private:
    const NotifProject& item_;
    int position_;
};

}  // namespace tandrel
