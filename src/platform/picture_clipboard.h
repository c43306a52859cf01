#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

namespace tandrel {

// The system clipboard holding a picture: its PNG bytes as "image/png" and, when there is one,
// its file as "text/uri-list". The process that puts it there owns it until another program
// copies; on X11 Qt hands it to the desktop's clipboard manager (ICCCM SAVE_TARGETS) when the
// application ends, so it outlives the program where a manager runs.
class PictureClipboard {
  public:
    // A target of no use to anyone, offered before the picture (see put()).
    static constexpr const char* kLeadTarget = "application/x-tandrel-copy";
    // No picture file the program writes comes near this.
    static constexpr qint64 kMaxBytes = qint64(256) << 20;

    // False (and the clipboard untouched) when `png` is not a readable PNG picture.
    static bool put(const QByteArray& png, const QString& file);
    // Only the file ("text/uri-list"), for what is not a picture; false when there is no file.
    static bool putFile(const QString& file);
    // The PNG bytes of a picture: the file's own bytes when it holds a PNG, else the picture
    // decoded and encoded as PNG. Empty, with `problem` set, when it cannot be read.
    static QByteArray pngOfFile(const QString& path, QString* problem);
    // Reads a PNG file as is (up to kMaxBytes); empty, with `problem` set, for anything else.
    static QByteArray readPng(const QString& path, QString* problem);
    static bool isPng(const QByteArray& bytes);
};

}  // namespace tandrel
