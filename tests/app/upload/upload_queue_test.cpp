// The upload queue against the stand-in service with its fault rules: passing failures are
// tried again after growing waits, final refusals fail the record at once, a lost network
// pauses the queue, and a member's queue survives a sign-out for that member only.
#include <QSignalSpy>
#include <QtTest>

#include "app/data/data_layer.h"
#include "app/data/local/pending_upload_stash.h"
#include "app/data/model/upload_list_text.h"
#include "app/modules/main/controllers/file_controller.h"
#include "app_session.h"
#include "manual_backoff_clock.h"
#include "platform/notices.h"
#include "standin_process.h"

using namespace tandrel;
using tandrel::test::AppSession;
using tandrel::test::ManualBackoffClock;
using tandrel::test::StandinProcess;
using Phase = tandrel::UploadRecordState::Phase;

namespace {

// An upper limit for each wait, not a pause: the waits return as soon as their condition holds.
constexpr int kTimeoutMs = 30000;

QByteArray readAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QString storedList() {
    const auto value = StorageBox::open().read("UPLOAD");
    return value && value->is_string() ? toQt(value->get<std::string>()) : QString();
}

// The member the box says is signed in.
void signInAs(const QString& id, const QString& email) {
    // Writes only what the box knows of the member. The token lives in the credential store and
    // has to be set separately with storeToken().
    StorageBox::open().write("user", Json{{"id", toStd(id)}, {"email", toStd(email)}});
    StorageBox::open().write("initialPage", Json("INITIALPAGE.AUTHORIZED"));
}

// A new controller, as the next sign-in's main screen makes it.
std::shared_ptr<FileController> freshFileController() {
    // Without the removal the lookup would return the controller already registered, with its list
    // in memory, and nothing would be read from the box. A pointer the caller still holds to the
    // old one stays valid.
    Container::instance().remove<FileController>();
    return findController<FileController>();
}

}  // namespace

// One service process, its token and its member id are shared by the tests; faults and the request
// log are cleared before each. The test that kills its service starts one of its own, so the
// shared one stays up for the others.
class UploadQueueTest : public QObject {
    Q_OBJECT

  private:
    std::unique_ptr<StandinProcess> standin_;
    QString memberId_;
    QByteArray token_;

    // Compares only the start of the path, so requests count whatever key or query follows it.
    int countRequests(StandinProcess& standin, const char* method, const QString& pathStart) {
        int count = 0;
        for (const auto& entry : standin.requestLog()) {
            if (entry.value("method", "") == method &&
                toQt(entry.value("path", "")).startsWith(pathStart)) {
                ++count;
            }
        }
        return count;
    }

    // Objects lie under the member's id, so the key of a record alone does not find them. An
    // answer other than 200 gives an empty array.
    QByteArray storedObject(StandinProcess& standin, const QString& key) {
        const auto reply = standin.request(
            "GET", QStringLiteral("/storage/tandrel-uploads/uploads/%1/%2").arg(memberId_, key));
        return reply.status == 200 ? reply.body : QByteArray();
    }

    // Runs the queue to its end, moving the clock over every wait; returns the reasons the
    // record showed while it waited.
    static QStringList runThroughWaits(UploadTabController& queue, ManualBackoffClock& clock) {
        QStringList shown;
        // The bound stops a queue that would never end. Twenty is well above need: a record gets
        // eight tries and so at most seven waits.
        for (int round = 0; round < 20; ++round) {
            // Between two waits the queue does real network work, so the loop lets events run
            // until the queue has either ended or asked the clock for another wait.
            if (!QTest::qWaitFor([&] { return !queue.isUploading() || clock.hasPending(); },
                                 kTimeoutMs)) {
                break;
            }
            if (!queue.isUploading()) {
                break;
            }
            // Read before the clock moves, because fireNext() starts the next try and the waiting
            // text with its reason is then gone. Only the first record is watched, so callers use
            // a list of one.
            const UploadRecordState state = queue.state(0);
            if (state.phase == Phase::retrying) {
                shown << state.text();
            }
            clock.fireNext();
        }
        return shown;
    }

  private slots:
    // Signs in once for all tests: the token comes in a reply header, the member id in the body.
    // Later tests store this same token instead of signing in again.
    void initTestCase() {
        standin_ = std::make_unique<StandinProcess>();
        QVERIFY2(standin_->isReady(), qPrintable(standin_->errorString()));
        const auto reply = standin_->request(
            "POST", QStringLiteral("//api/v3/sign_in?email=%1&password=%2")
                        .arg(StandinProcess::kDemoEmail, StandinProcess::kDemoPassword));
        QCOMPARE(reply.status, 200);
        token_ = reply.header("token");
        memberId_ = toQt(reply.json()["message"]["user"].value("id", ""));
        QVERIFY(!token_.isEmpty());
        QVERIFY(!memberId_.isEmpty());
    }

    void init() {
        standin_->clearFaults();
        standin_->clearRequestLog();
    }

    // "times" says how many requests the fault answers before it gives way. With 3, three tries
    // fail and the fourth gets through, so failedTries is also the number of waits expected.
    void passingFailuresAreTriedAgainAfterGrowingWaits_data() {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<int>("failedTries");
        QTest::addColumn<QString>("reason");
        QTest::newRow("storage answers 503 three times")
            << R"({"method":"POST","path":"^/storage/","status":503,"body":"busy","times":3})" << 3
            << "Storage answered 503: busy";
        // For a 503 from the service itself the reason is a fixed text and the "down" in the body
        // is not shown, while the storage's 503 above carries its body along.
        QTest::newRow("service answers 503 to the presign three times")
            << R"({"method":"GET","path":"^/presign","status":503,"body":{"statusCode":503,"message":"down"},"times":3})"
            << 3 << "Service Temporarily Unavailable";
        QTest::newRow("storage answers 429 twice")
            << R"({"method":"POST","path":"^/storage/","status":429,"body":"slow down","times":2})"
            << 2 << "Storage answered 429: slow down";
        // Qt sends a post again by itself once when its connection drops before an answer.
        QTest::newRow("storage drops the connection in the middle of the body")
            << R"({"method":"POST","path":"^/storage/","drop":true,"drop_after_bytes":65536,"times":2})"
            << 1 << "";
    }
    void passingFailuresAreTriedAgainAfterGrowingWaits() {
        QFETCH(QString, fault);
        QFETCH(int, failedTries);
        QFETCH(QString, reason);
        AppSession session(standin_->origin());
        QVERIFY(AppSession::storeToken(token_));
        // Has to stand after the session, whose constructor empties the container, and before the
        // controller is looked up, so that its queue finds this clock and not a real one.
        auto clock = ManualBackoffClock::install();
        QVERIFY(standin_->addFault(Json::parse(toStd(fault))) > 0);
        // 524291 bytes, far above the 65536 after which the last row drops the connection, so the
        // break falls inside the body. The odd 3 bytes make the final piece a short one.
        const QString path = session.makeFile("report.pdf", 512 * 1024 + 3);
        auto files = findController<FileController>();
        files->setFile(path, "report.pdf", "1");
        files->upload();
        const QStringList shown = runThroughWaits(*files, *clock);

        QCOMPARE(files->files()[0].uploadStatus, QStringLiteral("UPLOADED"));
        QVERIFY(!files->hasFailed(0));
        QCOMPARE(files->state(0).text(), QStringLiteral("Uploaded"));
        QCOMPARE(storedObject(*standin_, files->files()[0].keys), readAll(path));
        // One presign per try: each try asks for a fresh form.
        QCOMPARE(countRequests(*standin_, "GET", "/presign"), failedTries + 1);
        const std::vector<qint64>& waits = clock->waits();
        QCOMPARE(int(waits.size()), failedTries);
        for (int i = 0; i < int(waits.size()); ++i) {
            // Each wait doubles and may vary by a fifth either way: 1600 to 2400 ms, then 3200 to
            // 4800, then 6400 to 9600. The ranges do not overlap, which is why the waits can be
            // required to grow strictly.
            const qint64 base = qint64(2000) << i;  // 2 s, 4 s, 8 s …
            QVERIFY2(waits[i] >= base * 8 / 10 && waits[i] <= base * 12 / 10,
                     qPrintable(QString::number(waits[i])));
            if (i > 0) {
                QVERIFY(waits[i] > waits[i - 1]);
            }
        }
        QCOMPARE(shown.size(), failedTries);
        for (const QString& text : shown) {
            QVERIFY2(text.startsWith("Retrying in ") && text.contains(reason), qPrintable(text));
        }
        // A failure that passed leaves no trace in the stored list; the field belongs to records
        // that have finally failed.
        QVERIFY(!storedList().contains("failure"));
    }

    void givesUpAfterEightTries() {
        AppSession session(standin_->origin());
        QVERIFY(AppSession::storeToken(token_));
        auto clock = ManualBackoffClock::install();
        // "times" of -1 keeps the fault up for every request. It has no body, so the reason ends
        // after the status, without a colon and text.
        standin_->addFault(Json::parse(R"({"method":"POST","path":"^/storage/","status":502,"times":-1})"));
        auto files = findController<FileController>();
        files->setFile(session.makeFile("a.pdf", 1000), "a.pdf", "1");
        files->upload();
        runThroughWaits(*files, *clock);
        QVERIFY(!files->isUploading());
        QVERIFY(files->hasFailed(0));
        QCOMPARE(files->state(0).text(), QStringLiteral("Failed: Storage answered 502"));
        // Eight posts have seven gaps between them, hence seven waits. The last has a base of 2000
        // << 6 = 128000 ms, and with the variation taken off it is still at least 102400.
        QCOMPARE(countRequests(*standin_, "POST", "/storage/"), 8);
        QCOMPARE(int(clock->waits().size()), 7);
        QCOMPARE(clock->waits().back() >= 128000 * 8 / 10, true);
    }

    // Each fault answers a single request, so it meets the first record, and the second one shows
    // that the queue goes on. A 200 from either side can be a refusal too: the storage must answer
    // 204, and a form without its url is of no use.
    void finalRefusalsFailAtOnceAndTheQueueGoesOn_data() {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QString>("reason");
        // The reason shown is the text of the Message element, not the whole XML body.
        QTest::newRow("storage answers 403")
            << R"({"method":"POST","path":"^/storage/","status":403,"body":"<Error><Code>AccessDenied</Code><Message>Policy expired</Message></Error>"})"
            << "Storage answered 403: Policy expired";
        QTest::newRow("storage answers 200 instead of 204")
            << R"({"method":"POST","path":"^/storage/","status":200,"body":""})"
            << "Storage answered 200";
        QTest::newRow("service refuses the presign")
            << R"({"method":"GET","path":"^/presign","status":422,"body":{"statusCode":422,"message":"File type not allowed"}})"
            << "File type not allowed";
        QTest::newRow("presign without url")
            << R"({"method":"GET","path":"^/presign","status":200,"body":{"fields":{"key":"k"},"headers":{}}})"
            << "the service's upload form is incomplete";
    }
    void finalRefusalsFailAtOnceAndTheQueueGoesOn() {
        QFETCH(QString, fault);
        QFETCH(QString, reason);
        AppSession session(standin_->origin());
        QVERIFY(AppSession::storeToken(token_));
        auto clock = ManualBackoffClock::install();
        QVERIFY(standin_->addFault(Json::parse(toStd(fault))) > 0);
        const QString first = session.makeFile("first.pdf", 4096);
        const QString second = session.makeFile("second.pdf", 4096);
        auto files = findController<FileController>();
        files->setFile(first, "first.pdf", "1");
        files->setFile(second, "second.pdf", "2");
        QSignalSpy notices(&Notices::instance(), &Notices::topNotice);
        files->upload();
        QTRY_VERIFY_WITH_TIMEOUT(!files->isUploading(), kTimeoutMs);

        // The manual clock never moves here, so a queue that had asked for a wait would still be
        // standing; the empty list confirms that no second try was planned.
        QVERIFY(clock->waits().empty());
        QVERIFY(files->hasFailed(0));
        QCOMPARE(files->state(0).text(), "Failed: " + reason);
        QCOMPARE(files->files()[0].countUpload, 0.0);
        QCOMPARE(files->files()[1].uploadStatus, QStringLiteral("UPLOADED"));
        QVERIFY(!files->isUploaded());  // nothing to share while a record failed
        QVERIFY(std::any_of(notices.begin(), notices.end(), [&](const QList<QVariant>& n) {
            return n[0].toString() == "Upload failed" && n[1].toString().contains("first.pdf") &&
                   n[1].toString().contains(reason);
        }));
        // The failure is kept with the record, whose stored fields stay as they were.
        const auto kept = UploadListText::read(toStd(storedList()));
        QCOMPARE(kept[0].failure.value_or(QString()), reason);
        QCOMPARE(kept[0].uploadStatus, QStringLiteral("UPLOADING"));
        QVERIFY(kept[0].isLocal);

        // The member's Retry stores it (the fault was for one request).
        files->retry(0);
        // Checked straight after the call, with no events run: retry() clears the failure at once
        // and not when the upload succeeds.
        QVERIFY(!files->hasFailed(0));
        QTRY_VERIFY_WITH_TIMEOUT(files->isUploaded(), kTimeoutMs);
        QCOMPARE(storedObject(*standin_, files->files()[0].keys), readAll(first));
        QVERIFY(!storedList().contains("failure"));
    }

    // No manual clock is installed, because a missing file must fail at once and never reach a
    // backoff wait.
    void vanishedFileFailsItsRecordOnly() {
        AppSession session(standin_->origin());
        QVERIFY(AppSession::storeToken(token_));
        const QString gone = session.makeFile("gone.pdf", 100);
        const QString kept = session.makeFile("kept.pdf", 100);
        auto files = findController<FileController>();
        files->setFile(gone, "gone.pdf", "1");
        files->setFile(kept, "kept.pdf", "2");
        // Deleted after it was added, so the queue itself has to notice at upload time.
        QFile::remove(gone);
        files->upload();
        QTRY_VERIFY_WITH_TIMEOUT(!files->isUploading(), kTimeoutMs);
        QCOMPARE(files->state(0).text(), QStringLiteral("Failed: File not found"));
        QCOMPARE(files->files()[1].uploadStatus, QStringLiteral("UPLOADED"));
        // The one presign is that of kept.pdf: the missing file is found before the service is
        // asked for a form.
        QCOMPARE(countRequests(*standin_, "GET", "/presign"), 1);
        QVERIFY(QFile::exists(kept));  // the queue deletes no file
    }

    void lostNetworkPausesWithoutSpendingTries() {
        // A service of its own, because this test kills and restarts it.
        StandinProcess standin;
        QVERIFY2(standin.isReady(), qPrintable(standin.errorString()));
        AppSession session(standin.origin());
        QVERIFY(AppSession::storeToken(standin.signIn()));
        auto clock = ManualBackoffClock::install();
        // The post waits at the storage, so the network goes while the bytes are on the way.
        const int hold = standin.addFault(
            Json::parse(R"({"method":"POST","path":"^/storage/","delay_ms":20000})"));
        const QString path = session.makeFile("big.mp4", 8 * 1024 * 1024);
        auto files = findController<FileController>();
        files->setFile(path, "big.mp4", "1");
        files->upload();
        // The hit shows that the post has reached the storage, where the delay holds it for 20 s.
        // Cutting the network sooner could catch the queue before it sends anything.
        QVERIFY(QTest::qWaitFor([&] { return standin.faultHits(hold) == 1; }, kTimeoutMs));
        // The order matters: connectivity is gone before the service dies, so when the connection
        // breaks the queue already finds no network and pauses. The other way round, the break
        // could look like a failed try and cost a wait.
        Connectivity::instance().setOverride(ConnectivityResult::none);
        standin.kill();
        QTRY_COMPARE_WITH_TIMEOUT(files->state(0).text(), QStringLiteral("Waiting for the network"),
                                  kTimeoutMs);
        // A paused queue still counts as uploading, and it holds no timer: the return of the
        // network wakes it, not the clock.
        QVERIFY(files->isUploading());
        QVERIFY(!clock->hasPending());

        // Back: the service restarted meanwhile, so the member's token is a new one.
        QVERIFY(standin.startAgain());
        // Stored before connectivity returns, because the queue goes on by itself from that moment
        // and needs the new token for its first request.
        QVERIFY(AppSession::storeToken(standin.signIn()));
        Connectivity::instance().setOverride(ConnectivityResult::wifi);
        QTRY_VERIFY_WITH_TIMEOUT(files->isUploaded(), kTimeoutMs);
        QVERIFY(clock->waits().empty());  // no try was spent on the missing network
        const auto objects = standin.request("GET", "/__standin/objects").json()["objects"];
        // One object only: the interrupted post left no second copy behind. Its key already holds
        // the full path below the bucket, so storedObject() is not used here.
        QCOMPARE(int(objects.size()), 1);
        const auto reply = standin.request(
            "GET", "/storage/tandrel-uploads/" + toQt(objects[0].value("key", "")));
        QCOMPARE(reply.body, readAll(path));
    }

    void signedOutQueueWaitsForTheSameMemberOnly() {
        AppSession session(standin_->origin());
        QVERIFY(AppSession::storeToken(token_));
        // The member must be known to the box before the session ends, because the queue is put
        // away under that member's id.
        signInAs(memberId_, StandinProcess::kDemoEmail);
        const QString path = session.makeFile("mine.pdf", 2048);
        // The service ends the session at the presign.
        standin_->addFault(Json::parse(
            R"({"method":"GET","path":"^/presign","status":401,"body":{"statusCode":401,"status":"error","message":"Unauthorized: token expired"}})"));
        auto files = findController<FileController>();
        files->setFile(path, "mine.pdf", "1");
        files->upload();
        QTRY_VERIFY_WITH_TIMEOUT(!files->isUploading(), kTimeoutMs);
        // A 401 ends the session instead of failing the record: the list leaves the box, the start
        // page changes to the signed-out one, and no failure is marked.
        QVERIFY(!StorageBox::open().hasData("UPLOAD"));
        QCOMPARE(StorageBox::open().read("initialPage").value_or(Json()), Json("INITIALPAGE.NO_AUTH"));
        QVERIFY(!files->hasFailed(0));

        // Another member signs in on this machine: nothing of the first one's queue.
        signInAs("someone-else", "other@tandrel.test");
        // From here the log holds only requests made while the other member is signed in, so the
        // count below has to be zero.
        standin_->clearRequestLog();
        auto other = freshFileController();
        QVERIFY(other->files().empty());
        QVERIFY(!StorageBox::open().hasData("UPLOAD"));
        // Signs the other member out again. Events are run before counting, so that anything
        // already queued gets its chance to show up in the log.
        StorageBox::open().erase();
        QCoreApplication::processEvents();
        QCOMPARE(countRequests(*standin_, "GET", "/presign"), 0);

        // The first member again: the queue comes back and finishes by itself.
        signInAs(memberId_, StandinProcess::kDemoEmail);
        QVERIFY(AppSession::storeToken(token_));
        // Nobody calls upload() after this: making the controller for the right member brings the
        // list back and also starts it, which is why user and token are written first.
        auto again = freshFileController();
        QCOMPARE(int(again->files().size()), 1);
        QCOMPARE(again->files()[0].files, path);
        QTRY_VERIFY_WITH_TIMEOUT(again->isUploaded(), kTimeoutMs);
        QCOMPARE(storedObject(*standin_, again->files()[0].keys), readAll(path));
        // Once back, it is kept nowhere else.
        QVERIFY(!StorageBox::open(PendingUploadStash::kBoxName)
                     .hasData("id:" + memberId_));
    }
};

QTEST_GUILESS_MAIN(UploadQueueTest)
#include "upload_queue_test.moc"
