#pragma once

#include <qcoro/qcorotask.h>
#include <QObject>
#include <QPointer>
#include <QString>

#include "platform/capture/capture_mode.h"

namespace tandrel {

class CaptureOverlay;

// The screen capture facility: screenshots of the whole desktop, of a window the member clicks
// or of an area the member drags out, written as PNG files in the screen's physical pixels.
class ScreenCapture : public QObject {
    Q_OBJECT

  public:
    explicit ScreenCapture(QObject* parent = nullptr);
    // Cancels a capture whose overlay is still open.
    ~ScreenCapture() override;

    // X11 lets every client read the screen.
    bool isAccessAllowed() const;
    // Where the system guards screen capture it asks the member; X11 has nothing to ask.
    void requestAccess();

    // Takes one screenshot into a PNG at the path, creating its folder. Finishes when the
    // member has captured (true) or cancelled with Esc (false), or on a failure (false, with
    // errorString()). Nothing is written unless the answer is true. One capture at a time.
    QCoro::Task<bool> capture(QString path, CaptureMode mode);

    // Why the last capture failed; empty after a success or a cancel.
    QString errorString() const { return error_; }

  private:
    bool fail(const QString& reason);

    QPointer<CaptureOverlay> overlay_;
    bool busy_ = false;
    QString error_;
};

}  // namespace tandrel
