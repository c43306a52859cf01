/*
 * Keeps three recording switches in one stored object and hands them to the recorder as start
 * arguments. Each getter reads the box anew through flag, so a save takes effect on the next call.
 * The rule that typing needs keys is applied both on saving and on reading.
 */
#include "app/data/local/recording_input_settings.h"

#include "platform/storage_box.h"
#include "screenrecorder/recorder_messages.h"

namespace tandrel {

RecordingInputSettings::RecordingInputSettings(StorageBox& box) : box_(box) {}

bool RecordingInputSettings::flag(const char* field) const {
    const auto stored = box_.read(QString::fromLatin1(kBoxKey));
    // The key's presence is checked before the lookup, since operator[] on a const JSON object
    // requires the key to exist.
    if (!stored || !stored->is_object() || !stored->contains(field) ||
        !(*stored)[field].is_boolean()) {
        return false;
    }
    return (*stored)[field].get<bool>();
}

bool RecordingInputSettings::clicks() const {
    return flag("clicks");
}

bool RecordingInputSettings::keys() const {
    return flag("keys");
}

bool RecordingInputSettings::typing() const {
    return keys() && flag("typing");
}

void RecordingInputSettings::save(bool clicks, bool keys, bool typing) {
    // Replaces the whole entry: save(true, false, true) stores clicks as true and both keys and
    // typing as false.
    box_.write(QString::fromLatin1(kBoxKey),
               Json{{"clicks", clicks}, {"keys", keys}, {"typing", keys && typing}});
}

void RecordingInputSettings::addTo(QVariantMap& arguments) const {
    arguments.insert(QLatin1String(recorder_key::kShowClicks), clicks());
    arguments.insert(QLatin1String(recorder_key::kShowKeys), keys());
    arguments.insert(QLatin1String(recorder_key::kShowTyping), typing());
}

}  // namespace tandrel
