#pragma once

#include <QCheckBox>

#include "platform/session/session_autostart.h"

namespace tandrel {

// "Start with the session": on, the program's autostart entry starts it hidden in the tray when
// the member's session begins; off, the entry is removed. It shows what is on disk, and a change
// that cannot be made is taken back with a notice saying why.
class SessionStartSwitch : public QCheckBox {
    Q_OBJECT
  public:
    explicit SessionStartSwitch(QWidget* parent = nullptr);
    // The same switch over any entry (tests give one of their own).
    SessionStartSwitch(SessionAutostart autostart, QWidget* parent);

    // The entry of this copy of the program: its own executable with "--hidden".
    static SessionAutostart programEntry();

  private:
    void apply(bool on);

    SessionAutostart autostart_;
};

}  // namespace tandrel
