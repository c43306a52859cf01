/*
 * Stores one rectangle per monitor arrangement as a JSON object in the storage box. Callers build
 * a key with layoutKey and pass it to both area and save. Reading checks the whole entry before a
 * QRect is returned, and saving rewrites the object with at most kMaxLayouts entries.
 */
#include "app/data/local/last_region_settings.h"

#include <QStringList>

#include "platform/storage_box.h"

namespace tandrel {

LastRegionSettings::LastRegionSettings(StorageBox& box) : box_(box) {}

// Two monitors side by side give "0,0,1920x1080;1920,0,2560x1440". The same monitors listed in
// another order give a different key, and an empty list gives an empty one.
QString LastRegionSettings::layoutKey(const QList<QRect>& monitors) {
    QStringList parts;
    for (const QRect& monitor : monitors) {
        parts.append(QStringLiteral("%1,%2,%3x%4")
                         .arg(monitor.x())
                         .arg(monitor.y())
                         .arg(monitor.width())
                         .arg(monitor.height()));
    }
    return parts.join(QLatin1Char(';'));
}

std::optional<QRect> LastRegionSettings::area(const QString& layout) const {
    const std::optional<Json> stored = box_.read(QString::fromLatin1(kBoxKey));
    const std::string key = layout.toStdString();
    if (!stored || !stored->is_object() || !stored->contains(key)) {
        return std::nullopt;
    }
    const Json& entry = (*stored)[key];
    if (!entry.is_array() || entry.size() != 4) {
        return std::nullopt;
    }
    int values[4] = {};
    for (size_t i = 0; i < 4; ++i) {
        if (!entry[i].is_number_integer()) {
            return std::nullopt;
        }
        const auto value = entry[i].get<long long>();
        // Checked as long long, before the narrowing to int. The limit also keeps QRect's own
        // sums, such as x + width - 1, far from overflowing.
        if (value < -100000 || value > 100000) {
            return std::nullopt;
        }
        values[i] = int(value);
    }
    const QRect area(values[0], values[1], values[2], values[3]);
    if (area.width() <= 0 || area.height() <= 0) {
        return std::nullopt;
    }
    return area;
}

void LastRegionSettings::save(const QString& layout, const QRect& area) {
    std::optional<Json> stored = box_.read(QString::fromLatin1(kBoxKey));
    // A stored value that is no object is dropped and replaced by a fresh one.
    Json entries = stored && stored->is_object() ? *stored : Json::object();
    const std::string key = layout.toStdString();
    // Removing the layout's own entry first means that saving it again pushes out no other: of 8
    // entries 7 remain, and the loop below does not run.
    entries.erase(key);
    // The newest last, so the oldest is the first to go.
    while (entries.size() >= size_t(kMaxLayouts)) {
        entries.erase(entries.begin());
    }
    entries[key] = Json::array({area.x(), area.y(), area.width(), area.height()});
    box_.write(QString::fromLatin1(kBoxKey), std::move(entries));
}

}  // namespace tandrel
