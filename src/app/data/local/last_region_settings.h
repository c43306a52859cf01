#pragma once

#include <QList>
#include <QRect>
#include <QString>
#include <optional>

namespace tandrel {

class StorageBox;

// The last area recorded, per monitor layout, kept in the box under "lastRecordRegion" as
// {"<layout>": [x, y, width, height], ...}: an area chosen on one arrangement of monitors means
// nothing on another. Entries that cannot be read count as none.
class LastRegionSettings {
  public:
    static constexpr const char* kBoxKey = "lastRecordRegion";
    // Layouts kept; the oldest goes first.
    static constexpr int kMaxLayouts = 8;

    explicit LastRegionSettings(StorageBox& box);

    // The key of a layout: its monitors' geometries in physical pixels, in order.
    static QString layoutKey(const QList<QRect>& monitors);

    std::optional<QRect> area(const QString& layout) const;
    void save(const QString& layout, const QRect& area);

  private:
    StorageBox& box_;
};

}  // namespace tandrel
