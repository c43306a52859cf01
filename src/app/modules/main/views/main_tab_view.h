#pragma once

#include <memory>

#include "app/core/base/base_view.h"
#include "platform/json.h"

class QStackedWidget;

namespace tandrel {

class CaptureController;
class RecorderController;
class NotifController;
class FileTabStrip;

// The three file tabs under the header. Also receives the messages of the preview windows and
// turns "onUpload" into an upload on the tab the message names.
class MainTabView : public BaseView {
    Q_OBJECT
  public:
    explicit MainTabView(QWidget* parent = nullptr);

    // Every message sent to the main window; the method name is not looked at.
    void _handleMethodCallback(const QString& method, const Json& arguments);

    FileTabStrip* tabStrip() const { return tabStrip_; }
    QStackedWidget* bodies() const { return bodies_; }

  private:
    void showTab(int index);

    std::shared_ptr<CaptureController> capture_;
    std::shared_ptr<RecorderController> recorder_;
    std::shared_ptr<NotifController> notif_;
    FileTabStrip* tabStrip_;
    QStackedWidget* bodies_;
};

}  // namespace tandrel
