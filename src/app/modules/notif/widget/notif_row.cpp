#include "app/modules/notif/widget/notif_row.h"

#include <QStringList>

namespace tandrel {

QString ContentTitle::plainText() const {
    QString text;
    for (const QString& span : spans) {
        text += span;
    }
    return text;
}

const QString& NotifRow::dayHeader() const {
    static const QString none;
    return activity ? activity->dayHeader : none;
}

QString NotifRow::accessibleText() const {
    QStringList parts;
    if (!activity) {
        parts << author << QStringLiteral("At ") + conversation << text;
    } else {
        parts << activity->content.title.plainText().trimmed()
              << activity->content.message.value_or(QString());
    }
    parts << time;
    if (!read) {
        parts << QStringLiteral("unread");
    }
    parts.removeAll(QString());
    return parts.join(QStringLiteral(", "));
}

}  // namespace tandrel
