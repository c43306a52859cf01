#pragma once

#include <QImage>
#include <QWidget>

namespace tandrel {

// An image drawn as large as the widget allows while keeping its proportions, centred; a
// message in its place when there is no image.
class FittedImage : public QWidget {
    Q_OBJECT
  public:
    explicit FittedImage(QWidget* parent = nullptr);

    void setImage(QImage image, const QString& missingText = {});
    const QImage& image() const { return image_; }
    const QString& missingText() const { return missingText_; }
    // Where the image is drawn, in widget pixels.
    QRect imageArea() const;

  protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    QImage image_;
    QImage scaled_;
    QString missingText_;
};

}  // namespace tandrel
