#pragma once

#include <QWidget>

class QHBoxLayout;
class QToolButton;

namespace tandrel {

// The black bar on top of a preview window: its actions on the left, the window's icon and
// title in the middle.
class PreviewBar : public QWidget {
    Q_OBJECT
  public:
    static constexpr int kHeight = 60;

    PreviewBar(const QString& title, QWidget* parent = nullptr);

    // A white text-and-icon button after the ones added before; named by its text.
    QToolButton* addAction(const QString& text, const QString& icon);

  private:
    QHBoxLayout* actions_;
};

}  // namespace tandrel
