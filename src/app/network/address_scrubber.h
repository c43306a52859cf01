#pragma once

#include <QString>
#include <QUrl>

namespace tandrel {

// Error texts of the network stack may quote a request's address, whose query or user info
// can carry secrets.
class AddressScrubber {
  public:
    // `message` with every written form of `url` replaced by `safe`.
    static QString replaced(QString message, const QUrl& url, const QString& safe);
};

}  // namespace tandrel
