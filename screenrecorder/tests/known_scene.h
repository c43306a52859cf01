#pragma once

#include <QColor>
#include <QWidget>

namespace tandrel::test {

// A still window of flat coloured blocks, each `kBlock` pixels square, whose colour follows
// from its place: a recording of it can be checked block by block against the screen.
class KnownScene : public QWidget {
    Q_OBJECT

  public:
    static constexpr int kBlock = 40;

    explicit KnownScene(const QRect& geometry);
    static QColor colorAt(int column, int row);

  protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace tandrel::test
