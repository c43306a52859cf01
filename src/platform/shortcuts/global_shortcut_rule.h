#pragma once

#include <QKeyCombination>
#include <QString>

namespace tandrel {

// Which key combinations may be taken from every program. A global shortcut is grabbed on the
// whole desktop, so a key that types (a letter, Space, Shift+A) would stop working everywhere
// else: it needs Ctrl, Alt or Super. Keys no program types with stand alone: Print, Pause,
// Scroll Lock and the function keys.
class GlobalShortcutRule {
  public:
    static bool standsAlone(Qt::Key key);
    static bool allows(QKeyCombination chord);
    // Why `chord` is refused, for the member; empty when it is allowed.
    static QString refusal(QKeyCombination chord);
};

}  // namespace tandrel
