/*
 * Serves pictures from a bounded cache and starts a download on a miss. An address moves from
 * pending_ to either images_ or failed_ when its reply finishes; a failed one is not asked for
 * again while this object lives, and emits no signal.
 */
#include "app/core/utils/remote_images.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>

namespace tandrel {

namespace {
constexpr int kKeptImages = 200;
}

RemoteImages::RemoteImages(QObject* parent)
    : QObject(parent), network_(new QNetworkAccessManager(this)), images_(kKeptImages) {}

QPixmap RemoteImages::image(const QString& url) {
    // Returned as a copy, since the cache owns the pixmap and may delete it on a later insert.
    if (const QPixmap* cached = images_.object(url)) {
        return *cached;
    }
    const QUrl address(url);
    if (pending_.contains(url) || failed_.contains(url) || !address.isValid() ||
        !(address.scheme() == QLatin1String("https") || address.scheme() == QLatin1String("http"))) {
        return {};
    }
    pending_.insert(url);
    QNetworkReply* reply = network_->get(QNetworkRequest(address));
    connect(reply, &QNetworkReply::finished, this, [this, reply, url] {
        reply->deleteLater();
        pending_.remove(url);
        QPixmap pixmap;
        if (reply->error() != QNetworkReply::NoError || !pixmap.loadFromData(reply->readAll())) {
            failed_.insert(url);
            return;
        }
        // Each entry has the default cost of 1, so the limit counts pictures. Inserting before the
        // signal lets a listener call image at once and get it.
        images_.insert(url, new QPixmap(pixmap));
        emit loaded(url);
    });
    return {};
}

}  // namespace tandrel
