/*
 * Moves a picture from the window that made it to the clipboard. A window other than number 0
 * writes the PNG to a temporary file and sends its name to window 0, where receive() reads it back
 * and puts it on the clipboard; in window 0, or when a step of the handover fails, copy() uses the
 * clipboard directly. Both sides must agree on the message keys "png" and "path".
 */
#include "app/core/helper/copy_handover.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryFile>

#include "platform/multi_window.h"
#include "platform/notices.h"
#include "platform/picture_clipboard.h"

namespace tandrel {

namespace {

// A missing key, a value that is not text and arguments that are no object all give an empty
// string, so callers need only one check.
QString textField(const Json& arguments, const char* key) {
    if (!arguments.is_object()) {
        return {};
    }
    const auto found = arguments.find(key);
    return found != arguments.end() && found->is_string() ? toQt(found->get<std::string>())
                                                          : QString();
}

}  // namespace

QCoro::Task<bool> CopyHandover::copy(QByteArray png, QString file) {
    if (!PictureClipboard::isPng(png)) {
        co_return false;
    }
    if (MultiWindow::instance().windowId() != 0) {
        // The bytes travel as a file only this user can read: a screenshot's PNG is larger than
        // a window message may be. It is gone once the main window has read it.
        QTemporaryFile handover(QDir::tempPath() + QStringLiteral("/tandrel-copy-XXXXXX.png"));
        // The flush matters because the other window opens the file by name and would miss bytes
        // still buffered here. The file object lives across the await, so the file is removed only
        // after the reply.
        if (handover.open() && handover.write(png) == png.size() && handover.flush()) {
            Json message = Json::object();
            message["png"] = toStd(handover.fileName());
            message["path"] = toStd(file);
            QString method = QString::fromLatin1(kMethod);
            const CallOutcome outcome = co_await MultiWindow::instance().invokeMethod(
                0, std::move(method), std::move(message));
            if (outcome == CallOutcome::handled) {
                co_return true;
            }
        }
    }
    co_return PictureClipboard::put(png, file);
}

bool CopyHandover::receive(const Json& arguments, QString* problem) {
    const QString source = textField(arguments, "png");
    if (source.isEmpty()) {
        *problem = QStringLiteral("a copy without its picture");
        return false;
    }
    const QByteArray png = PictureClipboard::readPng(source, problem);
    if (png.isEmpty()) {
        return false;
    }
    return PictureClipboard::put(png, textField(arguments, "path"));
}

bool CopyHandover::copyFile(const QString& path) {
    QString problem;
    bool done = false;
    const QString suffix = QFileInfo(path).suffix().toLower();
    // The suffix was lower-cased, so "Photo.JPG" counts as a picture; a JPEG goes through
    // pngOfFile() because the clipboard is given PNG bytes.
    const bool picture = suffix == QLatin1String("png") || suffix == QLatin1String("jpg") ||
                         suffix == QLatin1String("jpeg");
    if (picture) {
        const QByteArray png = PictureClipboard::pngOfFile(path, &problem);
        done = !png.isEmpty() && PictureClipboard::put(png, path);
    } else {
        done = PictureClipboard::putFile(path);
        if (!done) {
            problem = QStringLiteral("%1 is no longer there").arg(path);
        }
    }
    if (done) {
        Notices::instance().show(QStringLiteral("Copied"), QFileInfo(path).fileName(),
                                 Notices::kGreen);
    } else {
        Notices::instance().show(QStringLiteral("Cannot copy"), problem, Notices::kRed);
    }
    return done;
}

void CopyHandover::announce(bool done, const QString& what) {
    if (done) {
        Notices::instance().show(QStringLiteral("Copied"),
                                 what + QStringLiteral(" is on the clipboard."), Notices::kGreen);
    } else {
        Notices::instance().show(QStringLiteral("Cannot copy"),
                                 what + QStringLiteral(" could not be put on the clipboard."),
                                 Notices::kRed);
    }
}

}  // namespace tandrel
