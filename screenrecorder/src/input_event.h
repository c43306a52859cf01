#pragma once

#include <QPoint>
#include <QString>

#include <cstdint>

namespace tandrel {

// A press of the member's mouse or keyboard, as drawn into the recorded frames.
struct InputEvent {
    enum class Kind { Press, Drag, Release, Shortcut, Typing };
    Kind kind = Kind::Press;
    int button = 0;        // 1 left, 2 middle, 3 right (presses and releases)
    QPoint position;       // the pointer, in the recorded picture's pixels
    QString text;          // Shortcut: "Ctrl + Shift + S"; Typing: the characters
    int64_t timeUs = 0;    // monotonic when read, the recording's clock once in the overlay
};

// What the member asked to have drawn.
struct InputShown {
    bool clicks = false;
    bool keys = false;
    bool typing = false;  // only with keys
    bool any() const { return clicks || keys; }
};

}  // namespace tandrel
