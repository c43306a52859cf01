#pragma once

#include <QString>
#include <optional>

#include "app/core/utils/date_format.h"

namespace tandrel {

// The time texts of the notification rows, in one time zone (the machine's by default). A time
// that does not read gives the empty text.
class NotifTimeText {
  public:
    explicit NotifTimeText(const QString& zone = {});

    // A chat row's time from its message's time token (100 ns units since the epoch).
    QString chatTime(const QString& timetoken) const;
    // The day header of a task activity from its "created_at".
    QString projectDay(const QString& createdAt) const;
    // The row time of a task activity from its "created_at".
    QString projectTime(const QString& createdAt) const;

    // Milliseconds since the epoch of a time token: divided by 10 000, halves away from zero.
    static std::optional<qint64> timetokenToMs(const QString& timetoken);

  private:
    DateFormat chatTime_;
    DateFormat createdAt_;
    DateFormat day_;
    DateFormat time_;
};

}  // namespace tandrel
