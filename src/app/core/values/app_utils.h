#pragma once

#include <QCoro/QCoroTask>
#include <QString>

namespace tandrel {

class AppUtils {
  public:
    // The path of a new capture or recording file: <documents>/tandrel/<prefix>/
    // <prefix>-<milliseconds>.<extension>; the folder is created when missing.
    static QCoro::Task<QString> generateFilename(QString prefix, QString extension);
};

}  // namespace tandrel
