#pragma once

#include <functional>

class QAbstractButton;

namespace tandrel {

// Makes a checkable control act on its checked state, not on the click: a click, Space and the
// accessible toggle all change the state, and the state drives what the control does.
class CheckedAction {
  public:
    // `isOn` tells whether what the control stands for is in effect; `flip` changes that. A state
    // that already agrees (set by a redraw) does nothing; afterwards the control shows the
    // outcome, so a refused change springs back.
    static void bind(QAbstractButton* button, std::function<bool()> isOn,
                     std::function<void()> flip);
};

}  // namespace tandrel
