#pragma once

#include <QImage>
#include <QList>
#include <QObject>

#include <memory>
#include <vector>

#include "platform/capture/frozen_screen.h"

namespace tandrel {

class RegionScreenWindow;

// The frozen region overlay: one full-screen window per monitor, each showing that monitor's
// frozen picture at its own scale. The member selects on one monitor; the accepted area is cut
// from the frozen picture (what the member saw), not grabbed again. It knows nothing of how
// the pictures were taken, so every capture layer can use it.
class RegionOverlay : public QObject {
    Q_OBJECT

  public:
    explicit RegionOverlay(QList<FrozenScreen> screens, QObject* parent = nullptr);
    ~RegionOverlay() override;

    // Shows every monitor's window; the one under the pointer takes the keyboard. `finished`
    // always comes after this returns, also when there is no monitor to show (a cancel).
    void open();
    // The monitors' windows, in the order of the screens given.
    QList<RegionScreenWindow*> windows() const;

  public slots:
    void cancel();

  signals:
    // Once: the accepted part of the frozen picture, or a null image when cancelled (Esc,
    // right click, a monitor unplugged).
    void finished(const QImage& shot);
    // Just before `finished` when an area was accepted: where it lies in the pictures of the
    // snapshot the screens were cut from (root-window pixels on X11).
    void areaChosen(const QRect& area);

  private:
    void onWindowFinished(int index, const QRect& area);
    void onKey(int key, Qt::KeyboardModifiers modifiers);

    QList<FrozenScreen> screens_;
    std::vector<std::unique_ptr<RegionScreenWindow>> windows_;
    int active_ = 0;  // the monitor whose selection the keys move
    bool done_ = false;
};

}  // namespace tandrel
