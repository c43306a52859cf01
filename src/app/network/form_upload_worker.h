#pragma once

#include <QElapsedTimer>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QObject>
#include <QSslConfiguration>
#include <QSslError>
#include <QUrl>
#include <memory>

#include "app/network/http_response_parser.h"
#include "app/network/http_types.h"
#include "app/network/multipart_form_body.h"

class QTcpSocket;
class QTimer;

namespace tandrel {

// Where and how a form upload connects.
struct FormUploadRoute {
    QUrl url;
    QByteArray method;
    HttpHeaders headers;  // the request's own; framing headers are written by the worker
    // The socket's proxy (a tunnel, or none), or with forwardProxy the HTTP proxy that plain http
    // is sent to, the full address in the request line.
    QNetworkProxy proxy = QNetworkProxy(QNetworkProxy::NoProxy);
    bool forwardProxy = false;
    QSslConfiguration tls;  // https only
};

// One HTTP/1.1 exchange that posts a multipart body over a socket of its own, meant to live in a
// worker thread: the body is read from disk in large pieces as the socket takes them, so nothing
// waits on another thread per piece. The answer is read as it arrives, also while the body still
// goes out (a server may answer early and stop reading). A connection lost before any answer is
// tried once more from the first byte. Ends with exactly one of succeeded or failed, unless
// aborted, then emits done.
class FormUploadWorker : public QObject {
    Q_OBJECT
  public:
    FormUploadWorker(FormUploadRoute route, std::unique_ptr<MultipartFormBody> body);
    ~FormUploadWorker() override;

    void start();
    // Drops the connection without a further result signal.
    void abort();

  signals:
    void encrypted();
    void progress(qint64 sent, qint64 total);
    void requestSent();
    void head(int status, const QByteArray& reason, const tandrel::HttpHeaders& headers);
    void data(const QByteArray& bytes);
    void succeeded();
    void failed(QNetworkReply::NetworkError code, const QString& message);
    void done();

  private:
    void connectSocket();
    void startSending();
    void pump();
    void onBytesWritten(qint64 count);
    void report();
    void onReadyRead();
    void onSocketError();
    void onClosed();
    void resend();
    void dropSocket();
    void deliverAnswer();
    void fail(QNetworkReply::NetworkError code, const QString& message);
    void finish();
    qint64 backlog() const;
    QByteArray requestHead(QString* problem) const;

    FormUploadRoute route_;
    std::unique_ptr<MultipartFormBody> body_;
    QTcpSocket* socket_ = nullptr;
    HttpResponseParser answer_;
    QList<QSslError> sslErrors_;
    QByteArray head_;
    QByteArray chunk_;
    qint64 written_ = 0;  // bytes of head and body that left the socket
    qint64 reported_ = 0;
    QElapsedTimer sinceReport_;
    QTimer* reportTimer_;
    bool connected_ = false;
    bool headDelivered_ = false;
    bool requestSentReported_ = false;
    bool resent_ = false;
    bool finished_ = false;
};

}  // namespace tandrel
