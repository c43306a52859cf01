/*
 * Keeps the grabbed keys in step with the stored ones. Each change goes to the box through
 * ShortcutSettings first, then apply() grabs the full list again, replaces `states_` and emits
 * changed(). A press comes back from the grabber as a name, which is looked up among the known
 * actions and sent on as its request.
 */
#include "app/core/shortcuts/instant_shortcuts.h"

#include <QKeySequence>

#include "app/core/shortcuts/shortcut_settings.h"
#include "platform/shortcuts/global_shortcut_rule.h"
#include "platform/shortcuts/x11_global_shortcuts.h"
#include "platform/storage_box.h"

namespace tandrel {

// The box is held by reference and must outlive this object; the grabber is a child and is deleted
// with it.
InstantShortcuts::InstantShortcuts(StorageBox& box, QObject* parent)
    : QObject(parent), box_(box), grabber_(new X11GlobalShortcuts(this)) {
    connect(grabber_, &X11GlobalShortcuts::activated, this, [this](const QString& name) {
        if (const auto* action = ShortcutSettings::action(name)) {
            emit triggered(action->request);
        }
    });
    // Signing out empties the box: the shortcuts fall back to their defaults.
    connect(&box_, &StorageBox::erased, this, &InstantShortcuts::apply);
    // No one can be connected to changed() yet, so a new user has to read state() once itself.
    apply();
}

InstantShortcuts::~InstantShortcuts() = default;

bool InstantShortcuts::canGrab() const {
    return grabber_->isAvailable();
}

ShortcutState InstantShortcuts::state(const QString& name) const {
    return states_.value(name, ShortcutState::Off);
}

QKeySequence InstantShortcuts::keys(const QString& name) const {
    return ShortcutSettings(box_).keys(name);
}

QString InstantShortcuts::problem(const QString& name) const {
    // The keys are read from the box now, while the state dates from the last apply(). After a
    // direct change to the box, call apply() or the two may not match.
    const QString keyText = keys(name).toString(QKeySequence::NativeText);
    switch (state(name)) {
        case ShortcutState::HeldByAnother:
            return QStringLiteral("%1 is used by another program").arg(keyText);
        case ShortcutState::UnknownKey:
            return QStringLiteral("%1 is not on this keyboard").arg(keyText);
        case ShortcutState::NeedsModifier:
            return GlobalShortcutRule::refusal(keys(name)[0]);
        case ShortcutState::Unavailable:
            return QStringLiteral("This desktop does not let programs take shortcuts");
        case ShortcutState::Active:
        case ShortcutState::Off:
            break;
    }
    return {};
}

void InstantShortcuts::setKeys(const QString& name, const QKeySequence& keys) {
    ShortcutSettings(box_).setKeys(name, keys);
    apply();
}

void InstantShortcuts::reset(const QString& name) {
    ShortcutSettings(box_).reset(name);
    apply();
}

void InstantShortcuts::apply() {
    states_ = grabber_->grab(ShortcutSettings(box_).all());
    emit changed();
}

}  // namespace tandrel
