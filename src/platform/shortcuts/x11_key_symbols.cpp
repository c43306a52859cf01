/*
 * Translates Qt key codes and modifiers into the X keysyms and modifier mask used for grabbing.
 * Function keys are tried first, then the table, then letters, then the Latin-1 range, where both
 * numberings agree; anything else gives 0. Letters must come before that range, which would
 * otherwise return the capital.
 */
#include "platform/shortcuts/x11_key_symbols.h"

#include <xcb/xcb.h>

#include <utility>

namespace tandrel {

namespace {

// Keys outside Latin-1 whose keysym differs from Qt's code.
constexpr std::pair<int, quint32> kSpecial[] = {
    {Qt::Key_Print, 0xff61},     {Qt::Key_SysReq, 0xff15},   {Qt::Key_Pause, 0xff13},
    {Qt::Key_ScrollLock, 0xff14}, {Qt::Key_Escape, 0xff1b},  {Qt::Key_Tab, 0xff09},
    {Qt::Key_Backspace, 0xff08}, {Qt::Key_Return, 0xff0d},   {Qt::Key_Enter, 0xff8d},
    {Qt::Key_Insert, 0xff63},    {Qt::Key_Delete, 0xffff},   {Qt::Key_Home, 0xff50},
    {Qt::Key_End, 0xff57},       {Qt::Key_Left, 0xff51},     {Qt::Key_Up, 0xff52},
    {Qt::Key_Right, 0xff53},     {Qt::Key_Down, 0xff54},     {Qt::Key_PageUp, 0xff55},
    {Qt::Key_PageDown, 0xff56},  {Qt::Key_Menu, 0xff67},
};

}  // namespace

quint32 X11KeySymbols::keysymFor(int qtKey) {
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F35) {
        // Function keys are consecutive in both numberings: F5 gives 0xffbe + 4 = 0xffc2.
        return 0xffbe + quint32(qtKey - Qt::Key_F1);
    }
    for (const auto& [key, keysym] : kSpecial) {
        if (key == qtKey) {
            return keysym;
        }
    }
    // Letters: Qt names the capital; the keyboard's first level is the small one.
    if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) {
        return quint32(qtKey - Qt::Key_A + 'a');
    }
    if (qtKey >= Qt::Key_Space && qtKey <= Qt::Key_ydiaeresis) {
        return quint32(qtKey);
    }
    return 0;
}

// These four bits are the ones kShortcutModifiers keeps in the event filter. A bit added only here
// would be masked off there, and the shortcut would not match.
quint16 X11KeySymbols::modifiersFor(Qt::KeyboardModifiers modifiers) {
    quint16 mask = 0;
    if (modifiers & Qt::ShiftModifier) mask |= XCB_MOD_MASK_SHIFT;
    if (modifiers & Qt::ControlModifier) mask |= XCB_MOD_MASK_CONTROL;
    if (modifiers & Qt::AltModifier) mask |= XCB_MOD_MASK_1;
    if (modifiers & Qt::MetaModifier) mask |= XCB_MOD_MASK_4;
    return mask;
}

}  // namespace tandrel
