#include "app/network/address_scrubber.h"

#include <QStringList>
#include <algorithm>

namespace tandrel {

QString AddressScrubber::replaced(QString message, const QUrl& url, const QString& safe) {
    QStringList forms{url.toString(QUrl::FullyEncoded), url.toString(), url.toDisplayString()};
    // A longer form first: a shorter one may be part of it.
    std::stable_sort(forms.begin(), forms.end(),
                     [](const QString& a, const QString& b) { return a.size() > b.size(); });
    for (const QString& form : forms) {
        if (!form.isEmpty()) {
            message.replace(form, safe);
        }
    }
    return message;
}

}  // namespace tandrel
