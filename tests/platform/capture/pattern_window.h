#pragma once

#include <QColor>
#include <QWidget>

namespace tandrel::test {

// A plain window of four solid quarters whose pixels a test can predict.
class PatternWindow : public QWidget {
    Q_OBJECT

  public:
    static const QColor kTopLeft;
    static const QColor kTopRight;
    static const QColor kBottomLeft;
    static const QColor kBottomRight;

    explicit PatternWindow(const QRect& geometry);

  protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace tandrel::test
