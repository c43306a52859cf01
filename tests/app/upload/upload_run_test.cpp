// Upload runs end to end: presign from the stand-in service, multipart post to its storage.
#include <QSignalSpy>
#include <QtTest>

#include "app/data/data_layer.h"
#include "app/data/model/upload_list_text.h"
#include "app/modules/main/controllers/file_controller.h"
#include "app_session.h"
#include "platform/notices.h"
#include "standin_process.h"

using namespace tandrel;
using tandrel::test::AppSession;
using tandrel::test::StandinProcess;

namespace {

// Limit for one whole run, or for one record to reach flight, not for a single request.
constexpr int kRunTimeoutMs = 30000;

QByteArray readAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}  // namespace

class UploadRunTest : public QObject {
    Q_OBJECT

  private:
    std::unique_ptr<StandinProcess> standin_;
    QString memberId_;
    QByteArray token_;

    // Counts requests since the log was last cleared, which init does before every test and data
    // row. The path is matched by its start, so "/storage/" covers each object and bucket below
    // it.
    int countRequests(const char* method, const QString& pathStart) {
        int count = 0;
        for (const auto& entry : standin_->requestLog()) {
            if (entry.value("method", "") == method &&
                toQt(entry.value("path", "")).startsWith(pathStart)) {
                ++count;
            }
        }
        return count;
    }

    // The bytes storage holds for a record's key.
    QByteArray storedObject(const QString& key) {
        // A record keeps only the last part of its key, so the folder with the member's id is put
        // back in front here.
        const auto reply = standin_->request(
            "GET", QStringLiteral("/storage/tandrel-uploads/uploads/%1/%2").arg(memberId_, key));
        // Any other status gives empty bytes, which cannot equal a test file that has content, so
        // a missing object fails the comparison.
        return reply.status == 200 ? reply.body : QByteArray();
    }

    // Reads the list through the open box, not from the file on disk. A missing or non-text value
    // gives an empty string.
    static QString stored() {
        const auto value = StorageBox::open().read("UPLOAD");
        return value && value->is_string() ? toQt(value->get<std::string>()) : QString();
    }

  private slots:
    void initTestCase() {
        standin_ = std::make_unique<StandinProcess>();
        QVERIFY2(standin_->isReady(), qPrintable(standin_->errorString()));
        const auto reply = standin_->request(
            "POST", QStringLiteral("//api/v3/sign_in?email=%1&password=%2")
                        .arg(StandinProcess::kDemoEmail, StandinProcess::kDemoPassword));
        QCOMPARE(reply.status, 200);
        // The token comes in a response header while the member id is in the body; every test
        // stores this token anew for its own session.
        token_ = reply.header("token");
        const Json body = reply.json();
        memberId_ = toQt(body["message"]["user"].value("id", ""));
        QVERIFY(!token_.isEmpty());
        QVERIFY(!memberId_.isEmpty());
    }

    // Also runs before each data row. A fault that was not used up, or requests left over from an
    // earlier row, would spoil the exact counts below.
    void init() {
        standin_->clearFaults();
        standin_->clearRequestLog();
    }

    // The first record is already uploaded and its file does not exist, so any attempt to send it
    // would fail the run. The other two are waiting and must be sent in order.
    void uploadsWhatIsNotStoredYet() {
        AppSession session(standin_->origin());
        QVERIFY(AppSession::storeToken(token_));
        const QString second = session.makeFile("second.pdf", 300 * 1024 + 7);
        const QString third = session.makeFile("third.mp4", 1024);
        // Written before the controller is fetched, because the controller takes its list from the
        // box; the count of 3 below confirms that it did.
        StorageBox::open().write(
            "UPLOAD",
            Json(toStd(
                QStringLiteral(
                    "[{\"tempId\":\"1\",\"files\":\"/gone/first.png\",\"filenames\":\"first.png\","
                    "\"keys\":\"first.png\",\"uploadStatus\":\"UPLOADED\",\"countUpload\":100.0,"
                    "\"isLocal\":false,\"type\":\"UPLOAD\"},"
                    "{\"tempId\":\"2\",\"files\":\"%1\",\"filenames\":\"second.pdf\",\"keys\":\"\","
                    "\"uploadStatus\":\"NO_UPLOAD\",\"countUpload\":0.0,\"isLocal\":true,"
                    "\"type\":\"UPLOAD\"},"
                    "{\"tempId\":\"3\",\"files\":\"%2\",\"filenames\":\"third.mp4\",\"keys\":\"\","
                    "\"uploadStatus\":\"NO_UPLOAD\",\"countUpload\":0.0,\"isLocal\":true,"
                    "\"type\":\"UPLOAD\"}]")
                    .arg(second, third))));
        auto files = findController<FileController>();
        QCOMPARE(int(files->files().size()), 3);
        QStringList savedAfterPost;
        // Collects each new text of the saved list once. On an empty list value(-1) gives an empty
        // string, so the first saved text is taken as well.
        connect(files.get(), &UploadTabController::changed, this, [&] {
            if (stored() != savedAfterPost.value(savedAfterPost.size() - 1)) {
                savedAfterPost << stored();
            }
        });
        // What the file on disk holds as soon as the second record reads stored: the box's own
        // coalesced save comes only later.
        std::optional<std::vector<FileUpload>> onDisk;
        // The queued connection runs the check from the event loop, after the code that emitted
        // the signal has returned. A direct one could look at the disk before that code had
        // finished saving.
        connect(
            files.get(), &UploadTabController::changed, this,
            [&] {
                // Only the first successful look counts; later ones could find a file written by a
                // later save and hide a missing early one.
                if (onDisk || files->files()[1].uploadStatus != FileUpload::kUploaded) {
                    return;
                }
                QFile disk(StorageBox::open().mainPath());
                if (disk.open(QIODevice::ReadOnly)) {
                    // A file that cannot be parsed leaves onDisk empty, and the next signal tries
                    // again.
                    const Json box = Json::parse(disk.readAll().toStdString(), nullptr, false);
                    if (box.is_object() && box.contains("UPLOAD")) {
                        onDisk = UploadListText::read(box["UPLOAD"].get<std::string>());
                    }
                }
            },
            Qt::QueuedConnection);
        files->upload();
        // The running state is set before upload() returns; the transfer itself needs the event
        // loop, which the next line keeps turning.
        QVERIFY(files->isUploading());
        QTRY_VERIFY_WITH_TIMEOUT(!files->isUploading(), kRunTimeoutMs);

        QVERIFY(files->isUploaded());
        // The index is back at 0 once the run is over, although the last record sent was at index
        // 2.
        QCOMPARE(files->uploadIndex(), 0);
        for (const auto& record : files->files()) {
            QCOMPARE(record.uploadStatus, QStringLiteral("UPLOADED"));
            QVERIFY(!record.isLocal);
        }
        QCOMPARE(files->files()[1].countUpload, 100.0);
        // The key is the file name behind a prefix and a dash, and holds no slash, which is what
        // storedObject relies on to build its path.
        QVERIFY(files->files()[1].keys.endsWith("-second.pdf"));
        QVERIFY(!files->files()[1].keys.contains('/'));
        QCOMPARE(storedObject(files->files()[1].keys), readAll(second));
        QCOMPARE(storedObject(files->files()[2].keys), readAll(third));

        // Presigned and posted in list order, the stored record skipped.
        const auto log = standin_->requestLog();
        QStringList order;
        for (const auto& entry : log) {
            const QString path = toQt(entry.value("path", ""));
            if (path == "/presign") {
                // The presign entries carry the file name and the posts do not, so the order is
                // read from the pairs.
                order << "presign " + toQt(entry["query"].value("filename", ""));
                QCOMPARE(toQt(entry.value("authorization", "")), QStringLiteral("present"));
            } else if (entry.value("method", "") == "POST" && path.startsWith("/storage/")) {
                order << "post";
                // The storage client carries none of the service's headers.
                QCOMPARE(toQt(entry.value("authorization", "")), QStringLiteral("absent"));
            }
        }
        QCOMPARE(order, QStringList({"presign second.pdf", "post", "presign third.mp4", "post"}));
        // Saved after each successful post.
        QVERIFY(stored().contains("\"keys\":\"" + files->files()[2].keys + "\""));
        // A saved text with the second key but not yet the third can only come from between the
        // two posts. One save at the end of the run would not produce it.
        QVERIFY(std::any_of(savedAfterPost.begin(), savedAfterPost.end(), [&](const QString& s) {
            return s.contains(files->files()[1].keys) && !s.contains(files->files()[2].keys);
        }));
        // A stored record is on disk before the next one starts.
        QVERIFY(onDisk);
        // at(1) throws if the list on disk is shorter than two records.
        QCOMPARE(onDisk->at(1).uploadStatus, QStringLiteral("UPLOADED"));
        QCOMPARE(onDisk->at(1).keys, files->files()[1].keys);
    }

    // Final refusals; passing ones (5xx, 429, a dropped connection) are the queue test's.
    void failedRunStopsAndCanBeRetried_data() {
        QTest::addColumn<QString>("fault");
        // Storage posts the stand-in sees: Qt sends a request again itself when its
        // connection drops before an answer, once for a post.
        QTest::addColumn<int>("posts");
        // What the notice must say beyond the file's name.
        QTest::addColumn<QString>("reason");
        // This row and the next have success codes, but only 204 counts as stored, so both end as
        // failures after a single post.
        QTest::newRow("storage answers 200")
            << R"({"method":"POST","path":"^/storage/","status":200,"body":""})" << 1 << "";
        QTest::newRow("storage answers 201")
            << R"({"method":"POST","path":"^/storage/","status":201,"body":""})" << 1 << "";
        QTest::newRow("storage answers 403")
            << R"({"method":"POST","path":"^/storage/","status":403,"body":"denied"})" << 1 << "";
        // All the other form fields are there; the missing policy alone must stop the upload.
        QTest::newRow("presign without policy")
            << R"({"method":"GET","path":"^/presign","status":200,"body":{"fields":{"key":"a/b/x.pdf","x-amz-server-side-encryption":"AES256","x-amz-credential":"c","x-amz-algorithm":"AWS4-HMAC-SHA256","x-amz-date":"20260101T000000Z","x-amz-signature":"s"},"headers":{},"method":"POST","url":"http://127.0.0.1:9/x"}})"
            << 0 << "";
        QTest::newRow("presign without fields")
            << R"({"method":"GET","path":"^/presign","status":200,"body":{"headers":{},"method":"POST","url":"http://127.0.0.1:9/x"}})"
            << 0 << "";
        QTest::newRow("presign without url")
            << R"({"method":"GET","path":"^/presign","status":200,"body":{"fields":{"key":"k"},"headers":{}}})"
            << 0 << "";
        QTest::newRow("presign refused")
            << R"({"method":"GET","path":"^/presign","status":422,"body":{"message":"no"}})"
            << 0 << "";
        // Storage addresses follow the rule of the configured origins: nothing goes out.
        const QString presignTo =
            R"({"method":"GET","path":"^/presign","status":200,"body":{"fields":{"key":"a/b/x.pdf","x-amz-server-side-encryption":"AES256","policy":"p","x-amz-credential":"c","x-amz-algorithm":"AWS4-HMAC-SHA256","x-amz-date":"20260101T000000Z","x-amz-signature":"s"},"headers":{},"method":"POST","url":"%1"}})";
        // The notice names scheme, host and port and then goes straight on with "is not", so the
        // path and the query with its signature do not show up in it.
        QTest::newRow("storage over plain http to another host")
            << presignTo.arg("http://192.0.2.1:8080/bucket?sig=secret") << 0
            << "the storage address http://192.0.2.1:8080 is not a secure (https) address";
        // A loopback host does not make up for a scheme other than http or https.
        QTest::newRow("storage on another scheme")
            << presignTo.arg("ftp://127.0.0.1/bucket") << 0
            << "the storage address ftp://127.0.0.1 is not a secure (https) address";
        // With no host there is no origin to name, so the text leaves the address out.
        QTest::newRow("storage address without a host")
            << presignTo.arg("file:///tmp/bucket") << 0
            << "the storage address is not a secure (https) address";
    }
    void failedRunStopsAndCanBeRetried() {
        QFETCH(QString, fault);
        QFETCH(int, posts);
        QFETCH(QString, reason);
        AppSession session(standin_->origin());
        QVERIFY(AppSession::storeToken(token_));
        QVERIFY(standin_->addFault(Json::parse(toStd(fault))) > 0);
        const QString path = session.makeFile("report.pdf", 4096);
        auto files = findController<FileController>();
        files->setFile(path, "report.pdf", "1");
        // The spy is set up before upload(), so a notice sent early in the run is recorded too.
        QSignalSpy notices(&Notices::instance(), &Notices::topNotice);
        files->upload();
        QTRY_VERIFY_WITH_TIMEOUT(!files->isUploading(), kRunTimeoutMs);

        // A failed record keeps the status UPLOADING, so the status alone does not tell failure
        // from progress; hasFailed does.
        QCOMPARE(files->files()[0].uploadStatus, QStringLiteral("UPLOADING"));
        QVERIFY(files->files()[0].isLocal);
        QVERIFY(!files->isUploaded());
        // Whatever was sent counts for nothing: the row reads as failed, not finished.
        QVERIFY(files->hasFailed(0));
        QCOMPARE(files->files()[0].countUpload, 0.0);
        // Saved with why it failed beside its fields.
        const auto kept = UploadListText::read(toStd(stored()));
        // The saved record still has its local path and flag, which the next try needs to read the
        // file again.
        QCOMPARE(kept[0].files, path);
        QVERIFY(kept[0].isLocal);
        QVERIFY(kept[0].failure.has_value());
        QCOMPARE(countRequests("POST", "/storage/"), posts);
        // The notice may arrive after the run has ended, hence the polling. Its first value is the
        // title and its second the text. An empty reason is contained in any text, so those rows
        // check only the title and the file name.
        QTRY_VERIFY(std::any_of(notices.begin(), notices.end(), [&reason](const QList<QVariant>& n) {
            return n[0].toString() == "Upload failed" && n[1].toString().contains("report.pdf") &&
                   n[1].toString().contains(reason);
        }));

        // The fault was for one request: trying again stores the file.
        files->upload();
        // The failed mark goes away within the upload() call itself, before the event loop has
        // turned.
        QVERIFY(!files->hasFailed(0));
        QTRY_VERIFY_WITH_TIMEOUT(!files->isUploading(), kRunTimeoutMs);
        QCOMPARE(files->files()[0].uploadStatus, QStringLiteral("UPLOADED"));
        QCOMPARE(files->files()[0].countUpload, 100.0);
        QCOMPARE(storedObject(files->files()[0].keys), readAll(path));
    }

    void vanishedFileStopsTheRun() {
        AppSession session(standin_->origin());
        QVERIFY(AppSession::storeToken(token_));
        const QString path = session.makeFile("gone.pdf", 100);
        auto files = findController<FileController>();
        files->setFile(path, "gone.pdf", "1");
        // Removed between being added and being sent, so the record is valid in the list while its
        // file is already missing.
        QFile::remove(path);
        files->upload();
        QTRY_VERIFY_WITH_TIMEOUT(!files->isUploading(), kRunTimeoutMs);
        // Ends like any other failed record, with the run stopped and nothing posted.
        QCOMPARE(files->files()[0].uploadStatus, QStringLiteral("UPLOADING"));
        QCOMPARE(countRequests("POST", "/storage/"), 0);
    }

    void runsRequestedBackToBackUploadEachFileOnce() {
        AppSession session(standin_->origin());
        QVERIFY(AppSession::storeToken(token_));
        auto files = findController<FileController>();
        files->setFile(session.makeFile("a.pdf", 200 * 1024), "a.pdf", "1");
        files->upload();
        files->setFile(session.makeFile("b.pdf", 1000), "b.pdf", "2");
        // The event loop has not turned since the first call, so that run is still open and this
        // request meets it. Two presigns and two posts in all show that b.pdf is picked up and
        // a.pdf is not sent twice.
        files->upload();
        QTRY_VERIFY_WITH_TIMEOUT(!files->isUploading(), kRunTimeoutMs);
        QVERIFY(files->isUploaded());
        QCOMPARE(countRequests("GET", "/presign"), 2);
        QCOMPARE(countRequests("POST", "/storage/"), 2);
        for (const auto& record : files->files()) {
            QCOMPARE(record.uploadStatus, QStringLiteral("UPLOADED"));
        }
    }

    void removalDuringARunKeepsTheRunOnItsRecord() {
        AppSession session(standin_->origin());
        QVERIFY(AppSession::storeToken(token_));
        auto files = findController<FileController>();
        files->setFile(session.makeFile("a.pdf", 100), "a.pdf", "1");
        files->upload();
        QTRY_VERIFY_WITH_TIMEOUT(files->isUploaded(), kRunTimeoutMs);
        // The next post waits at the storage while the stored record in front is removed.
        standin_->addFault(Json{{"method", "POST"}, {"path", "^/storage/"}, {"delay_ms", 800}});
        files->setFile(session.makeFile("b.pdf", 100), "b.pdf", "2");
        files->setFile(session.makeFile("c.pdf", 100), "c.pdf", "3");
        files->upload();
        // b.pdf is at index 1, and the 800 ms delay holds its post long enough for the removal to
        // fall in the middle of it.
        QTRY_VERIFY_WITH_TIMEOUT(files->isInFlight(1), kRunTimeoutMs);
        // The removal moves b.pdf from index 1 to 0 and c.pdf from 2 to 1. A run that went on by
        // the old index would mark c.pdf as stored when the answer for b.pdf arrives.
        files->remove(0);
        QTRY_VERIFY_WITH_TIMEOUT(!files->isUploading(), kRunTimeoutMs);
        QCOMPARE(int(files->files().size()), 2);
        QCOMPARE(files->files()[0].filenames, QStringLiteral("b.pdf"));
        QCOMPARE(files->files()[0].uploadStatus, QStringLiteral("UPLOADED"));
        QCOMPARE(files->files()[1].uploadStatus, QStringLiteral("UPLOADED"));
        // One post each for a.pdf, b.pdf and c.pdf: the shift neither repeated a file nor skipped
        // one.
        QCOMPARE(countRequests("POST", "/storage/"), 3);
    }
};

QTEST_GUILESS_MAIN(UploadRunTest)
#include "upload_run_test.moc"
