#pragma once

#include <QImage>
#include <QWidget>

namespace tandrel::test {

// A picture whose every pixel a test can predict: red and green count the column and row,
// blue tells which 256-pixel tile the pixel lies in.
QImage knownPicture(const QSize& size);

// A full-screen window showing knownPicture at the screen's size, opaque.
class KnownPictureWindow : public QWidget {
  public:
    KnownPictureWindow();
    QImage picture() const { return picture_; }

  protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    QImage picture_;
};

// The first pixel where the two differ, written out; empty when equal.
QString firstDifference(const QImage& actual, const QImage& expected);

}  // namespace tandrel::test
