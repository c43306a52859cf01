/*
 * Runs a preview as an application of its own. The constructor builds a bare window around a
 * router host, start() fills the router, opens the first page and shows the window through
 * MultiWindow, and the destructor undoes both. The router is one object for the whole process, so
 * only one such application can use it at a time.
 */
#include "app/sub_window_app.h"

#include <cstdio>

#include <QApplication>
#include <QVBoxLayout>
#include <QWidget>

#include "app/startup_probe.h"
#include "app/sub_window_pages.h"
#include "platform/multi_window.h"
#include "platform/notice_overlay.h"
#include "platform/router.h"
#include "platform/router_host.h"

namespace tandrel {

SubWindowApp::SubWindowApp(SubWindowArguments arguments)
    : arguments_(std::move(arguments)), window_(new QWidget) {
    // No title: the preview's own bar says what it is.
    auto* layout = new QVBoxLayout(window_);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new RouterHost(window_));
    // Not added to the layout, so it takes no room from the pages.
    new NoticeOverlay(window_);
}

SubWindowApp::~SubWindowApp() {
    // The router is reset while the window and the host inside it still exist. The window has no
    // parent, so it must be deleted here.
    Router::instance().reset();
    delete window_;
}

void SubWindowApp::start() {
    auto& router = Router::instance();
    router.setRoutes(SubWindowPages::routes(arguments_.arguments, arguments_.windowId));
    router.offAllNamed(SubWindowPages::kFirstRoute);
    // The probe is attached before the window is shown, or it could miss the first paint.
    if (QWidget* first = router.currentPage()) {
        StartupProbe::attachIfRequested(window_, first->accessibleName());
    }
    auto& windows = MultiWindow::instance();
    windows.attachSubWindow(arguments_.windowId, window_);
    // The frame the main window set is kept: the main window's own fixed frame is not applied.
    windows.show(arguments_.windowId);
}

int runSubWindow(const SubWindowArguments& arguments) {
    // A problem is only reported; what stops the start is a missing window id, so arguments with a
    // problem and an id still open a window.
    if (!arguments.problem.isEmpty()) {
        std::fprintf(stderr, "tandrel: %s\n", qPrintable(arguments.problem));
    }
    if (!arguments.hasWindowId()) {
        return 2;
    }
    SubWindowApp window(arguments);
    window.start();
    return QApplication::exec();
}

}  // namespace tandrel
