#pragma once

#include <memory>

#include <QCoro/QCoroTask>
#include <QList>

#include "app/modules/main/controllers/upload_tab_controller.h"

namespace tandrel {

class ScreenCapture;

// The "Screenshoot" tab: the chosen capture type and the tab's upload list, kept under
// "CAPTURE".
class CaptureController : public UploadTabController {
    Q_OBJECT
    Q_PROPERTY(QString captureType READ getCaptureType WRITE setCaptureType NOTIFY captureTypeChanged)
    Q_PROPERTY(int captureDelay READ getCaptureDelay WRITE setCaptureDelay NOTIFY captureDelayChanged)
    Q_PROPERTY(int countdown READ countdown NOTIFY countdownChanged)
  public:
    explicit CaptureController(QObject* parent = nullptr);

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

  private:
    void setCountdown(int secondsLeft);

    // The program's one capture facility, shared with the instant capture.
    std::shared_ptr<ScreenCapture> capture_;
    QString captureType_;
    int captureDelay_ = 0;
    int countdown_ = 0;
    quint64 countdownRun_ = 0;
};

}  // namespace tandrel
