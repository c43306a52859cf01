/*
 * Turns time tokens and creation dates into display texts. Each input is first read as
 * milliseconds since the epoch and then formatted; one that cannot be read ends as an empty
 * string.
 */
#include "app/modules/notif/widget/notif_time_text.h"

namespace tandrel {

// createdAt_ is used for parsing, the other three for output.
NotifTimeText::NotifTimeText(const QString& zone)
    : chatTime_(QStringLiteral("dd MMM yyyy, HH:mm a"), zone),
      createdAt_(QStringLiteral("yyyy-MM-dd HH:mm:ss"), zone),
      day_(QStringLiteral("dd MMM yyyy"), zone),
      time_(QStringLiteral("HH:mm a"), zone) {}

std::optional<qint64> NotifTimeText::timetokenToMs(const QString& timetoken) {
    bool ok = false;
    const qint64 units = timetoken.trimmed().toLongLong(&ok);
    if (!ok) {
        return std::nullopt;
    }
    // Division truncates towards zero and the remainder keeps the sign: 15000 gives 1 and 5000, so
    // 2; -15000 gives -1 and -5000, so -2.
    const qint64 whole = units / 10000;
    const qint64 rest = units % 10000;
    if (rest >= 5000) {
        return whole + 1;
    }
    if (rest <= -5000) {
        return whole - 1;
    }
    return whole;
}

QString NotifTimeText::chatTime(const QString& timetoken) const {
    const auto ms = timetokenToMs(timetoken);
    return ms ? chatTime_.format(*ms) : QString();
}

QString NotifTimeText::projectDay(const QString& createdAt) const {
    const auto ms = createdAt_.parse(createdAt);
    return ms ? day_.format(*ms) : QString();
}

QString NotifTimeText::projectTime(const QString& createdAt) const {
    const auto ms = createdAt_.parse(createdAt);
    return ms ? time_.format(*ms) : QString();
}

}  // namespace tandrel
