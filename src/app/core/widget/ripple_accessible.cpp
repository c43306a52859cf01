/*
 * Gives Qt's accessibility layer a button interface for Ripple widgets. Once installed, the
 * factory builds that interface on request, and its press action leads back to Ripple::tap().
 */
#include "app/core/widget/ripple_accessible.h"

#include "app/core/widget/ripple.h"

namespace tandrel {

namespace {

QAccessibleInterface* rippleFactory(const QString& className, QObject* object) {
    if (className == QLatin1String(Ripple::staticMetaObject.className())) {
        if (auto* ripple = qobject_cast<Ripple*>(object)) {
            return new RippleAccessible(ripple);
        }
    }
    // Null tells Qt that this factory has no interface for the object, so it goes on looking
    // elsewhere.
    return nullptr;
}

}  // namespace

RippleAccessible::RippleAccessible(Ripple* ripple) : QAccessibleWidget(ripple, QAccessible::Button) {}

void RippleAccessible::install() {
    // The static initializer runs once, however many Ripples are constructed, so the factory is
    // not registered again for each of them.
    static const bool installed = [] {
        QAccessible::installFactory(rippleFactory);
        return true;
    }();
    Q_UNUSED(installed);
}

QStringList RippleAccessible::actionNames() const {
    return QStringList{pressAction()} + QAccessibleWidget::actionNames();
}

void RippleAccessible::doAction(const QString& actionName) {
    if (actionName == pressAction()) {
        // The cast holds because the constructor accepts nothing but a Ripple.
        static_cast<Ripple*>(widget())->tap();
        return;
    }
    QAccessibleWidget::doAction(actionName);
}

}  // namespace tandrel
