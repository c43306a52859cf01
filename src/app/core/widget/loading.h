#pragma once

#include <QWidget>

namespace tandrel {

// A spinning ring, primary colour, stroke 4.
class ProgressRing : public QWidget {
    Q_OBJECT
public:
    explicit ProgressRing(QWidget* parent = nullptr, QColor color = QColor::fromRgba(0xFF2D72CB),
                          double strokeWidth = 4);
    QSize sizeHint() const override { return {28, 28}; }

protected:
    void paintEvent(QPaintEvent*) override;
    void timerEvent(QTimerEvent*) override;
    void showEvent(QShowEvent*) override;
    void hideEvent(QHideEvent*) override;

private:
    QColor color_;
    double strokeWidth_;
    int angle_ = 0;
    int timerId_ = 0;
};

// The loading box: a 60 x 60 raised card with the ring, centred over the screen.
class Loading : public QWidget {
    Q_OBJECT
public:
    explicit Loading(QWidget* parent = nullptr);
};

}  // namespace tandrel
