/*
 * Lays out a heading and a file name in the middle of the screen, held there by a stretch above
 * and one below. pathIn() is the helper that takes the path out of the launch arguments.
 */
#include "app/sub_window_file_note.h"

#include <QFileInfo>
#include <QLabel>
#include <QVBoxLayout>

namespace tandrel {

SubWindowFileNote::SubWindowFileNote(const QString& title, const QString& path, QWidget* parent)
    : QWidget(parent) {
    // SubWindowApp hands the accessible name of its first page to the startup probe, so a page
    // needs one to be named there.
    setAccessibleName(title);
    auto* column = new QVBoxLayout(this);
    column->addStretch();
    auto* heading = new QLabel(title, this);
    heading->setAlignment(Qt::AlignCenter);
    QFont font = heading->font();
    font.setPixelSize(20);
    font.setBold(true);
    heading->setFont(font);
    column->addWidget(heading);
    // Only the last part of the path is shown, "a.png" for "/tmp/a.png"; the tooltip holds the
    // whole path.
    auto* file = new QLabel(path.isEmpty() ? QStringLiteral("No file") : QFileInfo(path).fileName(),
                            this);
    file->setAlignment(Qt::AlignCenter);
    file->setToolTip(path);
    file->setTextInteractionFlags(Qt::TextSelectableByMouse);
    column->addWidget(file);
    column->addStretch();
}

QString SubWindowFileNote::pathIn(const Json& launchArguments, const char* key) {
    const auto found = launchArguments.find(key);
    // The type is checked before the value is read, so a number or null gives an empty path, just
    // as a missing key does.
    return found != launchArguments.end() && found->is_string() ? toQt(found->get<std::string>())
                                                                : QString();
}

}  // namespace tandrel
