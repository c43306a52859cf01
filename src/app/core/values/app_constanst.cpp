/*
 * Defines the shared screen size, 0 × 0 until it is assigned.
 */
#include "app/core/values/app_constanst.h"

namespace tandrel {

QSize AppConstanst::size = QSize(0, 0);

}  // namespace tandrel
