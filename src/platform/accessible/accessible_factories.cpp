#include "platform/accessible/accessible_factories.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QComboBox>
#include <QStackedWidget>

#include "platform/accessible/drop_down_accessible.h"
#include "platform/accessible/page_tab_accessible.h"
#include "platform/accessible/stacked_pages_accessible.h"

namespace tandrel {

namespace {

// Asked for each class of an object from its own up; answering at Qt's class covers subclasses.
QAccessibleInterface* factory(const QString& className, QObject* object) {
    // Tabs are marked on the object, whatever its class: asked once, at its own class.
    if (object && className == QLatin1String(object->metaObject()->className())) {
        if (PageTabAccessible::isTab(object)) {
            if (auto* tab = qobject_cast<QAbstractButton*>(object)) {
                return new PageTabAccessible(tab);
            }
        }
        if (PageTabAccessible::isTabList(object)) {
            if (auto* strip = qobject_cast<QWidget*>(object)) {
                return new QAccessibleWidget(strip, QAccessible::PageTabList);
            }
        }
    }
    if (className == QLatin1String("QStackedWidget")) {
        if (auto* stack = qobject_cast<QStackedWidget*>(object)) {
            return new StackedPagesAccessible(stack);
        }
    }
    if (className == QLatin1String("QComboBox")) {
        if (auto* comboBox = qobject_cast<QComboBox*>(object)) {
            return new DropDownAccessible(comboBox);
        }
    }
    return nullptr;
}

}  // namespace

void AccessibleFactories::install() {
    static const bool installed = [] {
        QAccessible::installFactory(factory);
        return true;
    }();
    Q_UNUSED(installed);
}

}  // namespace tandrel
