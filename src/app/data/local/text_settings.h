#pragma once

#include <QString>
#include <QStringList>

#include "platform/canvas/redact_drawable.h"
#include "platform/json.h"

namespace tandrel {

class StorageBox;

// What the member chose for reading text off pictures and finding what should be hidden, kept
// in the box under "textRecognition": the language, their own words to look for, the style of
// the redactions that "Redact selected" adds, and whether a picture is checked before it is
// uploaded or shared (off unless turned on).
class TextSettings {
  public:
    static constexpr const char* kBoxKey = "textRecognition";

    explicit TextSettings(StorageBox& box);

    // An installed language: the stored one while its data is there, else the default.
    QString language() const;
    void setLanguage(const QString& code);
    QStringList ownWords() const;
    void setOwnWords(const QStringList& words);
    RedactDrawable::Kind redactStyle() const;
    void setRedactStyle(RedactDrawable::Kind kind);
    bool checkBeforeSharing() const;
    void setCheckBeforeSharing(bool on);

  private:
    Json stored() const;
    void store(const char* key, Json value);

    StorageBox& box_;
};

}  // namespace tandrel
