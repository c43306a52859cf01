#pragma once

#include <QList>
#include <QString>

namespace tandrel {

// A window that can be recorded, as the window list reports it.
struct RecordableWindow {
    quint32 windowID = 0;
    QString title;
    QString appName;
};

// The JSON text of an array of {"windowID", "title", "appName"} objects.
QString windowListToJson(const QList<RecordableWindow>& windows);

}  // namespace tandrel
