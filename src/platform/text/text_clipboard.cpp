#include "platform/text/text_clipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace tandrel {

bool TextClipboard::put(const QString& text) {
    QClipboard* clipboard = qGuiApp != nullptr ? QGuiApplication::clipboard() : nullptr;
    if (clipboard == nullptr) {
        return false;
    }
    // A lone surrogate from a damaged string becomes U+FFFD here rather than cutting the text.
    const QByteArray utf8 = text.toUtf8();
    auto* data = new QMimeData;
    data->setText(QString::fromUtf8(utf8));
    data->setData(QStringLiteral("text/plain;charset=utf-8"), utf8);
    clipboard->setMimeData(data);
    return true;
}

}  // namespace tandrel
