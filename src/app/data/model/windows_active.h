#pragma once

#include <QList>
#include <QString>

#include "platform/json.h"

namespace tandrel {

// A window the screen recorder can record, as its window list gives it.
struct WindowsActive {
    qint64 windowID = 0;  // 0: no window
    QString title;
    QString appName;

    // Throws std::invalid_argument for a record of the wrong shape.
    static WindowsActive fromJson(const Json& json);
    Json toJson() const;
    // The recorder's window list text: a JSON array of records. Throws std::invalid_argument
    // when the text is not one.
    static QList<WindowsActive> listFromJson(const QString& text);

    bool operator==(const WindowsActive&) const = default;
};

}  // namespace tandrel
