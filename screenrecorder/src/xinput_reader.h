#pragma once

#include <QByteArray>
#include <QRect>
#include <QString>

#include <mutex>
#include <thread>
#include <vector>

#include "input_event.h"

struct _XDisplay;
struct xcb_connection_t;

namespace tandrel {

// Reads the member's mouse presses and keys through XInput 2 raw events on the root window:
// no grab, so nothing is delayed or taken from other programs. A thread of its own stamps each
// with the monotonic clock as it comes in.
class XInputReader {
  public:
    // display: empty means $DISPLAY. Positions are given relative to the window, or to the
    // area's corner. Throws RecorderError when the server has no XInput 2.
    XInputReader(const QString& display, quint32 windowId, const QRect& region, InputShown shown);
    ~XInputReader();

    XInputReader(const XInputReader&) = delete;
    XInputReader& operator=(const XInputReader&) = delete;

    // What came in since the last call, oldest first. Any thread.
    std::vector<InputEvent> take();

    // The caption of a key pressed with the modifiers held; empty when it is not shown (plain
    // keys, modifiers alone).
    static QString shortcutText(unsigned long keysym, bool ctrl, bool alt, bool shift,
                                bool super);
    // The characters a key types, empty for keys that type none.
    static QString typedText(unsigned long keysym);

  private:
    void run();
    void handle(int type, const void* rawEvent);
    QPoint pointer() const;
    void push(InputEvent event);

    _XDisplay* display_ = nullptr;
    // Asks where a recorded window is: its errors (a window closed meanwhile) come back with
    // the reply, where Xlib's would end the program.
    xcb_connection_t* windowQueries_ = nullptr;
    quint32 windowId_;
    QPoint origin_;
    InputShown shown_;
    int opcode_ = 0;
    int wake_[2] = {-1, -1};
    unsigned buttonsHeld_ = 0;
    unsigned modifiersHeld_ = 0;
    int64_t lastDragUs_ = 0;
    std::mutex mutex_;
    std::vector<InputEvent> events_;
    std::thread thread_;
};

}  // namespace tandrel
