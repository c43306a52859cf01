/*
 * Keeps the text recognition choices as keys of one JSON object in the storage box. Each setter
 * goes through store(), which reads the whole object, replaces one key and writes it back, so the
 * other choices survive. Each getter reads the object again and checks its own key, so a bad value
 * costs only that choice its default.
 */
#include "app/data/local/text_settings.h"

#include "platform/storage_box.h"
#include "platform/text/text_languages.h"

namespace tandrel {

namespace {

constexpr const char* kLanguage = "language";
constexpr const char* kOwnWords = "ownWords";
constexpr const char* kRedactStyle = "redactStyle";
constexpr const char* kCheckBeforeSharing = "checkBeforeSharing";

}  // namespace

TextSettings::TextSettings(StorageBox& box) : box_(box) {}

// Anything but an object counts as an empty one, so getters can look up keys directly and the next
// store() replaces the unusable entry.
Json TextSettings::stored() const {
    const auto value = box_.read(QString::fromLatin1(kBoxKey));
    return value && value->is_object() ? *value : Json::object();
}

void TextSettings::store(const char* key, Json value) {
    Json all = stored();
    all[key] = std::move(value);
    box_.write(QString::fromLatin1(kBoxKey), all);
}

QString TextSettings::language() const {
    const Json all = stored();
    if (all.contains(kLanguage) && all[kLanguage].is_string()) {
        const QString code = QString::fromStdString(all[kLanguage].get<std::string>());
        // A code that is not installed is passed over but stays in the box, so the choice applies
        // again once its data is back.
        if (TextLanguages::installed().contains(code)) {
            return code;
        }
    }
    return TextLanguages::defaultLanguage();
}

// The code is stored unchecked; language() tests it against the installed ones on each read.
void TextSettings::setLanguage(const QString& code) { store(kLanguage, code.toStdString()); }

QStringList TextSettings::ownWords() const {
    const Json all = stored();
    QStringList words;
    if (all.contains(kOwnWords) && all[kOwnWords].is_array()) {
        for (const Json& word : all[kOwnWords]) {
            // Unusable items are skipped one by one, so the rest of the list still counts.
            if (word.is_string() && !word.get<std::string>().empty()) {
                words << QString::fromStdString(word.get<std::string>());
            }
        }
    }
    return words;
}

void TextSettings::setOwnWords(const QStringList& words) {
    Json list = Json::array();
    for (const QString& word : words) {
        // Words are trimmed and blank ones dropped, so " Ann " and "  " are stored as just "Ann".
        // Duplicates are kept.
        if (!word.trimmed().isEmpty()) {
            list.push_back(word.trimmed().toStdString());
        }
    }
    store(kOwnWords, list);
}

RedactDrawable::Kind TextSettings::redactStyle() const {
    const Json all = stored();
    // Any value other than "pixelate", including a missing one, means Box.
    const bool pixelate = all.contains(kRedactStyle) && all[kRedactStyle] == "pixelate";
    return pixelate ? RedactDrawable::Kind::Pixelate : RedactDrawable::Kind::Box;
}

void TextSettings::setRedactStyle(RedactDrawable::Kind kind) {
    store(kRedactStyle, kind == RedactDrawable::Kind::Pixelate ? "pixelate" : "box");
}

bool TextSettings::checkBeforeSharing() const {
    const Json all = stored();
    // Comparing with true instead of converting means a stored 1 or "true" counts as off and does
    // not throw.
    return all.contains(kCheckBeforeSharing) && all[kCheckBeforeSharing] == true;
}

void TextSettings::setCheckBeforeSharing(bool on) { store(kCheckBeforeSharing, on); }

}  // namespace tandrel
