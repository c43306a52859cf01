#include "recordable_window.h"

#include <nlohmann/json.hpp>
#include "screenrecorder/recorder_messages.h"

namespace tandrel {

QString windowListToJson(const QList<RecordableWindow>& windows) {
    auto array = nlohmann::ordered_json::array();
    for (const RecordableWindow& window : windows) {
        array.push_back({{recorder_key::kWindowId, window.windowID},
                         {recorder_key::kTitle, window.title.toStdString()},
                         {recorder_key::kAppName, window.appName.toStdString()}});
    }
    // Titles come from other programs; odd text is replaced rather than thrown on.
    return QString::fromStdString(
        array.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace));
}

}  // namespace tandrel
