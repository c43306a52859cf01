#pragma once

#include <QTimer>
#include <QWidget>

namespace tandrel::test {

// A plain top-level window with a block sliding across it, so every grabbed frame differs.
class MovingWindow : public QWidget {
    Q_OBJECT

  public:
    explicit MovingWindow(const QRect& geometry);

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    QTimer timer_;
    int step_ = 0;
};

}  // namespace tandrel::test
