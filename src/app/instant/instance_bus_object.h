#pragma once

#include <QCoro/QCoroTask>
#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusMessage>
#include <QObject>
#include <functional>

#include "app/core/model/instant_request.h"

namespace tandrel {

// The object InstanceBus serves at its path: the interface's methods, their argument checks and
// the caller check. Only callers of the same user are served. A call is answered once its request
// is under way or refused.
class InstanceBusObject : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "app.tandrel.Desktop1")
    Q_PROPERTY(QString Version READ version)

  public:
    // Answers why a request is refused, or an empty text when it is under way.
    using Handler = std::function<QCoro::Task<QString>(InstantRequest)>;

    InstanceBusObject(Handler handler, QObject* parent);

    QString version() const;

  public slots:
    Q_SCRIPTABLE void Show();
    Q_SCRIPTABLE void Capture(const QString& target, double delay_seconds, bool copy, bool upload);
    Q_SCRIPTABLE void Record(const QString& target);
    // The member frames an area; its text goes to the clipboard.
    Q_SCRIPTABLE void CaptureText();

  private:
    bool callerIsOurUser();
    void dispatch(const InstantRequest& request);
    static QCoro::Task<> reply(Handler handler, InstantRequest request, QDBusConnection bus,
                               QDBusMessage call);

    Handler handler_;
};

}  // namespace tandrel
