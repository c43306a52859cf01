#pragma once

#include <QImage>
#include <QTimer>
#include <QWidget>

namespace tandrel {

// An image drawn as large as the widget allows while keeping its proportions, centred; a
// message in its place when there is no image. Only a copy at the drawn size is kept: a
// full-screen capture is several times larger than the window showing it, so the full image is
// let go after the first drawing and read again from its file when the widget changes size.
class FittedImage : public QWidget {
    Q_OBJECT
  public:
    explicit FittedImage(QWidget* parent = nullptr);

    // `image` was read from the file at `sourcePath`; a null image shows `missingText`.
    void setImage(QImage image, const QString& sourcePath, const QString& missingText = {});
    bool hasImage() const { return sourceSize_.isValid(); }
    QSize sourceSize() const { return sourceSize_; }
    const QString& missingText() const { return missingText_; }
    // Where the image is drawn, in widget pixels.
    QRect imageArea() const;
    // What is drawn, at device pixels; null before the first drawing.
    const QImage& shownImage() const { return shown_; }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    QSize drawnSize() const;
    void rescaleFromSource();

    QImage source_;  // held until the first drawing
    QString sourcePath_;
    QSize sourceSize_;
    QImage shown_;
    QString missingText_;
    // A live resize draws from the kept copy; the sharp one follows once the size settles.
    QTimer settle_;
};

}  // namespace tandrel
