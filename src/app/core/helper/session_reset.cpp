/*
 * Clears the stored session and leaves the program at the sign-in page.
 */
#include "app/core/helper/session_reset.h"

#include "app/data/local/initial_page.h"
#include "platform/router.h"

namespace tandrel {

void SessionReset::signOut(StorageBox& box) {
    box.erase();
    Router::instance().offAllNamed(QStringLiteral("/signin"));
    // Written after the erase, which would otherwise take this record with it.
    storeInitialPage(box, toString(INITIALPAGE::NO_AUTH));
}

void SessionReset::storeInitialPage(StorageBox& box, const QString& state) {
    box.write(QString::fromLatin1(kInitialPageKey), Json(toStd(state)));
}

}  // namespace tandrel
