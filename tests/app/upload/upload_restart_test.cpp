// The program killed (-9) in the middle of a large upload: started again, it sends the file
// once more from its first byte, and storage and the list end with it exactly once.
#include <QProcess>
#include <QtTest>

#include "app/data/model/upload_list_text.h"
#include "app_session.h"
#include "standin_process.h"

using namespace tandrel;
using tandrel::test::AppSession;
using tandrel::test::StandinProcess;

namespace {

// Upper limit for the two long waits below, the one for the held post and the one for the stored
// record. Each ends as soon as its condition holds, so a normal run takes far less.
constexpr int kTimeoutMs = 60000;

QByteArray readAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The upload list as the box file on disk holds it now.
std::vector<FileUpload> listOnDisk(const QString& boxPath) {
    // With exceptions switched off, the parser returns a discarded value for missing, empty or
    // half-written text. That value fails is_object(), so polling during a save reads as an empty
    // list instead of throwing.
    const Json box = Json::parse(readAll(boxPath).toStdString(), nullptr, false);
    if (!box.is_object() || !box.contains("UPLOAD") || !box["UPLOAD"].is_string()) {
        return {};
    }
    try {
        return UploadListText::read(box["UPLOAD"].get<std::string>());
    } catch (const std::exception&) {
        return {};
    }
}

}  // namespace

class UploadRestartTest : public QObject {
    Q_OBJECT

  private slots:
    void killedInTheMiddleOfAnUploadStoresTheFileOnce() {
        StandinProcess standin;
        QVERIFY2(standin.isReady(), qPrintable(standin.errorString()));
        const auto signIn = standin.request(
            "POST", QStringLiteral("//api/v3/sign_in?email=%1&password=%2")
                        .arg(StandinProcess::kDemoEmail, StandinProcess::kDemoPassword));
        QCOMPARE(signIn.status, 200);
        const Json user = signIn.json()["message"]["user"];
        AppSession session(standin.origin());
        QVERIFY(AppSession::storeToken(signIn.header("token")));
        // 50331659 bytes, large enough for the post to take a while; the odd 11 keeps the length
        // off a round block size.
        const QString path = session.makeFile("recording.mp4", 48 * 1024 * 1024 + 11);
        // Signed in, with one file waiting on the Upload File tab.
        StorageBox& box = StorageBox::open();
        box.write("initialPage", Json("INITIALPAGE.AUTHORIZED"));
        box.write("user", user);
        box.write("UPLOAD", Json(UploadListText::write(
                                {FileUpload::create(path, "recording.mp4", "1", "UPLOAD")})));
        // The program is another process and sees only what is on disk, so the box is flushed
        // before it is closed and the first process starts.
        QVERIFY(box.flush());
        const QString boxPath = box.mainPath();
        StorageBox::closeAllForTesting();

        // The first post is held at the storage while its bytes are on the way.
        const int hold = standin.addFault(
            Json::parse(R"({"method":"POST","path":"^/storage/","delay_ms":8000})"));
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("QT_QPA_PLATFORM", "offscreen");
        QProcess first;
        first.setProcessEnvironment(environment);
        first.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        first.start(QStringLiteral(TANDREL_BIN), {});
        QVERIFY(first.waitForStarted());
        // One hit means the post has reached the storage. The kill must fall inside the 8000 ms
        // delay, before an answer can mark the record as uploaded.
        QVERIFY(QTest::qWaitFor([&] { return standin.faultHits(hold) == 1; }, kTimeoutMs));
        first.kill();
        QVERIFY(first.waitForFinished());
        // at(0) throws on an empty list, so this line also needs the record to have survived the
        // kill.
        QCOMPARE(listOnDisk(boxPath).at(0).uploadStatus == FileUpload::kUploaded, false);

        QProcess second;
        second.setProcessEnvironment(environment);
        second.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        second.start(QStringLiteral(TANDREL_BIN), {});
        QVERIFY(second.waitForStarted());
        // The result is kept because QVERIFY leaves the function on failure; this way the second
        // process is stopped before the verdict.
        const bool stored = QTest::qWaitFor(
            [&] {
                const auto list = listOnDisk(boxPath);
                return list.size() == 1 && list[0].uploadStatus == FileUpload::kUploaded;
            },
            kTimeoutMs);
        second.kill();
        second.waitForFinished();
        QVERIFY(stored);

        const auto list = listOnDisk(boxPath);
        QCOMPARE(int(list.size()), 1);
        QVERIFY(!list[0].isLocal);
        const auto objects = standin.request("GET", "/__standin/objects").json()["objects"];
        // A single object shows that the killed try left nothing of its own in storage.
        QCOMPARE(int(objects.size()), 1);
        const QString key = toQt(objects[0].value("key", ""));
        // The list keeps only the last part of the storage key, so the two are compared from the
        // final slash on.
        QVERIFY(key.endsWith("/" + list[0].keys));
        const auto object = standin.request("GET", "/storage/tandrel-uploads/" + key);
        QCOMPARE(object.status, 200);
        QVERIFY(object.body == readAll(path));
        // Two tries, each with its own presign.
        int presigns = 0;
        for (const auto& entry : standin.requestLog()) {
            presigns += entry.value("path", "") == "/presign" ? 1 : 0;
        }
        QCOMPARE(presigns, 2);
    }
};

QTEST_GUILESS_MAIN(UploadRestartTest)
#include "upload_restart_test.moc"
