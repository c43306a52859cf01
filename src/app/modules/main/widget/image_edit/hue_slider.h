#pragma once

#include <QColor>
#include <QWidget>

namespace tandrel {

// Picks a hue from 0 to 359.99 on a rainbow track; the thumb shows the current colour. Colours
// made from a hue are fully opaque, saturated and bright. Tab reaches it and the arrow, page,
// Home and End keys move it; assistive tools see a slider with that value.
class HueSlider : public QWidget {
    Q_OBJECT
  public:
    static constexpr double kMaxHue = 359.99;

    explicit HueSlider(QWidget* parent = nullptr);

    static QColor colorAt(double hue);
    static double hueOf(const QColor& color);

    double value() const { return hue_; }
    // Moves the thumb to `hue` (held to the range) and announces the change.
    void setHue(double hue);
    // Shows `color` (its hue places the thumb) without announcing a change.
    void setColor(const QColor& color);
    QColor color() const { return color_; }

    QSize sizeHint() const override { return {240, 28}; }
    QSize minimumSizeHint() const override { return {80, 28}; }

  signals:
    void valueChanged(double hue);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

  private:
    QRectF track() const;
    void pick(double x);

    double hue_ = 0;
    QColor color_ = colorAt(0);
};

}  // namespace tandrel
