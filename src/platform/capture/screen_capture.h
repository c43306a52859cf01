#pragma once

#include <qcoro/qcorotask.h>
#include <QImage>
#include <QObject>
#include <QPointer>
#include <QString>

#include <memory>

#include "platform/capture/capture_mode.h"
#include "platform/capture/screen_snapshot.h"

namespace tandrel {

class CaptureLayer;

// The screen capture facility: screenshots of the whole desktop, of a window the member clicks
// or of an area the member frames on the frozen screens, in the screens' physical pixels. The
// windowing system's part (reading the screens) is a CaptureLayer; picking, cutting and the PNG
// are the same for every layer. One capture at a time.
class ScreenCapture : public QObject {
    Q_OBJECT

  public:
    // With the layer of the running windowing system.
    explicit ScreenCapture(QObject* parent = nullptr);
    ScreenCapture(std::shared_ptr<CaptureLayer> layer, QObject* parent = nullptr);
    // Cancels a capture whose overlay is still open.
    ~ScreenCapture() override;

    bool isAccessAllowed() const;
    void requestAccess();
    // Whether a capture is running (an overlay may be open).
    bool isBusy() const { return busy_; }

    // Takes one screenshot: the picture, or a null image when the member cancelled or on a
    // failure (then with errorString()).
    QCoro::Task<QImage> take(CaptureMode mode);
    // Takes one screenshot into a PNG at the path, creating its folder. Finishes when the
    // member has captured (true) or cancelled with Esc (false), or on a failure (false, with
    // errorString()). Nothing is written unless the answer is true.
    QCoro::Task<bool> capture(QString path, CaptureMode mode);

    // An area the member frames on the frozen screens (the region overlay: its handles, keys,
    // size readout and window snapping), in the screens' physical pixels (root-window pixels
    // on X11), for something other than a screenshot; a null rect when cancelled or failed
    // (then with errorString()). Counts as a capture: one at a time.
    QCoro::Task<QRect> chooseArea();

    // Why the last capture failed; empty after a success or a cancel.
    QString errorString() const { return error_; }
    // What the member should know of the last capture that was taken (a scrolling capture
    // cut short); usually empty.
    QString note() const { return note_; }

    // The tallest scrolling capture, in pixels.
    void setScrollLimit(int pixels) { scrollLimit_ = pixels; }
    int scrollLimit() const { return scrollLimit_; }
    static constexpr int kDefaultScrollLimit = 20000;
    // Why scrolling capture cannot work on this desktop, fit to show; empty when it can.
    static QString scrollUnavailableReason();

  private:
    // The desktop frozen for an overlay; a null image when cancelled or failed (errorString()).
    QCoro::Task<ScreenSnapshot> freeze(bool withWindows);
    QCoro::Task<QImage> pick(CaptureMode mode);
    // An area framed (or a window clicked) on the frozen screens, in root-window pixels; a
    // null rect when cancelled or failed.
    QCoro::Task<QRect> pickArea();
    QCoro::Task<bool> captureScrolling(QString path);
    // The kinds the layer takes by itself: into the file, or read back from a temporary one.
    QCoro::Task<bool> shootFile(CaptureMode mode, QString path);
    QCoro::Task<QImage> shootImage(CaptureMode mode);

    std::shared_ptr<CaptureLayer> layer_;
    QPointer<QObject> picker_;
    bool busy_ = false;
    QString error_;
    QString note_;
    int scrollLimit_ = kDefaultScrollLimit;
};

}  // namespace tandrel
