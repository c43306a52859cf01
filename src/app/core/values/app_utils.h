#pragma once

#include <QCoro/QCoroTask>
#include <QString>

namespace tandrel {

class AppUtils {
  public:
    // The path of a new capture or recording file: <documents>/tandrel/<prefix>/
    // <prefix>-<milliseconds>.<extension>; the folder is created when missing.
    static QCoro::Task<QString> generateFilename(QString prefix, QString extension);
    // The folder of those files: <documents>/tandrel/<prefix>.
    static QString filesFolder(const QString& prefix);
};

}  // namespace tandrel
