// The storage box loading whatever is on disk: a main file, a backup, both or neither. Whatever
// it loads must be an object that survives a save and a reload unchanged, and the backup must
// then hold the same.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "fuzz_support.h"
#include "platform/storage_box.h"

using namespace tandrel;

namespace {

void writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    if (file.open(QIODevice::WriteOnly)) {
        file.write(bytes);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::ensureApplication();
    static QTemporaryDir folder;
    fuzz::Input input(data, size);
    const uint8_t layout = input.byte();
    const QByteArray first = input.line();
    const QByteArray second = input.rest();

    const QString name = QStringLiteral("Tandrel.prod");
    const QString mainPath = QDir(folder.path()).filePath(name + ".gs");
    const QString backupPath = QDir(folder.path()).filePath(name + ".bak");
    QFile::remove(mainPath);
    QFile::remove(backupPath);
    if (layout & 1) {
        writeFile(mainPath, layout & 2 ? first + '\n' + second : first);
    }
    if (layout & 4) {
        writeFile(backupPath, second);
    }

    Json loaded;
    {
        StorageBox box(name, folder.path());
        box.load();
        if (!box.contents().is_object()) {
            fuzz::fail("the box did not load as an object");
        }
        box.write(QStringLiteral("fuzz"), Json(int(size)));
        if (!box.flush()) {
            fuzz::fail("the box could not be saved");
        }
        loaded = box.contents();
    }
    StorageBox reopened(name, folder.path());
    reopened.load();
    if (reopened.contents() != loaded) {
        fuzz::fail("a saved box read back differently");
    }
    StorageBox fromBackup(name, folder.path());
    QFile::remove(mainPath);
    fromBackup.load();
    if (fromBackup.contents() != loaded) {
        fuzz::fail("the backup does not hold the saved box");
    }
    return 0;
}
