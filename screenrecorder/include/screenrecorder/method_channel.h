#pragma once

#include <qcoro/qcorotask.h>
#include <QObject>
#include <QString>
#include <QVariantMap>

#include "screenrecorder/method_result.h"

namespace tandrel {

// A named channel to a native component: the caller names a method, hands it a map of
// arguments and awaits its result. Calls never block the caller's event loop; failures come
// back as error results, never as exceptions.
class MethodChannel : public QObject {
    Q_OBJECT

  public:
    explicit MethodChannel(QString name, QObject* parent = nullptr);
    ~MethodChannel() override;

    QString name() const { return name_; }

    virtual QCoro::Task<MethodResult> invokeMethod(const QString& method,
                                                   const QVariantMap& arguments = {}) = 0;

  private:
    QString name_;
};

}  // namespace tandrel
