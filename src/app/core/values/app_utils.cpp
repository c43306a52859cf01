/*
 * Builds paths for new files, with the prefix naming both folder and file: "shot" and "png" at
 * 1700000000000 end in shot/shot-1700000000000.png.
 */
#include "app/core/values/app_utils.h"

#include <QDateTime>
#include <QDir>

#include "platform/storage_box.h"

namespace tandrel {

QString AppUtils::filesFolder(const QString& prefix) {
    // Joined with "/" whatever the platform's separator.
    return StorageBox::folder() + QStringLiteral("/tandrel/") + prefix;
}

QCoro::Task<QString> AppUtils::generateFilename(QString prefix, QString extension) {
    const QString folder = filesFolder(prefix);
    const QString name = prefix + QLatin1Char('-') +
                         QString::number(QDateTime::currentMSecsSinceEpoch()) + QLatin1Char('.') +
                         extension;
    // Creates missing parent folders too, and leaves an existing folder as it is.
    QDir().mkpath(folder);
    co_return folder + QLatin1Char('/') + name;
}

}  // namespace tandrel
