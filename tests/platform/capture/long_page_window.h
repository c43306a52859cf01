#pragma once

#include <QTimer>
#include <QWidget>

#include "long_page.h"

namespace tandrel::test {

// A frameless window showing a LongPage that scrolls with the wheel (a fixed number of
// pixels a click) and blinks its caret; it may change its content after some wheel clicks.
class LongPageWindow : public QWidget {
    Q_OBJECT

  public:
    static constexpr int kPixelsPerClick = 40;

    LongPageWindow(const QPoint& at, int width, int viewHeight, int contentHeight);

    const LongPage& page() const { return page_; }
    int offset() const { return offset_; }
    // From that many wheel clicks on, other content; 0 never.
    void changeAfterClicks(int clicks) { changeAfter_ = clicks; }

  protected:
    void paintEvent(QPaintEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

  private:
    LongPage page_;
    QTimer blink_;
    int offset_ = 0;
    int clicks_ = 0;
    int changeAfter_ = 0;
    bool caret_ = true;
};

}  // namespace tandrel::test
