#include "platform/accessible/accessible_factories.h"

#include <QAccessible>
#include <QComboBox>
#include <QStackedWidget>

#include "platform/accessible/drop_down_accessible.h"
#include "platform/accessible/stacked_pages_accessible.h"

namespace tandrel {

namespace {

// Asked for each class of an object from its own up; answering at Qt's class covers subclasses.
QAccessibleInterface* factory(const QString& className, QObject* object) {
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
