#pragma once

#include <QCoro/QCoroTask>
#include <memory>

#include "app/modules/main/views/file_tab_view.h"
#include "platform/capture/capture_mode.h"

class QPushButton;

namespace tandrel {

class CaptureButton;
class CaptureController;

// The "Screenshoot" tab: the capture type picker and "Start Screenshoot" above the tab's files.
// Each screenshot goes to a new file and opens in a preview window of its own.
class CaptureView : public FileTabView {
    Q_OBJECT
  public:
    explicit CaptureView(QWidget* parent = nullptr);

    // Window for "Window", region for "Custom Size", the whole screen for anything else.
    static CaptureMode modeFor(const QString& type);

    CaptureButton* typePicker() const { return picker_; }
    QPushButton* startButton() const { return start_; }

    // Takes one screenshot of the type and opens its preview; nothing while another runs.
    QCoro::Task<> _handleClickCapture(QString type);

  signals:
    // A preview window was asked for the screenshot at the path.
    void previewOpened(qint64 windowId, const QString& path);

  private:
    std::shared_ptr<CaptureController> controller_;
    CaptureButton* picker_;
    QPushButton* start_;
    bool capturing_ = false;
};

}  // namespace tandrel
