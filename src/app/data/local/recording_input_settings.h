#pragma once

#include <QVariantMap>

namespace tandrel {

class StorageBox;

// What the member has drawn into recordings, kept in the box under "recordInput" as
// {"clicks": true, "keys": true, "typing": false}. A missing or unreadable entry shows nothing;
// typing only counts with keys.
class RecordingInputSettings {
  public:
    static constexpr const char* kBoxKey = "recordInput";

    explicit RecordingInputSettings(StorageBox& box);

    bool clicks() const;
    bool keys() const;
    bool typing() const;
    void save(bool clicks, bool keys, bool typing);
    // The recorder's start arguments for them.
    void addTo(QVariantMap& arguments) const;

  private:
    bool flag(const char* field) const;

    StorageBox& box_;
};

}  // namespace tandrel
