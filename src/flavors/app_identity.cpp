/*
 * Returns the id that the build defines as the string literal TANDREL_APP_ID.
 */
#include "flavors/app_identity.h"

namespace tandrel {

QString AppIdentity::desktopId() {
    return QStringLiteral(TANDREL_APP_ID);
}

}  // namespace tandrel
