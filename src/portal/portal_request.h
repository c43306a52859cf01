#pragma once

#include <qcoro/qcorotask.h>
#include <QObject>
#include <QVariantList>
#include <QVariantMap>

namespace tandrel::portal {

// One request to the desktop portal: the method call, then the Response signal of the request
// object the portal made for it (which may come minutes later, after a dialog). Only that
// object's signal, sent by the portal service itself, counts as the answer.
class PortalRequest : public QObject {
    Q_OBJECT

  public:
    // Missing: no portal on the bus, or none with this interface.
    enum class Outcome { Success, Cancelled, Failed, Missing };
    struct Response {
        Outcome outcome = Outcome::Failed;
        QVariantMap results;
        QString error;  // why it failed (an English sentence), empty otherwise
    };

    // Calls interface.method(arguments..., options) on the portal with a handle token added
    // to the options and waits for the answer. Never throws.
    static QCoro::Task<Response> call(QString interface, QString method, QVariantList arguments,
                                      QVariantMap options);

    // The portal's code for a request the member dismissed.
    static constexpr uint kCancelledCode = 1;

  signals:
    void answered();

  private slots:
    void onResponse(uint code, const QVariantMap& results);
    void onPortalGone();

  private:
    PortalRequest() = default;
    bool listen(const QString& path);
    void forget();
    void fail(const QString& error);

    QString path_;
    bool done_ = false;
    Response response_;
};

}  // namespace tandrel::portal
