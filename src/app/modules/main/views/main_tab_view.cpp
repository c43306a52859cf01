/*
 * Shows the three file pages under a tab strip and takes the messages other windows send to the
 * main one. NotifController holds the selected tab: a tap only sets it there, and its change
 * signal brings showTab() to move strip and pages together. A message is either a copy hand-over
 * or an "onUpload", which is checked and then passed as a file to the capture or the recorder
 * controller.
 */
#include "app/modules/main/views/main_tab_view.h"

#include <QFileInfo>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "app/core/helper/copy_handover.h"
#include "app/data/data_layer.h"
#include "app/data/model/tabs.h"
#include "app/modules/main/controllers/capture_controller.h"
#include "app/modules/main/controllers/main_controller.h"
#include "app/modules/main/controllers/recorder_controller.h"
#include "app/modules/main/views/capture_view.h"
#include "app/modules/main/views/file_tab_view.h"
#include "app/modules/main/views/recorder_view.h"
#include "app/modules/main/views/upload_view.h"
#include "app/modules/main/widget/file_tab_strip.h"
#include "app/modules/notif/controllers/notif_controller.h"
#include "platform/multi_window.h"
#include "platform/notices.h"

namespace tandrel {

MainTabView::MainTabView(QWidget* parent)
    : BaseView(findController<MainController>().get(), parent),
      capture_(findController<CaptureController>()),
      recorder_(findController<RecorderController>()),
      notif_(findController<NotifController>()) {
    setAccessibleName(QStringLiteral("File tabs"));
    auto* body = new QWidget(this);
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(12, 8, 12, 0);
    column->setSpacing(4);
    tabStrip_ = new FileTabStrip(body);
    column->addWidget(tabStrip_);
    bodies_ = new QStackedWidget(body);
    // The order of these pages is the tab index, since showTab() uses one number for strip and
    // stack: 0 upload, 1 capture, 2 recorder.
    bodies_->addWidget(new UploadView(bodies_));
    bodies_->addWidget(new CaptureView(bodies_));
    bodies_->addWidget(new RecorderView(bodies_));
    column->addWidget(bodies_, 1);
    setBody(body);

    connect(tabStrip_, &FileTabStrip::tabTapped, this,
            [this](int index) { notif_->setTabSelected(index); });
    connect(notif_.get(), &NotifController::tabSelectedChanged, this, &MainTabView::showTab);
    // The signal reports changes only, so the tab that is already selected has to be applied once
    // here.
    showTab(notif_->tabSelected());
    // The handler is held outside this widget and can outlive it, hence the guarded pointer. It
    // returns true whatever the callback made of the message, so a rejected path counts as handled
    // too.
    MultiWindow::instance().setMethodHandler(
        [self = QPointer<MainTabView>(this)](const MultiWindow::MethodCall& call, qint64) {
            // Gone with its screen (signed out): the preview must keep its file.
            if (!self) {
                return false;
            }
            self->_handleMethodCallback(call.method, call.arguments);
            return true;
        });
}

void MainTabView::showTab(int index) {
    // The notification screen shares the field and has a fourth tab; keep the file tab then.
    if (index < 0 || index >= FileTabStrip::kTabCount) {
        return;
    }
    tabStrip_->setSelected(index);
    bodies_->setCurrentIndex(index);
}

void MainTabView::_handleMethodCallback(const QString& method, const Json& arguments) {
    if (method == QLatin1String(CopyHandover::kMethod)) {
        QString problem;
        if (!CopyHandover::receive(arguments, &problem)) {
            Notices::instance().show(QStringLiteral("Cannot copy"), problem, Notices::kRed);
        }
        return;
    }
    // Only an upload adds a file; other messages ("onDelete" among them) never do.
    if (method != QLatin1String("onUpload") || !arguments.is_object()) {
        return;  // absent, or "" as "onDelete" sends
    }
    // A key that is absent gives end(), which must be ruled out before the value is looked at; the
    // string test comes before get(), which throws on another type.
    const auto path = arguments.find("path");
    const auto type = arguments.find("type");
    if (path == arguments.end() || !path->is_string()) {
        return;
    }
    const QString file = toQt(path->get<std::string>());
    if (file.isEmpty() || !QFileInfo(file).isFile()) {
        return;
    }
    // A missing or non-string type leaves the kind empty, which takes the recorder branch below.
    const QString kind =
        type != arguments.end() && type->is_string() ? toQt(type->get<std::string>()) : QString();
    if (kind == tabKey(TABS::CAPTURE)) {
        // The file has to be set first, as upload() is given no path of its own.
        capture_->setFile(file, file, tabKey(TABS::CAPTURE));
        capture_->upload();
        return;
    }
    // Everything that is not a capture ends here, such as the "RECORD" that the recording preview
    // sends.
    recorder_->setFile(file, file, tabKey(TABS::RECORD));
    recorder_->upload();
}

}  // namespace tandrel
