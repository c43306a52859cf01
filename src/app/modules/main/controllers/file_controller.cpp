#include "app/modules/main/controllers/file_controller.h"

namespace tandrel {

FileController::FileController(QObject* parent)
    : UploadTabController(QStringLiteral("UPLOAD"), QStringLiteral("UPLOAD"), parent) {}

}  // namespace tandrel
