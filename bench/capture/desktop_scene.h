#pragma once

#include <QWidget>

namespace tandrel::bench {

// A full-screen stand-in for a working desktop: a gradient wallpaper, overlapping document
// windows full of text and a photo-like patch, the same on every run.
class DesktopScene : public QWidget {
  public:
    DesktopScene();

  protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace tandrel::bench
