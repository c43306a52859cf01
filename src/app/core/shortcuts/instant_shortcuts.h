#pragma once

#include <QHash>
#include <QObject>

#include "app/core/model/instant_request.h"
#include "platform/shortcuts/shortcut_state.h"

namespace tandrel {

class StorageBox;
class X11GlobalShortcuts;

// The global shortcuts of the running program: grabs what the member chose (ShortcutSettings),
// keeps what became of each for the Settings screen, and turns a press into a request.
class InstantShortcuts : public QObject {
    Q_OBJECT

  public:
    explicit InstantShortcuts(StorageBox& box, QObject* parent = nullptr);
    ~InstantShortcuts() override;

    // False where no program may grab keys (Wayland): the desktop's own settings must then
    // call the command line.
    bool canGrab() const;
    ShortcutState state(const QString& name) const;
    QKeySequence keys(const QString& name) const;
    // What Settings says of a shortcut that does not work, or an empty text.
    QString problem(const QString& name) const;

    void setKeys(const QString& name, const QKeySequence& keys);
    void reset(const QString& name);
    // Grabs the stored shortcuts again (after the box changed).
    void apply();

  signals:
    void changed();
    void triggered(const InstantRequest& request);

  private:
    StorageBox& box_;
    X11GlobalShortcuts* grabber_;
    QHash<QString, ShortcutState> states_;
};

}  // namespace tandrel
