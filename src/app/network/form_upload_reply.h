#pragma once

#include <QNetworkReply>
#include <QThread>
#include <memory>

#include "app/network/http_types.h"
#include "app/network/multipart_form_body.h"

namespace tandrel {

class FormUploadWorker;

// A multipart upload as a QNetworkReply, so that the HTTP client times, aborts and reads it like
// any other. QNetworkAccessManager hands a body to its HTTP thread in 16 KiB pieces, each one a
// round trip to the thread that made the request; this reply runs the whole exchange in a thread
// of its own instead (FormUploadWorker). Proxies are chosen as QNetworkAccessManager chooses them;
// TLS uses the default configuration with its checks. Redirects are not followed: a 3xx comes
// back as the answer.
class FormUploadReply : public QNetworkReply {
    Q_OBJECT
  public:
    FormUploadReply(const QByteArray& method, const QUrl& url, const HttpHeaders& headers,
                    std::unique_ptr<MultipartFormBody> body, QObject* parent = nullptr);
    ~FormUploadReply() override;

    void abort() override;
    qint64 bytesAvailable() const override;
    bool isSequential() const override { return true; }

  protected:
    qint64 readData(char* data, qint64 maxSize) override;

  private:
    void start(const QByteArray& method, const HttpHeaders& headers,
               std::unique_ptr<MultipartFormBody> body);
    void onHead(int status, const QByteArray& reason, const HttpHeaders& headers);
    void onData(const QByteArray& bytes);
    void finishWith(QNetworkReply::NetworkError code, const QString& message);
    void failLater(QNetworkReply::NetworkError code, const QString& message);

    QByteArray received_;
    qint64 readPosition_ = 0;
    qint64 receivedTotal_ = 0;
    std::unique_ptr<QThread> thread_;
    std::unique_ptr<FormUploadWorker> worker_;  // lives in thread_; deleted once it has ended
};

}  // namespace tandrel
