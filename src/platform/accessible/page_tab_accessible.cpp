/*
 * Presents buttons as page tabs, and their parent widget as a tab list, to assistive technology.
 * mark() sets a dynamic property on each, which isTab() and isTabList() read back when an
 * interface is chosen for the object. The tab's interface then answers from the button's current
 * state, with checked reported as selected.
 */
#include "platform/accessible/page_tab_accessible.h"

#include <QAbstractButton>

#include "platform/accessible/accessible_factories.h"

namespace tandrel {

namespace {

const char* const kTabProperty = "_tandrel_pageTab";
const char* const kTabListProperty = "_tandrel_pageTabList";

// An interface Qt made for `object` before it was marked answers with the old role.
void dropStaleInterface(QObject* object, QAccessible::Role role) {
    // The query creates an interface if there is none. Callers set the property first, so a new
    // one already has the right role; one with another role is deleted, and the next query builds
    // its replacement.
    QAccessibleInterface* existing = QAccessible::queryAccessibleInterface(object);
    if (existing && existing->role() != role) {
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(existing));
    }
}

}  // namespace

PageTabAccessible::PageTabAccessible(QAbstractButton* tab)
    : QAccessibleWidget(tab, QAccessible::PageTab) {}

void PageTabAccessible::mark(QAbstractButton* tab) {
    // A second call for the same tab ends here, so toggled is connected only once.
    if (!tab || isTab(tab)) {
        return;
    }
    // The factory has to be installed before dropStaleInterface() queries, or Qt would build its
    // standard interface again.
    AccessibleFactories::install();
    tab->setProperty(kTabProperty, true);
    dropStaleInterface(tab, QAccessible::PageTab);
    // Qt reports a change of "checked"; a tab's change is of "selected".
    QObject::connect(tab, &QAbstractButton::toggled, tab, [tab] {
        QAccessible::State changed;
        // The event carries which flags changed, not their new values, so this is true for a
        // deselected tab as well.
        changed.selected = true;
        QAccessibleStateChangeEvent event(tab, changed);
        QAccessible::updateAccessibility(&event);
    });
    // The tab needs its parent by now: without one, no tab list is marked. Later tabs of the same
    // strip find it done.
    if (QWidget* strip = tab->parentWidget(); strip && !isTabList(strip)) {
        strip->setProperty(kTabListProperty, true);
        dropStaleInterface(strip, QAccessible::PageTabList);
    }
}

bool PageTabAccessible::isTab(const QObject* object) {
    return object && object->property(kTabProperty).toBool();
}

bool PageTabAccessible::isTabList(const QObject* object) {
    return object && object->property(kTabListProperty).toBool();
}

QAbstractButton* PageTabAccessible::tab() const {
    return static_cast<QAbstractButton*>(widget());
}

QString PageTabAccessible::text(QAccessible::Text t) const {
    QString text = QAccessibleWidget::text(t);
    if (t == QAccessible::Name && text.isEmpty()) {
        // The mnemonic marker is dropped from the label: "&Sound" is read as "Sound".
        text = tab()->text().remove(QLatin1Char('&'));
    }
    return text;
}

QAccessible::State PageTabAccessible::state() const {
    QAccessible::State state = QAccessibleWidget::state();
    state.checkable = false;
    state.checked = false;
    state.selectable = true;
    state.selected = tab()->isChecked();
    state.disabled = !tab()->isEnabled();
    return state;
}

QStringList PageTabAccessible::actionNames() const {
    QStringList names;
    if (tab()->isEnabled()) {
        names << pressAction() << toggleAction();
    }
    return names << QAccessibleWidget::actionNames();
}

void PageTabAccessible::doAction(const QString& actionName) {
    // A disabled tab ignores every action, those of the base class included.
    if (!tab()->isEnabled()) {
        return;
    }
    if (actionName == pressAction() || actionName == toggleAction()) {
        // A click chooses the tab, also the one already chosen.
        tab()->click();
        return;
    }
    QAccessibleWidget::doAction(actionName);
}

}  // namespace tandrel
