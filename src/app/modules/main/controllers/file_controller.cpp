/*
 * Gives the base class the same tab key for both its arguments.
 */
#include "app/modules/main/controllers/file_controller.h"

#include "app/data/model/tabs.h"

namespace tandrel {

FileController::FileController(QObject* parent)
    : UploadTabController(tabKey(TABS::UPLOAD), tabKey(TABS::UPLOAD), parent) {}

}  // namespace tandrel
