/*
 * Ties a checkable button to a state kept elsewhere: on each toggle it compares, flips if needed,
 * then shows the outcome.
 */
#include "app/core/widget/checked_action.h"

#include <QAbstractButton>
#include <QPointer>

namespace tandrel {

void CheckedAction::bind(QAbstractButton* button, std::function<bool()> isOn,
                         std::function<void()> flip) {
    QObject::connect(button, &QAbstractButton::toggled, button,
                     [button, isOn = std::move(isOn), flip = std::move(flip)](bool checked) {
                         if (checked == isOn()) {
                             return;
                         }
                         QPointer<QAbstractButton> alive(button);
                         flip();
                         // flip() may delete the button, hence the guard. setChecked() can emit
                         // toggled again, but then the two states agree and the handler returns
                         // early.
                         if (alive) {
                             alive->setChecked(isOn());
                         }
                     });
}

}  // namespace tandrel
