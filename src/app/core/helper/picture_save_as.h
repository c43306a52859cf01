#pragma once

#include <QImage>
#include <QString>

class QWidget;

namespace tandrel {

// "Save as": a copy of the picture where the member chooses, as PNG, JPEG (with a quality) or
// WebP. The dialog opens in the folder last saved to, else in the member's Pictures folder; the
// program's own files keep their place and names.
class PictureSaveAs {
  public:
    static constexpr int kDefaultJpegQuality = 90;

    // Asks for a file (and a JPEG quality) and writes the picture there; false when the member
    // cancelled or the file could not be written (the member is told why).
    static bool run(QWidget* parent, const QImage& picture, const QString& suggestedName);

    // Where the dialog opens.
    static QString initialFolder();
    static void rememberFolder(const QString& folder);
    // "png", "jpg" or "webp" from the file's ending, else from the chosen filter, else "png".
    static QString formatFor(const QString& path, const QString& selectedFilter);
    // `path` ending in the format's usual suffix.
    static QString withSuffix(const QString& path, const QString& format);
    // Asks before `path`, which exists, is overwritten; true when the member says so.
    static bool mayReplace(QWidget* parent, const QString& path);
    // Writes the picture whole or not at all; the failure, or empty.
    static QString write(const QImage& picture, const QString& path, const QString& format,
                         int quality);
};

}  // namespace tandrel
