#include "platform/picture_clipboard.h"

#include <QBuffer>
#include <QClipboard>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImageReader>
#include <QMimeData>
#include <QUrl>

#include "platform/canvas/png_encoder.h"

namespace tandrel {

namespace {

const QByteArray kPngSignature("\x89PNG\r\n\x1a\n", 8);

QByteArray readAtMost(const QString& path, QString* problem) {
    QFile file(path);
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly)) {
        *problem = QStringLiteral("%1 cannot be read").arg(path);
        return {};
    }
    if (file.size() > PictureClipboard::kMaxBytes) {
        *problem = QStringLiteral("%1 is too large to copy").arg(path);
        return {};
    }
    return file.readAll();
}

}  // namespace

bool PictureClipboard::isPng(const QByteArray& bytes) {
    if (!bytes.startsWith(kPngSignature)) {
        return false;
    }
    // The header must describe a picture: a broken file never reaches the clipboard.
    QBuffer buffer;
    buffer.setData(bytes);
    QImageReader reader(&buffer, "png");
    return reader.canRead() && reader.size().isValid() && !reader.size().isEmpty();
}

bool PictureClipboard::put(const QByteArray& png, const QString& file) {
    if (!isPng(png) || !QGuiApplication::clipboard()) {
        return false;
    }
    auto* data = new QMimeData;
    // Offered first, before the picture: xfce4-clipman keeps every target it reads when the
    // clipboard changes hands, except the first one, which it drops when it takes the clipboard
    // over after the program quits. Whatever stands first is lost there; the picture must not be.
    data->setData(QLatin1String(kLeadTarget), QByteArrayLiteral("tandrel"));
    data->setData(QStringLiteral("image/png"), png);
    if (!file.isEmpty() && QFileInfo(file).isFile()) {
        data->setUrls({QUrl::fromLocalFile(QFileInfo(file).absoluteFilePath())});
    }
    QGuiApplication::clipboard()->setMimeData(data, QClipboard::Clipboard);
    return true;
}

bool PictureClipboard::putFile(const QString& file) {
    if (file.isEmpty() || !QFileInfo(file).isFile() || !QGuiApplication::clipboard()) {
        return false;
    }
    auto* data = new QMimeData;
    data->setUrls({QUrl::fromLocalFile(QFileInfo(file).absoluteFilePath())});
    QGuiApplication::clipboard()->setMimeData(data, QClipboard::Clipboard);
    return true;
}

QByteArray PictureClipboard::readPng(const QString& path, QString* problem) {
    QByteArray bytes = readAtMost(path, problem);
    if (bytes.isEmpty()) {
        if (problem->isEmpty()) {
            *problem = QStringLiteral("%1 is empty").arg(path);
        }
        return {};
    }
    if (!isPng(bytes)) {
        *problem = QStringLiteral("%1 is not a PNG picture").arg(path);
        return {};
    }
    return bytes;
}

QByteArray PictureClipboard::pngOfFile(const QString& path, QString* problem) {
    QByteArray bytes = readAtMost(path, problem);
    if (bytes.isEmpty()) {
        if (problem->isEmpty()) {
            *problem = QStringLiteral("%1 is empty").arg(path);
        }
        return {};
    }
    if (isPng(bytes)) {
        return bytes;
    }
    // A crop writes JPEG data under a ".png" name: the clipboard still gets a PNG.
    QImage image;
    if (!image.loadFromData(bytes)) {
        *problem = QStringLiteral("%1 is not a picture").arg(path);
        return {};
    }
    QByteArray png = PngEncoder::encode(image);
    if (png.isEmpty()) {
        *problem = QStringLiteral("the picture could not be encoded");
    }
    return png;
}

}  // namespace tandrel
