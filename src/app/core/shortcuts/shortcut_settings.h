#pragma once

#include <QKeySequence>
#include <QList>
#include <QString>

#include <utility>

#include "app/core/model/instant_request.h"

namespace tandrel {

class StorageBox;

// The global shortcuts the member chose, kept in the box under "shortcuts" as
// {"captureRegion": "Print", ...}; an empty text turns one off, a missing one has its default.
class ShortcutSettings {
  public:
    struct Action {
        QString name;          // key in the box
        QString label;         // "Capture region"
        QKeySequence defaults;
        InstantRequest request;
        QString command;       // the command line's words, "capture region"
    };

    static constexpr const char* kBoxKey = "shortcuts";

    static const QList<Action>& actions();
    static const Action* action(const QString& name);

    explicit ShortcutSettings(StorageBox& box);

    QKeySequence keys(const QString& name) const;
    // An empty sequence turns the shortcut off.
    void setKeys(const QString& name, const QKeySequence& keys);
    void reset(const QString& name);
    // Every action's keys, in the order of actions().
    QList<std::pair<QString, QKeySequence>> all() const;

  private:
    StorageBox& box_;
};

}  // namespace tandrel
