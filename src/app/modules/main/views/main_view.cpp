/*
 * Stacks the header over the file tabs and, once the event loop runs, asks the controller to check
 * for an update, whose dialog then opens over the whole window.
 */
#include "app/modules/main/views/main_view.h"

#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

#include "app/data/data_layer.h"
#include "app/modules/main/controllers/main_controller.h"
#include "app/modules/main/views/main_tab_view.h"
#include "app/modules/main/widget/header_main.h"
#include "app/modules/main/widget/modal_update.h"

namespace tandrel {

MainView::MainView(QWidget* parent) : QWidget(parent) {
    setAccessibleName(QStringLiteral("Main screen"));
    setAttribute(Qt::WA_TranslucentBackground);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto controller = findController<MainController>();
    layout->addWidget(new HeaderMain(controller->getWorkspaceSelected(), this));
    tabView_ = new MainTabView(this);
    layout->addWidget(tabView_, 1);
    connect(controller.get(), &MainController::updateDialogRequested, this,
            [this] { ModalUpdate::showOver(window()); });
    // The timer keeps only a guarded pointer, so it does not prolong the controller's life; one
    // that is gone or closed by then is not asked.
    QPointer<MainController> guard(controller.get());
    QTimer::singleShot(0, this, [guard] {
        if (guard && !guard->isClosed()) {
            guard->checkUpdateWithDialog();
        }
    });
}

}  // namespace tandrel
