/*
 * Splits two dotted versions into numbers and lets the first differing part decide.
 */
#include "app/core/helper/version_compare.h"

#include <QStringList>
#include <algorithm>
#include <vector>

namespace tandrel {

namespace {

// One bad part rejects the whole version. An empty text splits into one empty part and is rejected
// too, as is a number too large for qulonglong.
std::optional<std::vector<qulonglong>> parts(const QString& version) {
    std::vector<qulonglong> numbers;
    for (const QString& part : version.split(QLatin1Char('.'))) {
        bool ok = false;
        // Digits only: "+1", " 2" or "1e3" are not version parts.
        const bool digits = !part.isEmpty() && std::all_of(part.begin(), part.end(), [](QChar c) {
            return c >= u'0' && c <= u'9';
        });
        const qulonglong number = part.toULongLong(&ok);
        if (!digits || !ok) {
            return std::nullopt;
        }
        numbers.push_back(number);
    }
    return numbers;
}

}  // namespace

std::optional<bool> VersionCompare::isUpdateAvailable(const QString& server, const QString& app) {
    const auto serverParts = parts(server);
    const auto appParts = parts(app);
    if (!serverParts || !appParts) {
        return std::nullopt;
    }
    const size_t count = std::max(serverParts->size(), appParts->size());
    // Numbers, not text: "1.10" against "1.9" differs at the second part, and 10 > 9 gives true.
    // "1.2" against "1.2.0" finds 0 for the absent part and ends in false.
    for (size_t i = 0; i < count; ++i) {
        const qulonglong s = i < serverParts->size() ? (*serverParts)[i] : 0;
        const qulonglong a = i < appParts->size() ? (*appParts)[i] : 0;
        if (s != a) {
            return s > a;
        }
    }
    return false;
}

}  // namespace tandrel
