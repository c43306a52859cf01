/*
 * Ties a check box to an autostart entry. The box takes its first state from the entry before
 * toggled is connected, so opening it writes nothing, and from then on each toggle goes through
 * apply(). After a failed change the entry is read again instead of the box being flipped back, so
 * the box matches whatever state the failure left.
 */
#include "app/modules/main/widget/session_start_switch.h"

#include <QCoreApplication>
#include <QSignalBlocker>

#include "flavors/app_identity.h"
#include "flavors/build_config.h"
#include "platform/notices.h"

namespace tandrel {

SessionStartSwitch::SessionStartSwitch(QWidget* parent)
    : SessionStartSwitch(programEntry(), parent) {}

SessionStartSwitch::SessionStartSwitch(SessionAutostart autostart, QWidget* parent)
    : QCheckBox(QStringLiteral("Start with the session"), parent), autostart_(std::move(autostart)) {
    setAccessibleName(text());
    setChecked(autostart_.isEnabled());
    setStyleSheet(QStringLiteral("QCheckBox { color: #1F2937; font-size: 14px; font-weight: 600; "
                                 "spacing: 21px; padding: 12px 8px 12px 14px; }"));
    connect(this, &QCheckBox::toggled, this, &SessionStartSwitch::apply);
}

SessionAutostart SessionStartSwitch::programEntry() {
    return SessionAutostart(AppIdentity::desktopId(), BuildConfig::instance().config().appName,
                            QCoreApplication::applicationFilePath(), {QStringLiteral("--hidden")});
}

void SessionStartSwitch::apply(bool on) {
    if (autostart_.setEnabled(on)) {
        return;
    }
    // Without the blocker, setting the box back would emit toggled and run apply() again with the
    // opposite value.
    const QSignalBlocker blocker(this);
    setChecked(autostart_.isEnabled());
    Notices::instance().show(QStringLiteral("Start with the session"), autostart_.error(),
                             Notices::kRed);
}

}  // namespace tandrel
