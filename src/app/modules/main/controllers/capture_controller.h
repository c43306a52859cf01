#pragma once

#include <memory>

#include "app/modules/main/controllers/upload_tab_controller.h"

namespace tandrel {

class ScreenCapture;

// The "Screenshoot" tab: the chosen capture type and the tab's upload list, kept under
// "CAPTURE".
class CaptureController : public UploadTabController {
    Q_OBJECT
    Q_PROPERTY(QString captureType READ getCaptureType WRITE setCaptureType NOTIFY captureTypeChanged)
  public:
    explicit CaptureController(QObject* parent = nullptr);

    // "" until a type is chosen.
    QString getCaptureType() const { return captureType_; }
    void setCaptureType(const QString& type);
    bool isAccessAllowed() const;
    ScreenCapture& screenCapture() const { return *capture_; }

  signals:
    void captureTypeChanged(const QString& type);

  private:
    // The program's one capture facility, shared with the instant capture.
    std::shared_ptr<ScreenCapture> capture_;
    QString captureType_;
};

}  // namespace tandrel
