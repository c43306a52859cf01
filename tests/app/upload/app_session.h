/*
 * Builds the app's bindings for one test over a temporary folder and takes them down again at the
 * end. The constructor sets the environment first, then reloads settings and build configuration,
 * empties the shared storage and container, and only then registers the bindings. Container,
 * storage and connectivity belong to the whole process, so sessions must follow one another and
 * never overlap.
 */
#pragma once

#include <QCoro/QCoroTask>
#include <QString>
#include <QTemporaryDir>
#include <QtTest>

#include "app/bindings/initial_binding.h"
#include "app/modules/main/bindings/main_binding.h"
#include "flavors/build_config.h"
#include "flavors/settings.h"
#include "platform/connectivity.h"
#include "platform/container.h"
#include "platform/credential_store.h"
#include "platform/storage_box.h"

namespace tandrel::test {

// The main window's data layer and controllers over a throw-away documents folder, optionally
// pointed at a stand-in service.
class AppSession {
  public:
    explicit AppSession(const QString& apiOrigin = {}) {
        qputenv("TANDREL_DOCUMENTS_DIR", documents_.path().toUtf8());
        // An empty origin leaves the variable as the process already has it.
        if (!apiOrigin.isEmpty()) {
            qputenv("TANDREL_API_ORIGIN", apiOrigin.toUtf8());
        }
        Settings::reload();
        BuildConfig::instantiate(EnvConfig::fromSettings());
        StorageBox::closeAllForTesting();
        StorageBox::setFolder(documents_.path());
        Connectivity::instance().setOverride(ConnectivityResult::ethernet);
        Container::instance().reset();
        InitialBinding::dependencies();
        MainBinding::dependencies();
    }

    // This body runs before documents_ is destroyed, so the boxes are closed before their folder
    // is removed.
    ~AppSession() {
        Container::instance().reset();
        StorageBox::closeAllForTesting();
        Connectivity::instance().setOverride(std::nullopt);
    }

    QString documents() const { return documents_.path(); }

    // Writes a file of `size` patterned bytes and returns its path.
    QString makeFile(const QString& name, qint64 size) const {
        const QString path = documents_.filePath(name);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly)) {
            return {};
        }
        // The pattern follows the absolute offset, not the place in the block: offset 9 gives 9 *
        // 31 % 251 = 28. It repeats every 251 bytes, so neighbouring blocks differ.
        QByteArray block(64 * 1024, Qt::Uninitialized);
        qint64 written = 0;
        while (written < size) {
            for (int i = 0; i < block.size(); ++i) {
                block[i] = char((written + i) * 31 % 251);
            }
            const qint64 chunk = std::min<qint64>(block.size(), size - written);
            file.write(block.constData(), chunk);
            written += chunk;
        }
        return path;
    }

    static bool storeToken(const QByteArray& token) {
        return QCoro::waitFor(CredentialStore::instance().writeToken(QString::fromUtf8(token)));
    }

  private:
    QTemporaryDir documents_;
};

}  // namespace tandrel::test
