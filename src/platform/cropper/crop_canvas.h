#pragma once

#include <QImage>
#include <QWidget>

#include "platform/cropper/crop_frame.h"

namespace tandrel {

// Draws the image fitted into the widget with the crop frame over it: the part left out is
// dimmed, the frame has eight handles. The mouse drags a handle or moves the frame; the arrow
// keys move it and, with Shift, resize it.
class CropCanvas : public QWidget {
    Q_OBJECT
  public:
    explicit CropCanvas(QImage image, QWidget* parent = nullptr);

    CropFrame& frame() { return frame_; }
    const QImage& image() const { return image_; }
    // Where the image is drawn, in widget pixels.
    QRectF imageArea() const;
    // The frame in widget pixels.
    QRectF frameArea() const;
    CropFrame::Handle handleAt(QPointF point) const;

  signals:
    void frameChanged();

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

  private:
    QPointF toImage(QPointF point) const;
    double scale() const;

    QImage image_;
    CropFrame frame_;
    CropFrame::Handle dragging_ = CropFrame::Handle::None;
    QPointF lastPoint_;
};

}  // namespace tandrel
