/*
 * Tests the key-value box that is kept in a main file and a backup file, each in a temporary
 * folder of its own. The tests damage or read these files directly and compare them with what the
 * box holds in memory. They cover recovery from the backup, broken main files kept aside, delayed
 * and explicit saves, erasing, shared boxes and file permissions. Delayed saves need a running
 * event loop, so their results are polled with QTRY_COMPARE, while flush() and flushAll() are
 * checked straight away.
 */
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>
#include <sys/stat.h>

#include "platform/storage_box.h"

using namespace tandrel;

namespace {

void writeFile(const QString& path, const QByteArray& bytes) {
    // The file is closed when this function returns, so the bytes are complete before a box loads
    // them.
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// The copies of unreadable main files beside the box, oldest first.
QStringList unreadableCopies(const StorageBox& box) {
    const QFileInfo main(box.mainPath());
    return main.dir().entryList({main.fileName() + ".unreadable-*"}, QDir::Files, QDir::Name);
}

QByteArray readFile(const QString& path) {
    QFile file(path);
    // A missing file reads as empty, so this can't tell the two apart.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}  // namespace

class StorageBoxTest : public QObject {
    Q_OBJECT
private slots:
    void loadAndRestore_data();
    void loadAndRestore();
    void unreadableCopiesAreBounded();
    void writesAreCoalescedAndKeepOrder();
    void interruptedSaveKeepsLastSavedState();
    void eraseRemovesEveryKey();
    void openSharesOneCopy();
    void savedFilesAreTheMembersOnly();
};

void StorageBoxTest::loadAndRestore_data() {
    QTest::addColumn<QByteArray>("main");
    QTest::addColumn<QByteArray>("backup");
    QTest::addColumn<QByteArray>("expected");
    QTest::addColumn<bool>("keptAside");

    // Stands for no file at all, which differs from an empty one: "fresh install" keeps nothing
    // aside, while "backup empty" has a main file of zero bytes that counts as unreadable.
    const QByteArray none = "<absent>";
    // Both files are valid here and hold different keys, so the result shows that the main file
    // wins and nothing is merged in.
    QTest::newRow("main readable") << QByteArray(R"({"a":1})") << QByteArray(R"({"b":2})") << QByteArray(R"({"a":1})") << false;
    QTest::newRow("fresh install") << none << none << QByteArray("{}") << false;
    QTest::newRow("main truncated") << QByteArray(R"({"a":)") << QByteArray(R"({"b":2})") << QByteArray(R"({"b":2})") << true;
    QTest::newRow("main not json") << QByteArray("hello") << QByteArray(R"({"b":2})") << QByteArray(R"({"b":2})") << true;
    QTest::newRow("main an array") << QByteArray("[1,2]") << QByteArray(R"({"b":2})") << QByteArray(R"({"b":2})") << true;
    // The length is given because the data begins with a zero byte, where a plain C string would
    // end.
    QTest::newRow("main binary") << QByteArray("\x00\xff\xfe\x01", 4) << QByteArray(R"({"b":2})") << QByteArray(R"({"b":2})") << true;
    // With nothing to restore the box starts empty, but the main file is still kept aside.
    QTest::newRow("both broken") << QByteArray("{") << QByteArray("nope") << QByteArray("{}") << true;
    QTest::newRow("backup empty") << QByteArray("") << QByteArray("") << QByteArray("{}") << true;
    // Sorted keys would come out as a before z, so this row fails if the order of insertion is
    // lost.
    QTest::newRow("key order kept") << QByteArray(R"({"z":1,"a":2})") << none << QByteArray(R"({"z":1,"a":2})") << false;
    // Saving a value nested this deep would overflow the stack.
    QTest::newRow("main nested too deep")
        << ("{\"a\":" + QByteArray(200000, '[') + QByteArray(200000, ']') + '}')
        << QByteArray(R"({"b":2})") << QByteArray(R"({"b":2})") << true;
}

void StorageBoxTest::loadAndRestore() {
    QFETCH(QByteArray, main);
    QFETCH(QByteArray, backup);
    QFETCH(QByteArray, expected);
    QFETCH(bool, keptAside);
    QTemporaryDir dir;
    StorageBox box(QStringLiteral("Tandrel.prod"), dir.path());
    if (main != "<absent>") writeFile(box.mainPath(), main);
    if (backup != "<absent>") writeFile(box.backupPath(), backup);

    box.load();

    QCOMPARE(QByteArray::fromStdString(box.contents().dump()), expected);
    // Whatever was restored is on disk at once, readable as the main file.
    QCOMPARE(readFile(box.mainPath()), expected);
    // An unreadable main file stays beside it as it was.
    const QStringList copies = unreadableCopies(box);
    QCOMPARE(copies.size(), keptAside ? 1 : 0);
    if (keptAside) {
        QCOMPARE(readFile(QDir(dir.path()).filePath(copies.first())), main);
    }
}

void StorageBoxTest::unreadableCopiesAreBounded() {
    QTemporaryDir dir;
    StorageBox box(QStringLiteral("Tandrel.prod"), dir.path());
    const int kept = 3;  // the newest three
    // Five loads leave the contents "broken 0" to "broken 4", of which 2, 3 and 4 must remain.
    const int loads = kept + 2;
    for (int i = 0; i < loads; ++i) {
        // Broken anew each time, since load() replaces an unreadable main file with a readable
        // one.
        writeFile(box.mainPath(), "broken " + QByteArray::number(i));
        box.load();
    }
    const QStringList copies = unreadableCopies(box);
    QCOMPARE(copies.size(), kept);
    QCOMPARE(readFile(QDir(dir.path()).filePath(copies.last())), "broken " + QByteArray::number(loads - 1));
    QCOMPARE(readFile(QDir(dir.path()).filePath(copies.first())),
             "broken " + QByteArray::number(loads - kept));
}

void StorageBoxTest::writesAreCoalescedAndKeepOrder() {
    QTemporaryDir dir;
    StorageBox box(QStringLiteral("b"), dir.path());
    box.load();
    // "one" is written twice and "two" is removed again, so a single entry with the value 3 is
    // left.
    box.write("one", 1);
    box.write("two", "x");
    box.write("one", 3);
    box.remove("two");
    // In memory at once...
    QCOMPARE(box.read("one")->get<int>(), 3);
    QVERIFY(!box.hasData("two"));
    // ...and on disk shortly after, with the last value of each key.
    QTRY_COMPARE(readFile(box.mainPath()), QByteArray(R"({"one":3})"));
    // Read without another wait: the save that produced the main file must have written the backup
    // too.
    QCOMPARE(readFile(box.backupPath()), QByteArray(R"({"one":3})"));
}

void StorageBoxTest::interruptedSaveKeepsLastSavedState() {
    QTemporaryDir dir;
    {
        // The inner scope destroys this box before the files are damaged, so it can't write over
        // them later.
        StorageBox box(QStringLiteral("b"), dir.path());
        box.load();
        box.write("list", Json::array({1, 2, 3}));
        QVERIFY(box.flush());
    }
    // The text is {"list":[1,2,3]}, 16 bytes, so the cuts below leave 0, 1, 8 and 15 bytes. None
    // of these is a complete object, even the last, which lacks just the closing brace.
    const QByteArray saved = readFile(dir.filePath("b.gs"));
    // A crash in the middle of a later write: whatever part of the main file made it.
    for (qsizetype cut : {qsizetype(0), qsizetype(1), saved.size() / 2, saved.size() - 1}) {
        writeFile(dir.filePath("b.gs"), saved.left(cut));
        StorageBox reopened(QStringLiteral("b"), dir.path());
        reopened.load();
        // Each round depends on the one before having left the backup intact, as only the main
        // file is damaged.
        QCOMPARE(QByteArray::fromStdString(reopened.contents().dump()), saved);
    }
    // No temporary file is left lying beside the box; the broken main files kept aside are
    // the newest three.
    const QStringList files = QDir(dir.path()).entryList(QDir::Files);
    // Four rounds broke four main files, one more than is kept.
    QCOMPARE(files.filter(QStringLiteral(".unreadable-")).size(), 3);
    // The main file, its backup and the three copies; anything else would be a leftover.
    QCOMPARE(files.size(), 2 + 3);
}

void StorageBoxTest::eraseRemovesEveryKey() {
    QTemporaryDir dir;
    StorageBox box(QStringLiteral("b"), dir.path());
    box.load();
    box.write("initialPage", "INITIALPAGE.AUTHORIZED");
    box.write("CAPTURE", "[]");
    QSignalSpy erased(&box, &StorageBox::erased);
    box.erase();
    QCOMPARE(erased.count(), 1);
    QVERIFY(box.contents().empty());
    // Erasing leaves a main file with an empty object rather than no file.
    QTRY_COMPARE(readFile(box.mainPath()), QByteArray("{}"));
}

void StorageBoxTest::openSharesOneCopy() {
    QTemporaryDir dir;
    // Must come before open(), which takes no folder and so relies on this one.
    StorageBox::setFolder(dir.path());
    StorageBox::open("shared").write("k", "v");
    // The second open() sees a value that was not yet explicitly saved, so both calls must work on
    // the same contents.
    QCOMPARE(StorageBox::open("shared").read("k")->get<std::string>(), "v");
    StorageBox::flushAll();
    QCOMPARE(readFile(dir.filePath("shared.gs")), QByteArray(R"({"k":"v"})"));
    // Drops the shared boxes while the temporary folder still exists; `dir` removes it when the
    // function ends.
    StorageBox::closeAllForTesting();
}

void StorageBoxTest::savedFilesAreTheMembersOnly() {
    QTemporaryDir dir;
    StorageBox box(QStringLiteral("b"), dir.path());
    box.load();
    box.write("user", Json{{"email", "member@tandrel.test"}});
    QVERIFY(box.flush());
    for (const QString& path : {box.mainPath(), box.backupPath()}) {
        struct stat info {};
        QCOMPARE(::stat(QFile::encodeName(path).constData(), &info), 0);
        // The mask removes the file type bits from st_mode. What remains must be read and write
        // for the owner and nothing for group or others.
        QCOMPARE(info.st_mode & 0777, mode_t(0600));
    }
}

QTEST_GUILESS_MAIN(StorageBoxTest)
#include "storage_box_test.moc"
