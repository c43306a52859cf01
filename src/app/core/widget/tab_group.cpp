#include "app/core/widget/tab_group.h"

#include <QAbstractButton>
#include <QButtonGroup>

#include "platform/accessible/page_tab_accessible.h"

namespace tandrel {

TabGroup::TabGroup(QObject* parent) : QObject(parent), group_(new QButtonGroup(this)) {
    group_->setExclusive(true);
    connect(group_, &QButtonGroup::idToggled, this, [this](int id, bool checked) {
        if (checked && !quiet_) {
            emit chosen(id);
        }
    });
    // A click on the checked tab changes no state but still chooses it; a press always comes
    // before the click's change of state.
    connect(group_, &QButtonGroup::idPressed, this, [this](int id) {
        pressedWhileChecked_ = group_->button(id)->isChecked();
    });
    connect(group_, &QButtonGroup::idClicked, this, [this](int id) {
        if (pressedWhileChecked_) {
            pressedWhileChecked_ = false;
            emit chosen(id);
        }
    });
}

void TabGroup::addTab(QAbstractButton* tab) {
    tab->setCheckable(true);
    PageTabAccessible::mark(tab);
    group_->addButton(tab, int(group_->buttons().size()));
}

void TabGroup::check(int index) {
    QAbstractButton* tab = group_->button(index);
    if (!tab) {
        return;
    }
    quiet_ = true;
    tab->setChecked(true);
    quiet_ = false;
}

int TabGroup::checkedIndex() const { return group_->checkedId(); }

}  // namespace tandrel
