#pragma once

#include <QByteArray>
#include <QList>
#include <QRect>

#include <memory>

typedef struct _XDisplay Display;

namespace tandrel {

// Tells whether a recorded area is still on the monitors it was on when the recording began:
// a monitor unplugged or rearranged takes the area away. Without RandR monitors nothing can
// be watched, and the area counts as shown.
class RegionWatch {
  public:
    // Throws RecorderError when the display cannot be opened.
    RegionWatch(const QByteArray& display, const QRect& region);
    ~RegionWatch();
    RegionWatch(const RegionWatch&) = delete;
    RegionWatch& operator=(const RegionWatch&) = delete;

    // Asks the server (one round trip).
    bool stillShown() const;

  private:
    QList<QRect> monitors() const;

    std::unique_ptr<Display, int (*)(Display*)> display_;
    QRect region_;
    // The monitors the area lay on at the start.
    QList<QRect> under_;
};

}  // namespace tandrel
