#pragma once

#include <memory>

#include <QCoro/QCoroTask>
#include <QList>

#include "app/modules/main/controllers/action_answer.h"
#include "app/modules/main/controllers/upload_tab_controller.h"
#include "platform/capture/capture_mode.h"

namespace tandrel {

class ScreenCapture;

// The "Screenshoot" tab: the chosen capture type and the tab's upload list, kept under
// "CAPTURE". Screenshots are taken here only, whoever asks: the tab, the tray, a shortcut or
// the bus.
class CaptureController : public UploadTabController {
    Q_OBJECT
    Q_PROPERTY(QString captureType READ getCaptureType WRITE setCaptureType NOTIFY captureTypeChanged)
    Q_PROPERTY(int captureDelay READ getCaptureDelay WRITE setCaptureDelay NOTIFY captureDelayChanged)
    Q_PROPERTY(int countdown READ countdown NOTIFY countdownChanged)
  public:
    // One screenshot as asked for: after the delay, into a new file, then to the clipboard
    // (copy), to the upload list (upload), or else into a preview window.
    struct Order {
        CaptureMode mode = CaptureMode::Screen;
        int delayMs = 0;
        bool copy = false;
        bool upload = false;
    };

    explicit CaptureController(QObject* parent = nullptr);

    // Takes one screenshot; answers at once whether it is under way, or why not (another one
    // is). A failed screenshot is told as a notice; a cancelled one leaves nothing.
    ActionAnswer takeScreenshot(const Order& order);
    // A screenshot is under way (counting down, picking or writing).
    bool isCapturing() const { return capturing_; }

    // "" until a type is chosen.
    QString getCaptureType() const { return captureType_; }
    void setCaptureType(const QString& type);
    bool isAccessAllowed() const;
    ScreenCapture& screenCapture() const { return *capture_; }

    // The seconds to wait before a screenshot: one of delays(), 0 at first; not stored.
    static const QList<int>& delays();
    int getCaptureDelay() const { return captureDelay_; }
    // Other values than those of delays() are ignored.
    void setCaptureDelay(int seconds);
    // Seconds left before the screenshot; 0 when no countdown runs.
    int countdown() const { return countdown_; }
    // Counts the delay down a second at a time; true when it ran out, false when it was
    // cancelled (or a newer countdown took its place).
    QCoro::Task<bool> countDown() { return countDown(captureDelay_ * 1000); }
    // The same for any delay (the command line's --delay): a part of a second is waited first.
    QCoro::Task<bool> countDown(int delayMs);
    // Stops a running countdown: its screenshot is not taken.
    void cancelCountdown();

  signals:
    void captureTypeChanged(const QString& type);
    void captureDelayChanged(int seconds);
    void countdownChanged(int secondsLeft);
    // A screenshot was written at the path.
    void captured(const QString& path);
    // A preview window was asked for the screenshot at the path.
    void previewOpened(qint64 windowId, const QString& path);

  private:
    void setCountdown(int secondsLeft);
    QCoro::Task<> runScreenshot(Order order);

    // The program's one capture facility, shared with the instant capture.
    std::shared_ptr<ScreenCapture> capture_;
    QString captureType_;
    int captureDelay_ = 0;
    int countdown_ = 0;
    quint64 countdownRun_ = 0;
    bool capturing_ = false;
};

}  // namespace tandrel
