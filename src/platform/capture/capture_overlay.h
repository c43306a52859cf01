#pragma once

#include <QImage>
#include <QRect>
#include <QWidget>

namespace tandrel {

// A borderless window over the whole desktop showing it frozen, on which the member points out
// what to capture. Esc cancels. Subclasses decide what a click or a drag chooses.
class CaptureOverlay : public QWidget {
    Q_OBJECT

  public:
    // image: the desktop in physical pixels; desktop: where it lies, in Qt's logical pixels.
    CaptureOverlay(const QImage& image, const QRect& desktop);
    ~CaptureOverlay() override;

    // The colour of outlines and labels (the application's primary colour).
    static const QColor kAccent;

    // Shows the overlay in front of everything and takes the keyboard and, unless told not to,
    // the mouse (several monitors: their windows share the pointer, so none takes it).
    void open(bool takeKeyboard = true, bool takePointer = true);

  public slots:
    void cancel();

  signals:
    // Once: the chosen area in the image's pixels, or a null rect when cancelled.
    void finished(const QRect& area);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    // Closed or taken off the screen by someone else (the window manager, the compositor): a
    // cancel, so that whoever waits for `finished` is not left waiting.
    void hideEvent(QHideEvent* event) override;

    // Draws over the frozen desktop: the dimming and the outline of what would be taken.
    virtual void decorate(QPainter& painter) = 0;

    void choose(const QRect& area);
    const QImage& image() const { return image_; }
    qreal scale() const { return scale_; }
    QPoint toImage(const QPointF& point) const;
    QRectF toLogical(const QRect& area) const;
    // The dimming over everything but the given area (in the image's pixels).
    void dimAround(QPainter& painter, const QRect& area) const;
    // Repaints where an outline around the given area is drawn.
    void updateAround(const QRect& area);

  private:
    void takeInput(int attemptsLeft, bool takePointer);

    QImage image_;
    qreal scale_;
    bool done_ = false;
};

}  // namespace tandrel
