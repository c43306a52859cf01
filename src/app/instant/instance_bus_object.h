#pragma once

#include <QDBusContext>
#include <QObject>
#include <functional>

#include "app/core/model/instant_request.h"

namespace tandrel {

// The object InstanceBus serves at its path: the interface's methods, their argument checks and
// the caller check. Only callers of the same user are served.
class InstanceBusObject : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "app.tandrel.Desktop1")
    Q_PROPERTY(QString Version READ version)

  public:
    InstanceBusObject(std::function<QString(const InstantRequest&)> handler, QObject* parent);

    QString version() const;

  public slots:
    Q_SCRIPTABLE void Show();
    Q_SCRIPTABLE void Capture(const QString& target, double delay_seconds, bool copy, bool upload);
    Q_SCRIPTABLE void Record(const QString& target);

  private:
    bool callerIsOurUser();
    void dispatch(const InstantRequest& request);

    std::function<QString(const InstantRequest&)> handler_;
};

}  // namespace tandrel
