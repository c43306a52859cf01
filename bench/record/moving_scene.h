#pragma once

#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>

namespace tandrel::bench {

// Something moving on the screen while it is recorded: a window with a ball bouncing over
// scrolling stripes, redrawn 30 times a second.
class MovingScene : public QWidget {
  public:
    explicit MovingScene(const QRect& geometry);

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    QTimer timer_;
    QElapsedTimer clock_;
};

}  // namespace tandrel::bench
