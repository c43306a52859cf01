// The program killed outright (SIGKILL) at random moments while it uploads its queue, writes
// its box, takes screenshots to upload and records the screen, and started again after every
// kill. The moments come from a seed that is printed, so a failing run can be replayed:
//   TANDREL_CRASH_SEED=<seed> TANDREL_CRASH_KILLS=<count> ctest -R crash_test
// After every start the box opens, nothing queued before the kill is lost, a recording that
// was running is offered and recovered as far as it was written; in the end every queued file
// is stored exactly once or says why it is not.
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QtTest>
#include <algorithm>
#include <map>
#include <memory>
#include <set>

#include "accessible_tree.h"
#include "app_session.h"
#include "app/data/model/upload_list_text.h"
#include "box_on_disk.h"
#include "platform/media/media_probe.h"
#include "program_process.h"
#include "screenrecorder/interrupted_recording.h"
#include "standin_process.h"

using namespace tandrel;
using namespace tandrel::test;

namespace {

// A seed whose ten rounds include cut-off recordings and a share.
constexpr quint32 kDefaultSeed = 7;
constexpr int kDefaultKills = 10;
constexpr int kQueuedFiles = 6;

int environmentNumber(const char* name, int fallback) {
    bool ok = false;
    const int value = qEnvironmentVariableIntValue(name, &ok);
    return ok && value >= 0 ? value : fallback;
}

}  // namespace

class CrashTest : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase();
    void cleanupTestCase();
    void survivesKillsAtRandomMoments();

  private:
    // What the stand-in stores, counted by the name of the uploaded file.
    std::map<QString, int> storedByName();
    void noFileStoredTwice();
    // Counts the copies storage kept while the killed program could not learn of them.
    void countBlindCopies();
    // Checks after a start; fails the test on the first broken promise.
    void checkAfterStart(ProgramProcess& program, int round);
    void answerInterruptedRecording(ProgramProcess& program, int round);
    void actAndKill(ProgramProcess& program, QRandomGenerator& random, int round);
    void rememberQueued();
    // Shares the stored screenshots to one conversation through the window's share panel.
    void share(ProgramProcess& program, int round);
    // Every chat message the service delivered, counted by conversation and file.
    std::map<std::pair<QString, QString>, int> deliveredByFile();
    void noMessageSentTwice();
    void finalCheck();

    std::unique_ptr<StandinProcess> standin_;
    std::unique_ptr<AppSession> session_;
    QProcessEnvironment environment_;
    // Every file a list held on disk just before a kill, with its list.
    std::map<QString, QString> queued_;
    // Queued files the test removed from disk behind the program's back.
    std::set<QString> removed_;
    // The recording that the last kill cut off: how long it ran (0 for none) and how much of it
    // its leftover held at that moment, as a copy of the leftover reads (0 for no picture).
    qint64 cutRecordingMs_ = 0;
    double writtenSeconds_ = 0;
    QTemporaryDir scratch_;
    int recordingsRecovered_ = 0;
    int shares_ = 0;
    // Storage kept a copy and answered, but the program was killed before it read the answer:
    // the next start must send the file again, with a new presign and so a new key. Counted
    // per file name; every other second copy is a fault.
    std::map<QString, int> blindCopies_;
    qint64 loggedUpTo_ = 0;
    int recordingsDeleted_ = 0;
};

void CrashTest::initTestCase() {
    QString error;
    // Started before the program, which then shows its widgets there.
    QVERIFY2(AccessibleTree::connectBus(&error), qPrintable(error));
    standin_ = std::make_unique<StandinProcess>();
    QVERIFY2(standin_->isReady(), qPrintable(standin_->errorString()));
    const auto signIn = standin_->request(
        "POST", QStringLiteral("//api/v3/sign_in?email=%1&password=%2")
                    .arg(StandinProcess::kDemoEmail, StandinProcess::kDemoPassword));
    QCOMPARE(signIn.status, 200);
    session_ = std::make_unique<AppSession>(standin_->origin());
    QVERIFY(AppSession::storeToken(signIn.header("token")));

    // Signed in, with files of a few megabytes waiting on the Upload File tab.
    std::vector<FileUpload> waiting;
    for (int i = 0; i < kQueuedFiles; ++i) {
        const QString name = QStringLiteral("queued-%1.bin").arg(i);
        const QString path = session_->makeFile(name, (2 + 2 * i) * 1024 * 1024 + i);
        QVERIFY(!path.isEmpty());
        waiting.push_back(FileUpload::create(path, name, QString::number(i + 1), "UPLOAD"));
        queued_[path] = QStringLiteral("UPLOAD");
    }
    StorageBox& box = StorageBox::open();
    box.write("initialPage", Json("INITIALPAGE.AUTHORIZED"));
    box.write("user", signIn.json()["message"]["user"]);
    box.write("UPLOAD", Json(UploadListText::write(waiting)));
    QVERIFY(box.flush());
    StorageBox::closeAllForTesting();

    // Storage answers slowly, so kills land amid uploads, and fails one answer in ten.
    QVERIFY(standin_->addFault(Json::parse(
                R"({"method":"POST","path":"^/storage/","status":503,"every":10,"times":-1})")) >= 0);
    QVERIFY(standin_->addFault(Json::parse(
                R"({"method":"POST","path":"^/storage/","delay_ms":400,"times":-1})")) >= 0);

    environment_ = QProcessEnvironment::systemEnvironment();
    environment_.insert("QT_LINUX_ACCESSIBILITY_ALWAYS_ON", "1");
}

void CrashTest::cleanupTestCase() {
    session_.reset();
    standin_.reset();
}

std::map<QString, int> CrashTest::storedByName() {
    std::map<QString, int> counts;
    const Json objects = standin_->request("GET", "/__standin/objects").json()["objects"];
    for (const auto& object : objects) {
        ++counts[toQt(object.value("file_name", ""))];
    }
    return counts;
}

void CrashTest::noFileStoredTwice() {
    for (const auto& [name, count] : storedByName()) {
        const int blind = blindCopies_.count(name) ? blindCopies_.at(name) : 0;
        QVERIFY2(count <= 1 + blind, qPrintable(QStringLiteral("%1 stored %2 times, %3 of them "
                                                               "unknown to a killed program")
                                                    .arg(name).arg(count).arg(blind)));
    }
}

void CrashTest::countBlindCopies() {
    std::set<QString> notRecorded;
    const BoxOnDisk box = BoxOnDisk::read(session_->documents());
    for (const char* key : BoxOnDisk::kListKeys) {
        for (const FileUpload& record : box.list(key)) {
            if (record.uploadStatus != FileUpload::kUploaded) {
                notRecorded.insert(QFileInfo(record.files).fileName());
            }
        }
    }
    for (const auto& entry : standin_->requestLog(loggedUpTo_)) {
        loggedUpTo_ = std::max(loggedUpTo_, entry.value("seq", qint64(0)));
        if (entry.value("status", 0) != 204 || !entry.contains("upload")) {
            continue;
        }
        // Keys end in "<16 hex digits>-<file name>".
        const QString last = toQt(entry["upload"].value("key", "")).section('/', -1);
        const QString name = last.mid(last.indexOf('-') + 1);
        if (notRecorded.count(name) == 1) {
            ++blindCopies_[name];
            qInfo("%s was stored as the program was killed, before it knew", qPrintable(name));
        }
    }
}

std::map<std::pair<QString, QString>, int> CrashTest::deliveredByFile() {
    std::map<std::pair<QString, QString>, int> counts;
    const Json messages = standin_->request("GET", "/__standin/messages").json()["messages"];
    for (const auto& delivered : messages) {
        const Json& message = delivered["message"];
        if (!message.is_object() || !message.contains("attachments_attributes")) {
            continue;
        }
        for (const auto& attachment : message["attachments_attributes"]) {
            ++counts[{toQt(delivered.value("conversation_id", "")),
                      toQt(attachment.value("display_name", ""))}];
        }
    }
    return counts;
}

void CrashTest::noMessageSentTwice() {
    for (const auto& [sent, count] : deliveredByFile()) {
        QVERIFY2(count == 1, qPrintable(QStringLiteral("%1 sent %2 times to %3")
                                            .arg(sent.second).arg(count).arg(sent.first)));
    }
}

void CrashTest::share(ProgramProcess& program, int round) {
    const AccessibleTree tree(program.pid());
    std::optional<AccessibleTree::Node> node;
    const auto act = [&](const QString& name, const QString& role, const QString& action,
                         const std::optional<AccessibleTree::Node>& within = std::nullopt) {
        return QTest::qWaitFor(
                   [&] {
                       node = within ? tree.findIn(*within, name, role) : tree.find(name, role);
                       return node.has_value();
                   },
                   20000) &&
               tree.act(*node, action);
    };
    const QString press = QStringLiteral("Press");
    const QString button = QStringLiteral("push button");
    QVERIFY2(act(QStringLiteral("Screenshoot"), {}, press),
             qPrintable(QStringLiteral("round %1: no tab").arg(round)));
    QVERIFY2(act(QStringLiteral("Select Chat and Channels"), button, press),
             qPrintable(QStringLiteral("round %1: no share panel").arg(round)));
    std::optional<AccessibleTree::Node> picker;
    QVERIFY(QTest::qWaitFor(
        [&] { return (picker = tree.find(QStringLiteral("Select Chat and Channels"),
                                         QStringLiteral("dialog"))).has_value(); },
        20000));
    QVERIFY2(act(QStringLiteral("Design"), QStringLiteral("check box"), QStringLiteral("Toggle"), picker),
             qPrintable(QStringLiteral("round %1: no conversation").arg(round)));
    QVERIFY(QTest::qWaitFor([&] { return tree.isChecked(*node); }, 10000));
    QVERIFY(act(QStringLiteral("Close"), button, press, picker));
    QVERIFY2(act(QStringLiteral("Send File"), button, press),
             qPrintable(QStringLiteral("round %1: no send button").arg(round)));
    ++shares_;
}

void CrashTest::rememberQueued() {
    const BoxOnDisk box = BoxOnDisk::read(session_->documents());
    for (const char* key : BoxOnDisk::kListKeys) {
        for (const FileUpload& record : box.list(key)) {
            queued_.emplace(record.files, QString::fromLatin1(key));
        }
    }
}

void CrashTest::checkAfterStart(ProgramProcess& program, int round) {
    const BoxOnDisk box = BoxOnDisk::read(session_->documents());
    QVERIFY2(box.mainReadable(), qPrintable(QStringLiteral("round %1: the box file does not "
                                                           "read after the start").arg(round)));
    std::set<QString> listed;
    for (const char* key : BoxOnDisk::kListKeys) {
        QVERIFY2(box.listReadable(key),
                 qPrintable(QStringLiteral("round %1: the %2 list does not read").arg(round).arg(key)));
        for (const FileUpload& record : box.list(key)) {
            QVERIFY2(listed.insert(record.files).second,
                     qPrintable(QStringLiteral("round %1: %2 listed twice").arg(round).arg(record.files)));
        }
    }
    // A file leaves its list only once it was shared.
    std::set<QString> delivered;
    for (const auto& [sent, count] : deliveredByFile()) {
        delivered.insert(sent.second);
    }
    for (auto it = queued_.begin(); it != queued_.end();) {
        if (listed.count(it->first) == 0 && delivered.count(it->first) == 1) {
            it = queued_.erase(it);
            continue;
        }
        QVERIFY2(listed.count(it->first) == 1,
                 qPrintable(QStringLiteral("round %1: %2, queued on %3 before the kill, is lost")
                                .arg(round).arg(it->first, it->second)));
        ++it;
    }
    noFileStoredTwice();
    noMessageSentTwice();
    if (cutRecordingMs_ > 0) {
        answerInterruptedRecording(program, round);
    }
    QVERIFY2(program.isRunning(), qPrintable(QStringLiteral("round %1: the program ended").arg(round)));
}

void CrashTest::answerInterruptedRecording(ProgramProcess& program, int round) {
    const QString folder = session_->documents() + QStringLiteral("/tandrel/recorder");
    const QList<InterruptedRecording> left = InterruptedRecording::findIn(folder);
    QVERIFY2(left.size() == 1, qPrintable(QStringLiteral("round %1: %2 recordings left over, "
                                                         "expected the one cut off")
                                              .arg(round).arg(left.size())));
    const InterruptedRecording leftover = left.first();
    const AccessibleTree tree(program.pid());
    const bool withPicture = writtenSeconds_ > 0;
    const QString button = withPicture ? QStringLiteral("Open the interrupted recording")
                                       : QStringLiteral("Delete the interrupted recording");
    std::optional<AccessibleTree::Node> node;
    QVERIFY2(QTest::qWaitFor([&] { return (node = tree.find(button)).has_value(); }, 30000),
             qPrintable(QStringLiteral("round %1: no offer of the interrupted recording").arg(round)));
    QVERIFY(tree.act(*node, QStringLiteral("Press")));
    QVERIFY2(QTest::qWaitFor([&] { return !QFileInfo::exists(leftover.leftoverPath()); }, 60000),
             qPrintable(QStringLiteral("round %1: the leftover stays after the answer").arg(round)));
    if (withPicture) {
        const MediaInfo info = MediaProbe::probe(leftover.path());
        QCOMPARE(info.status, MediaInfo::Status::Ok);
        const double ran = cutRecordingMs_ / 1000.0;
        qInfo("round %d: %.2f s recovered of %.2f s written by a recording cut off after %.2f s",
              round, info.durationSeconds, writtenSeconds_, ran);
        // Everything the fragments held, and nothing that was never recorded.
        QVERIFY2(info.durationSeconds >= writtenSeconds_ - 0.1 && info.durationSeconds < ran + 0.5,
                 qPrintable(QStringLiteral("round %1: %2 s kept of %3 s written in %4 s")
                                .arg(round).arg(info.durationSeconds).arg(writtenSeconds_).arg(ran)));
        ++recordingsRecovered_;
    } else {
        QVERIFY(!QFileInfo::exists(leftover.path()));
        ++recordingsDeleted_;
    }
    QVERIFY(InterruptedRecording::findIn(folder).isEmpty());
    cutRecordingMs_ = 0;
}

void CrashTest::actAndKill(ProgramProcess& program, QRandomGenerator& random, int round) {
    const int captures = int(random.bounded(3));
    for (int i = 0; i < captures; ++i) {
        const QString refused =
            program.callBus(QStringLiteral("Capture"), {QStringLiteral("screen"), 0.0, false, true});
        // One screenshot at a time: a refusal while the last one is taken is an answer too.
        QVERIFY2(refused.isEmpty() || refused.startsWith(QStringLiteral("app.tandrel.Desktop1.Error.Refused")),
                 qPrintable(QStringLiteral("round %1: capture: %2").arg(round).arg(refused)));
        QTest::qWait(int(random.bounded(50, 400)));
    }
    // Screenshots all stored: now and then the member shares them.
    const std::vector<FileUpload> captured = BoxOnDisk::read(session_->documents()).list("CAPTURE");
    const bool stored = !captured.empty() &&
                        std::all_of(captured.begin(), captured.end(), [](const FileUpload& record) {
                            return record.uploadStatus == FileUpload::kUploaded;
                        });
    const bool sharing = stored && random.bounded(100) < 50;
    if (sharing) {
        share(program, round);
        if (QTest::currentTestFailed()) {
            return;
        }
    }
    QElapsedTimer recording;
    if (!sharing && random.bounded(100) < 35) {
        const QString refused = program.callBus(QStringLiteral("Record"), {QStringLiteral("screen")});
        QVERIFY2(refused.isEmpty(), qPrintable(QStringLiteral("round %1: record: %2").arg(round).arg(refused)));
        // The recording starts after its countdown, with its file.
        const QString folder = session_->documents() + QStringLiteral("/tandrel/recorder");
        QVERIFY2(QTest::qWaitFor(
                     [&] {
                         return !QDir(folder).entryList({QStringLiteral(".*.part")},
                                                        QDir::Files | QDir::Hidden).isEmpty();
                     },
                     20000),
                 qPrintable(QStringLiteral("round %1: the recording did not start").arg(round)));
        recording.start();
    }
    QTest::qWait(int(sharing              ? random.bounded(0, 1500)
                     : recording.isValid() ? random.bounded(200, 5000)
                                           : random.bounded(200, 4000)));
    rememberQueued();
    program.killHard();
    cutRecordingMs_ = recording.isValid() ? recording.elapsed() : 0;
    writtenSeconds_ = 0;
    if (cutRecordingMs_ > 0) {
        // What the leftover holds now is what a recovery must keep.
        const QList<InterruptedRecording> left = InterruptedRecording::findIn(
            session_->documents() + QStringLiteral("/tandrel/recorder"));
        QVERIFY2(left.size() == 1, qPrintable(QStringLiteral("round %1: %2 leftovers of the cut "
                                                             "recording").arg(round).arg(left.size())));
        const QString copy = scratch_.filePath(QStringLiteral("written-%1.mp4").arg(round));
        QVERIFY(QFile::copy(left.first().leftoverPath(), copy));
        const MediaInfo written = MediaProbe::probe(copy);
        writtenSeconds_ = written.status == MediaInfo::Status::Ok ? written.durationSeconds : 0;
        QFile::remove(copy);
    }
    // A form sent whole before the kill is still stored and answered: storage holds a short
    // delay and then the program's last request.
    QTest::qWait(1500);
    countBlindCopies();
    qInfo("round %d: killed with %d captures asked%s%s", round, captures, sharing ? ", sharing" : "",
          recording.isValid() ? qPrintable(QStringLiteral(", recording %1 ms").arg(cutRecordingMs_))
                              : "");
    const BoxOnDisk box = BoxOnDisk::read(session_->documents());
    QVERIFY2(box.readable(), qPrintable(QStringLiteral("round %1: neither box file reads after the "
                                                       "kill").arg(round)));
}

void CrashTest::finalCheck() {
    const BoxOnDisk box = BoxOnDisk::read(session_->documents());
    const std::map<QString, int> stored = storedByName();
    const Json objects = standin_->request("GET", "/__standin/objects").json()["objects"];
    int uploaded = 0;
    for (const char* key : BoxOnDisk::kListKeys) {
        for (const FileUpload& record : box.list(key)) {
            const QString name = QFileInfo(record.files).fileName();
            const bool exists = QFileInfo::exists(record.files);
            if (record.uploadStatus == FileUpload::kUploaded) {
                ++uploaded;
                QVERIFY2(!record.isLocal, qPrintable(record.files));
                const auto it = stored.find(name);
                const int blind = blindCopies_.count(name) ? blindCopies_.at(name) : 0;
                QVERIFY2(it != stored.end() && it->second == 1 + blind,
                         qPrintable(QStringLiteral("%1 is marked stored but storage holds it %2 times")
                                        .arg(name).arg(it == stored.end() ? 0 : it->second)));
                bool recordedKey = false;
                for (const auto& object : objects) {
                    if (toQt(object.value("file_name", "")) == name) {
                        recordedKey = recordedKey ||
                                      toQt(object.value("key", "")).endsWith("/" + record.keys);
                        if (exists) {
                            QCOMPARE(object.value("size", qint64(-1)), QFileInfo(record.files).size());
                        }
                    }
                }
                QVERIFY2(recordedKey, qPrintable(QStringLiteral("%1: no stored object under the "
                                                                "record's key").arg(name)));
            } else {
                // Not stored: the record says why, and a missing file is named as such.
                QVERIFY2(record.failure.has_value(),
                         qPrintable(QStringLiteral("%1 is neither stored nor failed").arg(record.files)));
                QVERIFY2(exists || record.failure->contains(QStringLiteral("not found")),
                         qPrintable(QStringLiteral("%1 is missing but its record says: %2")
                                        .arg(record.files, *record.failure)));
            }
            QVERIFY2(exists || removed_.count(record.files) == 1,
                     qPrintable(QStringLiteral("%1 has gone from disk").arg(record.files)));
        }
    }
    int storedObjects = 0;
    for (const auto& [name, count] : stored) {
        storedObjects += count;
    }
    int blind = 0;
    for (const auto& [name, count] : blindCopies_) {
        blind += count;
    }
    // Shared files have left their lists; their copies stay in storage.
    std::set<QString> listed;
    for (const char* key : BoxOnDisk::kListKeys) {
        for (const FileUpload& record : box.list(key)) {
            listed.insert(record.files);
        }
    }
    std::set<QString> sharedAway;
    for (const auto& [sent, count] : deliveredByFile()) {
        if (listed.count(sent.second) == 0) {
            sharedAway.insert(sent.second);
        }
    }
    // Nothing stored that no list or share accounts for.
    QCOMPARE(storedObjects, uploaded + blind + int(sharedAway.size()));
}

void CrashTest::survivesKillsAtRandomMoments() {
    const quint32 seed = quint32(environmentNumber("TANDREL_CRASH_SEED", int(kDefaultSeed)));
    const int kills = environmentNumber("TANDREL_CRASH_KILLS", kDefaultKills);
    qInfo("crash seed %u, %d kills; replay with TANDREL_CRASH_SEED=%u TANDREL_CRASH_KILLS=%d", seed,
          kills, seed, kills);
    QRandomGenerator random(seed);
    // The program's own output, kept where TANDREL_CRASH_LOG says (else dropped with the test).
    const QString log = qEnvironmentVariable("TANDREL_CRASH_LOG", scratch_.filePath("program.log"));
    int survived = 0;
    for (int round = 0; round <= kills; ++round) {
        // Now and then a file waiting in the queue disappears while the program is down.
        if (round > 0 && random.bounded(100) < 15) {
            for (const FileUpload& record : BoxOnDisk::read(session_->documents()).list("UPLOAD")) {
                if (record.uploadStatus != FileUpload::kUploaded && removed_.count(record.files) == 0) {
                    QVERIFY(QFile::remove(record.files));
                    removed_.insert(record.files);
                    break;
                }
            }
        }
        ProgramProcess program(QStringLiteral(TANDREL_BIN), environment_, log);
        QString error;
        QVERIFY2(program.start(&error), qPrintable(QStringLiteral("round %1: %2").arg(round).arg(error)));
        checkAfterStart(program, round);
        if (QTest::currentTestFailed()) {
            return;
        }
        if (round > 0) {
            ++survived;
        }
        if (round == kills) {
            // The last start works its queue to the end.
            const bool settled = QTest::qWaitFor(
                [&] {
                    const BoxOnDisk box = BoxOnDisk::read(session_->documents());
                    for (const char* key : BoxOnDisk::kListKeys) {
                        for (const FileUpload& record : box.list(key)) {
                            if (record.uploadStatus != FileUpload::kUploaded && !record.failure) {
                                return false;
                            }
                        }
                    }
                    return true;
                },
                240000);
            QVERIFY2(settled, "the queue did not come to an end");
            QVERIFY(program.stop());
            finalCheck();
            break;
        }
        actAndKill(program, random, round);
        if (QTest::currentTestFailed()) {
            return;
        }
    }
    int blind = 0;
    for (const auto& [name, count] : blindCopies_) {
        blind += count;
    }
    qInfo("crash_points_survived %d of %d; %d recordings recovered, %d without picture deleted, "
          "%d shares, %d files stored again after a kill hid their first copy", survived, kills,
          recordingsRecovered_, recordingsDeleted_, shares_, blind);
    QCOMPARE(survived, kills);
}

QTEST_GUILESS_MAIN(CrashTest)
#include "crash_test.moc"
