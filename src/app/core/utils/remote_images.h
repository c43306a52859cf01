#pragma once

#include <QCache>
#include <QObject>
#include <QPixmap>
#include <QSet>

class QNetworkAccessManager;

namespace tandrel {

// Pictures at web addresses for lists that draw many rows: each address is fetched once,
// the most recent ones are kept, and `loaded` tells when one has arrived.
class RemoteImages : public QObject {
    Q_OBJECT
public:
    explicit RemoteImages(QObject* parent = nullptr);

    // The picture when it has arrived; otherwise null, and it is fetched (http and https only).
    QPixmap image(const QString& url);

signals:
    void loaded(const QString& url);

private:
    QNetworkAccessManager* network_;
    QCache<QString, QPixmap> images_;
    QSet<QString> pending_;
    QSet<QString> failed_;
};

}  // namespace tandrel
