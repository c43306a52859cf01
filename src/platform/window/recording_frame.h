#pragma once

#include <QRect>
#include <QWidget>

namespace tandrel {

// A thin frame around an area being recorded: drawn just outside the area's edges, so it is
// never in the recording, and click-through. Without a compositing manager the window is shaped
// to the frame itself (X Shape), so the desktop inside stays visible.
class RecordingFrame : public QWidget {
    Q_OBJECT

  public:
    static constexpr int kWidth = 3;

    explicit RecordingFrame(QWidget* parent = nullptr);

    // Frames `area` (device-independent pixels of the virtual desktop) and shows the frame.
    void frame(const QRect& area);
    QRect area() const { return area_; }

  protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;

  private:
    void applyShape();

    QRect area_;
};

}  // namespace tandrel
