#pragma once

#include <qcoro/qcorotask.h>
#include <QObject>
#include <QString>

#include "screenrecorder/method_result.h"

namespace tandrel {

// One screen cast of the desktop portal: its session, the member's choice in the desktop's
// dialog (skipped when a restore token still holds), and the PipeWire remote of the stream.
// Closing it, or destroying it, ends the session and the desktop's sharing indicator.
class PortalScreenCast : public QObject {
    Q_OBJECT

  public:
    enum Source : uint { Monitor = 1, Window = 2 };
    struct Opened {
        MethodResult result;  // a success, or the error the channel answers with
        int fd = -1;          // the PipeWire remote, for the receiver to own
        quint32 node = 0;
        QString restoreToken;  // empty when the portal gave none
    };

    using QObject::QObject;
    ~PortalScreenCast() override;

    // The kinds of source the portal offers (Source bits); 0 without a ScreenCast portal.
    static QCoro::Task<uint> availableSources();

    QCoro::Task<Opened> open(Source source, QString restoreToken);
    void close();

  private:
    QCoro::Task<Opened> handshake(Source source, QString restoreToken);

    QString session_;
};

}  // namespace tandrel
