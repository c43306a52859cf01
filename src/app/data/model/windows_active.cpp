/*
 * Reads and writes recordable windows as JSON, either one record or the recorder's whole list.
 */
#include "app/data/model/windows_active.h"

#include <stdexcept>

#include "app/data/model/json_field.h"

namespace tandrel {

WindowsActive WindowsActive::fromJson(const Json& json) {
    json_field::requireObject(json, "WindowsActive");
    WindowsActive record;
    // An absent ID becomes 0, the value for no window.
    record.windowID = json_field::read<qint64>(json, "windowID").value_or(0);
    record.title = json_field::read<QString>(json, "title").value_or(QString());
    record.appName = json_field::read<QString>(json, "appName").value_or(QString());
    return record;
}

Json WindowsActive::toJson() const {
    Json json = Json::object();
    json["windowID"] = windowID;
    json["title"] = toStd(title);
    json["appName"] = toStd(appName);
    return json;
}

QList<WindowsActive> WindowsActive::listFromJson(const QString& text) {
    // With exceptions off, malformed text gives a discarded value that is not an array, so it
    // meets the same error as valid JSON of another type.
    const Json parsed = Json::parse(toStd(text), nullptr, /*allow_exceptions=*/false);
    if (!parsed.is_array()) {
        throw std::invalid_argument("the window list is not a JSON array");
    }
    QList<WindowsActive> windows;
    for (const Json& item : parsed) {
        // One bad item throws out of the loop, so no partial list is returned.
        windows.append(fromJson(item));
    }
    return windows;
}

}  // namespace tandrel
