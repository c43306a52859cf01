#pragma once

#include <QRect>
#include <QWidget>

class QLabel;

namespace tandrel {

// The small window shown while an area is scrolled: how tall the picture is so far and how
// to stop. It holds the keyboard (Esc stops) until released; it never covers the area.
class ScrollNotice : public QWidget {
    Q_OBJECT

  public:
    ScrollNotice();

    // Shows itself beside the area (root pixels) on the area's monitor and takes the
    // keyboard. Answers the part of the area left clear of it (all of it unless the area
    // fills the monitor's height).
    QRect open(const QRect& area);
    void setHeight(int pixels);
    // Gives the keyboard back and hides.
    void dismiss();

    static QString text(int pixels);

  signals:
    void stopRequested();

  protected:
    void keyPressEvent(QKeyEvent* event) override;

  private:
    QLabel* label_;
};

}  // namespace tandrel
