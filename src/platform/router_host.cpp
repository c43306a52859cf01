/*
 * Connects the router's signals to a stacked widget: a shown page is added the first time it
 * appears and then raised, while a removed page is taken out and deleted.
 */
#include "platform/router_host.h"

#include "platform/accessible/accessible_factories.h"
#include "platform/router.h"

namespace tandrel {

RouterHost::RouterHost(QWidget* parent) : QStackedWidget(parent) {
    // Every screen of a window lives here.
    AccessibleFactories::install();
    auto& router = Router::instance();
    connect(&router, &Router::pageShown, this, [this](QWidget* page, bool) {
        if (!page) {
            return;
        }
        if (indexOf(page) < 0) {
            addWidget(page);
        }
        setCurrentWidget(page);
    });
    connect(&router, &Router::pageRemoved, this, [this](QWidget* page) {
        removeWidget(page);
        // removeWidget() only detaches the page from the layout and leaves it a child of this
        // stack, so it has to be deleted here.
        page->deleteLater();
    });
}

}  // namespace tandrel
