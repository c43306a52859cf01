/*
 * Decides which key combinations may be grabbed desktop-wide and words the refusal for the others.
 * refusal() asks allows() first, so the message and the decision cannot disagree.
 */
#include "platform/shortcuts/global_shortcut_rule.h"

#include <QKeySequence>

namespace tandrel {

bool GlobalShortcutRule::standsAlone(Qt::Key key) {
    return key == Qt::Key_Print || key == Qt::Key_Pause || key == Qt::Key_ScrollLock ||
           (key >= Qt::Key_F1 && key <= Qt::Key_F35);
}

bool GlobalShortcutRule::allows(QKeyCombination chord) {
    // Shift alone only changes what a key types: Shift+A still takes a letter from everyone.
    const Qt::KeyboardModifiers holding = Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;
    // Any one of the three modifiers is enough: Ctrl+Shift+A passes, Shift+A does not, and
    // Shift+F5 passes through its key.
    return standsAlone(chord.key()) || chord.keyboardModifiers().testAnyFlags(holding);
}

QString GlobalShortcutRule::refusal(QKeyCombination chord) {
    if (allows(chord)) {
        return {};
    }
    return QStringLiteral("%1 would be taken from every program: add Ctrl, Alt or Super (only "
                          "Print, Pause, Scroll Lock and F1 to F35 can be used alone)")
        .arg(QKeySequence(chord).toString(QKeySequence::NativeText));
}

}  // namespace tandrel
