#pragma once

#include <QString>

namespace tandrel {

// What kind of attachment a shared file is, from its name: "docs", "video" or "image".
class AttachmentType {
  public:
    // The text after the last "." of the name, or the whole name when it has none.
    static QString extension(const QString& filename);
    // Exact, case-sensitive: pdf and doc are "docs", mp4 and mov "video", anything else "image".
    static QString of(const QString& filename);
};

}  // namespace tandrel
