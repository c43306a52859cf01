#pragma once

namespace tandrel {

// What became of one global shortcut.
enum class ShortcutState {
    Active,         // grabbed: pressing it anywhere reaches the program
    Off,            // the member turned it off (no key sequence)
    HeldByAnother,  // another program holds that key combination
    UnknownKey,     // no key of the keyboard gives it
    NeedsModifier,  // a typing key without Ctrl, Alt or Super: never taken from every program
    Unavailable,    // the windowing system lets no program grab keys (Wayland)
};

}  // namespace tandrel
