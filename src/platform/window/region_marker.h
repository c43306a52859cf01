#pragma once

#include <QObject>
#include <QPointer>
#include <QRect>

namespace tandrel {

class RecordingFrame;

// Marks an area of the screen being recorded with a thin frame just outside it, for callers
// that hold no widgets (the recorder's controller).
class RegionMarker : public QObject {
    Q_OBJECT

  public:
    explicit RegionMarker(QObject* parent = nullptr);
    ~RegionMarker() override;

    // `area` in the screens' physical pixels (root-window pixels on X11).
    void mark(const QRect& area);
    void clear();
    bool isShown() const;

  private:
    QPointer<RecordingFrame> frame_;
};

}  // namespace tandrel
