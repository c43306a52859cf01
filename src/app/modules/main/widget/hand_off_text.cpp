/*
 * Words the messages shown when a capture could not be handed over or deleted, telling the user
 * where the file remains.
 */
#include "app/modules/main/widget/hand_off_text.h"

namespace tandrel {

QString HandOffText::notTaken(CallOutcome outcome, const QString& thing, const QString& path) {
    switch (outcome) {
        case CallOutcome::handled:
            // An empty text means there is nothing to report.
            return {};
        case CallOutcome::unhandled:
            return QStringLiteral(
                       "The main window cannot upload now (sign in first); your %1 stays at %2")
                .arg(thing, path);
        case CallOutcome::timedOut:
            return QStringLiteral(
                       "The main window did not answer; your %1 stays at %2. Press Upload to try "
                       "again.")
                .arg(thing, path);
        // Leaves the switch for the closed-window text below.
        case CallOutcome::unreachable:
            break;
    }
    return QStringLiteral("The main window is closed; your %1 stays at %2").arg(thing, path);
}

QString HandOffText::notDeleted(const QString& thing, const QString& path, const QString& reason) {
    // Filling all three places in one call keeps a "%1" inside a path from being replaced.
    return QStringLiteral("Your %1 could not be deleted (%2); it stays at %3").arg(thing, reason, path);
}

}  // namespace tandrel
