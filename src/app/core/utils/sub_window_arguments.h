#pragma once

#include <QStringList>

#include "platform/json.h"

namespace tandrel {

// The start arguments of a sub-window: "multi_window", its id, and the launch arguments' JSON.
struct SubWindowArguments {
    qint64 windowId = 0;
    Json arguments = Json::object();
    // What was wrong with the start arguments, for the log; empty when they were sound.
    QString problem;

    static bool isSubWindow(const QStringList& args);
    // An empty or unreadable JSON text gives an empty object.
    static SubWindowArguments parse(const QStringList& args);
    // The text under `key` in launch arguments, or empty when it is missing or not a text.
    static QString text(const Json& launchArguments, const char* key);
    // A sub-window needs an id above 0 (0 is the main window).
    bool hasWindowId() const { return windowId > 0; }
};

}  // namespace tandrel
