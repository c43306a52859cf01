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

QString NotifRow::accessibleText() const {
    QStringList parts;
    if (kind == Kind::Chat) {
        parts << author << QStringLiteral("At ") + conversation << text;
    } else {
        parts << content.title.plainText().trimmed() << content.message.value_or(QString());
    }
    parts << time;
    if (!read) {
        parts << QStringLiteral("unread");
    }
    parts.removeAll(QString());
    return parts.join(QStringLiteral(", "));
}

}  // namespace tandrel
