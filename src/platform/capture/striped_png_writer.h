#pragma once

#include <QImage>
#include <QList>
#include <QString>

namespace tandrel {

// Writes a tall picture given as horizontal stripes of one width as an 8-bit RGB PNG, a row at
// a time through one running DEFLATE stream: the whole picture is never held a second time.
class StripedPngWriter {
  public:
    // Writes the stripes, top to bottom, at the path (creating its folder); the file appears
    // complete or not at all. Answers the reason of a failure, or an empty text.
    static QString write(const QList<QImage>& stripes, const QString& path);
};

}  // namespace tandrel
