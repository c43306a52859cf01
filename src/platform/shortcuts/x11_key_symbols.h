#pragma once

#include <QtGlobal>

namespace tandrel {

// Qt's key codes as X keysyms, for the keys a global shortcut may end in.
class X11KeySymbols {
  public:
    // 0 when the key has no keysym here.
    static quint32 keysymFor(int qtKey);
    // The X modifier mask of Qt's Shift, Ctrl, Alt and Meta.
    static quint16 modifiersFor(Qt::KeyboardModifiers modifiers);
};

}  // namespace tandrel
