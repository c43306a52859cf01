#pragma once

#include <QPoint>
#include <QString>

namespace tandrel {

// Scrolls whatever is under the pointer with synthetic wheel clicks (XTest buttons 4 and 5)
// on a connection of its own. Each click is a press and its release, so no button is left
// held; the pointer goes back where the member had it when this is destroyed.
class WheelScroller {
  public:
    WheelScroller();
    ~WheelScroller();
    WheelScroller(const WheelScroller&) = delete;
    WheelScroller& operator=(const WheelScroller&) = delete;

    // Why this desktop does not let the program scroll other windows, fit to show; empty
    // when it does (an X11 session whose server has XTest).
    static QString unavailableReason();

    bool isOpen() const { return display_ != nullptr; }
    void moveTo(const QPoint& rootPixel);
    void scrollDown(int clicks);
    // Whether the member holds a mouse button (left, middle or right) now.
    bool memberClicks() const;

  private:
    void* display_ = nullptr;  // Display*, kept out of the header (Xlib's macros)
    QPoint home_;
    bool moved_ = false;
};

}  // namespace tandrel
