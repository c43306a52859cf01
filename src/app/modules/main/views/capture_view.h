#pragma once

#include <QCoro/QCoroTask>
#include <memory>

#include "app/modules/main/views/file_tab_view.h"
#include "platform/capture/capture_mode.h"

class QComboBox;
class QLabel;
class QPushButton;
class QShortcut;

namespace tandrel {

class CaptureButton;
class CaptureController;

// The "Screenshoot" tab: the capture type picker, the delay and "Start Screenshoot" above the
// tab's files. Each screenshot goes to a new file and opens in a preview window of its own; a
// delay counts down first, and Esc, "Cancel" or the tray stops it before anything is written.
class CaptureView : public FileTabView {
    Q_OBJECT
  public:
    explicit CaptureView(QWidget* parent = nullptr);

    // Window for "Window", region for "Custom Size", the whole screen for anything else.
    static CaptureMode modeFor(const QString& type);

    CaptureButton* typePicker() const { return picker_; }
    QPushButton* startButton() const { return start_; }
    QComboBox* delayPicker() const { return delay_; }
    QPushButton* cancelButton() const { return cancel_; }
    QString countdownText() const;
    // A screenshot is under way (counting down or capturing).
    bool isCapturing() const;

    // Asks for one screenshot of the type, which opens in a preview; while another one is
    // under way the member is told why not.
    QCoro::Task<> _handleClickCapture(QString type);

  signals:
    // A preview window was asked for the screenshot at the path.
    void previewOpened(qint64 windowId, const QString& path);

  private:
    QWidget* buildDelayRow(QWidget* area);
    void showCountdown(int secondsLeft);

    std::shared_ptr<CaptureController> controller_;
    CaptureButton* picker_;
    QPushButton* start_;
    QComboBox* delay_ = nullptr;
    QWidget* countdownRow_ = nullptr;
    QLabel* countdown_ = nullptr;
    QPushButton* cancel_ = nullptr;
    QShortcut* escape_ = nullptr;
};

}  // namespace tandrel
