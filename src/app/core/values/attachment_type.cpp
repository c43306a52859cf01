/*
 * Sorts file names into attachment kinds by their ending alone; the content is not read.
 */
#include "app/core/values/attachment_type.h"

namespace tandrel {

QString AttachmentType::extension(const QString& filename) {
    const qsizetype dot = filename.lastIndexOf(QLatin1Char('.'));
    // "a.tar.gz" gives "gz" and "notes." an empty text. A file named just "pdf" gives "pdf" and so
    // counts as "docs".
    return dot < 0 ? filename : filename.mid(dot + 1);
}

QString AttachmentType::of(const QString& filename) {
    const QString ext = extension(filename);
    if (ext == QLatin1String("pdf") || ext == QLatin1String("doc")) {
        return QStringLiteral("docs");
    }
    if (ext == QLatin1String("mp4") || ext == QLatin1String("mov")) {
        return QStringLiteral("video");
    }
    return QStringLiteral("image");
}

}  // namespace tandrel
