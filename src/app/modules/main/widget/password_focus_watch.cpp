/*
 * Follows the application's focus changes and hides typing while the focused widget is a line edit
 * that does not echo plainly.
 */
#include "app/modules/main/widget/password_focus_watch.h"

#include <QApplication>
#include <QLineEdit>

#include "screenrecorder/typing_privacy.h"

namespace tandrel {

void PasswordFocusWatch::install() {
    static bool installed = false;
    if (installed || !qApp) {
        return;
    }
    installed = true;
    QObject::connect(qApp, &QApplication::focusChanged, qApp, [](QWidget*, QWidget* now) {
        const auto* field = qobject_cast<const QLineEdit*>(now);
        // No focused widget, or another kind, shows typing again.
        TypingPrivacy::setHidden(field && field->echoMode() != QLineEdit::Normal);
    });
}

}  // namespace tandrel
