// The upload list of a tab without a service: its stored form, loading, removal, clearing,
// progress and the checks made before a run talks to the network.
#include <QSignalSpy>
#include <QtTest>

#include "app/core/values/app_utils.h"
#include "app/data/data_layer.h"
#include "app/data/local/pending_upload_stash.h"
#include "app/modules/main/bindings/main_binding.h"
#include "app/modules/main/controllers/capture_controller.h"
#include "app/modules/main/controllers/file_controller.h"
#include "app/modules/main/controllers/recorder_controller.h"
#include "app/modules/main/widget/upload_progress_bar.h"
#include "app_session.h"
#include "platform/notices.h"

using namespace tandrel;
using tandrel::test::AppSession;

// Tests that use the box or a controller open their own AppSession first, because the lookups need
// its bindings and its empty folder.
class UploadListTest : public QObject {
    Q_OBJECT

  private:
    // Gives an empty string both for a missing key and for a value that is not a JSON string. A
    // match with list text therefore also shows that the list is stored as one string, not as a
    // JSON array.
    static QString stored(const char* key) {
        const auto value = StorageBox::open().read(QString::fromLatin1(key));
        return value && value->is_string() ? toQt(value->get<std::string>()) : QString();
    }

  private slots:
    // The comparison is textual, so it fixes the order of the keys and the number format too:
    // countUpload has to be written as 0.0, not 0.
    void addedRecordIsStoredInKeyOrder() {
        AppSession session;
        auto files = findController<FileController>();
        QSignalSpy changed(files.get(), &UploadTabController::changed);
        files->setFile("/tmp/report.pdf", "report.pdf", "1700000000000");
        QCOMPARE(changed.count(), 1);
        QVERIFY(!files->isUploaded());
        QCOMPARE(stored("UPLOAD"),
                 QStringLiteral("[{\"tempId\":\"1700000000000\",\"files\":\"/tmp/report.pdf\","
                                "\"filenames\":\"report.pdf\",\"keys\":\"\",\"uploadStatus\":"
                                "\"NO_UPLOAD\",\"countUpload\":0.0,\"isLocal\":true,\"type\":"
                                "\"UPLOAD\"}]"));
    }

    // The rows cover what isUploaded() makes of a loaded list: true for an empty array and for
    // records that are all UPLOADED, false as soon as one is not. The last row writes countUpload
    // as the integer 100, which has to load as well as 36.0 does.
    void storedListLoadsAtStart_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("count");
        QTest::addColumn<bool>("isUploaded");
        QTest::newRow("empty array") << "[]" << 0 << true;
        QTest::newRow("one waiting")
            << "[{\"tempId\":\"CAPTURE\",\"files\":\"/a.png\",\"filenames\":"
               "\"/a.png\",\"keys\":\"\",\"uploadStatus\":\"UPLOADING\","
               "\"countUpload\":36.0,\"isLocal\":true,\"type\":\"CAPTURE\"}]"
            << 1 << false;
        QTest::newRow("all stored")
            << "[{\"tempId\":\"CAPTURE\",\"files\":\"/a.png\",\"filenames\":"
               "\"/a.png\",\"keys\":\"k.png\",\"uploadStatus\":\"UPLOADED\","
               "\"countUpload\":100,\"isLocal\":false,\"type\":\"CAPTURE\"}]"
            << 1 << true;
    }
    void storedListLoadsAtStart() {
        QFETCH(QString, text);
        QFETCH(int, count);
        QFETCH(bool, isUploaded);
        AppSession session;
        // Written before the controller is looked up, because the list is read when the controller
        // starts.
        StorageBox::open().write("CAPTURE", Json(toStd(text)));
        auto capture = findController<CaptureController>();
        QCOMPARE(int(capture->files().size()), count);
        QCOMPARE(capture->isUploaded(), isUploaded);
        // A record stored as UPLOADING tells of an earlier run; right after loading, the
        // controller itself is not running.
        QVERIFY(!capture->isUploading());
        if (count == 1) {
            QCOMPARE(capture->files()[0].files, QStringLiteral("/a.png"));
        }
    }

    // What is kept aside is always a JSON array. Text that is no JSON array goes in whole, as one
    // string element, so "[{oops" becomes an array holding that string. From a proper array the
    // unreadable elements go in as they are, so "[1]" stays "[1]".
    void unreadableListIsKeptAside_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("keptAside");
        QTest::newRow("not json") << "[{oops" << "[\"[{oops\"]";
        QTest::newRow("not an array") << "{\"tempId\":\"1\"}" << "[\"{\\\"tempId\\\":\\\"1\\\"}\"]";
        QTest::newRow("element not an object") << "[1]" << "[1]";
        QTest::newRow("missing key") << "[{\"tempId\":\"1\",\"files\":\"/a\"}]"
                                     << "[{\"tempId\":\"1\",\"files\":\"/a\"}]";
        // All keys are there, but countUpload is the string "0" where a number is expected; it is
        // not converted.
        const QString wrongType =
            "{\"tempId\":\"1\",\"files\":\"/a\",\"filenames\":\"a\",\"keys\":\"\","
            "\"uploadStatus\":\"NO_UPLOAD\",\"countUpload\":\"0\",\"isLocal\":true,\"type\":\"UPLOAD\"}";
        QTest::newRow("wrong type") << "[" + wrongType + "]" << "[" + wrongType + "]";
        // Well formed and complete; only the status "DONE" is outside the known ones, and that is
        // enough to set the record aside.
        const QString unknownStatus =
            "{\"tempId\":\"1\",\"files\":\"/a\",\"filenames\":\"a\",\"keys\":\"\","
            "\"uploadStatus\":\"DONE\",\"countUpload\":0.0,\"isLocal\":true,\"type\":\"UPLOAD\"}";
        QTest::newRow("unknown status") << "[" + unknownStatus + "]" << "[" + unknownStatus + "]";
    }
    void unreadableListIsKeptAside() {
        QFETCH(QString, text);
        QFETCH(QString, keptAside);
        AppSession session;
        StorageBox::open().write("UPLOAD", Json(toStd(text)));
        auto files = findController<FileController>();
        QVERIFY(files->files().empty());
        // Unlike a stored "[]", a list that is empty because nothing could be read does not count
        // as uploaded.
        QVERIFY(!files->isUploaded());
        const auto aside = StorageBox::open().read(UploadTabController::unreadableKey("UPLOAD"));
        QVERIFY(aside);
        QCOMPARE(toQt(aside->dump()), keptAside);
        // A new file does not overwrite what was kept aside.
        files->setFile("/tmp/new.pdf", "new.pdf", "2");
        QCOMPARE(toQt(StorageBox::open().read(UploadTabController::unreadableKey("UPLOAD"))->dump()),
                 keptAside);
    }

    // The unreadable element stands between two good ones, so this shows that reading goes on
    // after it and keeps the order. The next save writes the good records and the new one; the bad
    // one stays under its own key.
    void readableRecordsSurviveAnUnreadableOne() {
        AppSession session;
        // Both %1 marks are filled by the single arg() call, giving the path and the name the same
        // ending.
        const auto good = [](const char* name) {
            return QStringLiteral(
                       "{\"tempId\":\"1\",\"files\":\"/d/%1\",\"filenames\":\"%1\",\"keys\":\"\","
                       "\"uploadStatus\":\"NO_UPLOAD\",\"countUpload\":0.0,\"isLocal\":true,"
                       "\"type\":\"UPLOAD\"}")
                .arg(QLatin1String(name));
        };
        const QString bad = "{\"tempId\":\"1\",\"files\":7}";
        StorageBox::open().write("UPLOAD", Json(toStd("[" + good("a.pdf") + "," + bad + "," + good("b.pdf") + "]")));
        auto files = findController<FileController>();
        QCOMPARE(files->filenames(), (QStringList{"a.pdf", "b.pdf"}));
        files->setFile("/d/c.pdf", "c.pdf", "3");
        // The expected third record is the same template with its tempId changed to 3, as passed
        // to setFile() above.
        QCOMPARE(stored("UPLOAD"), "[" + good("a.pdf") + "," + good("b.pdf") + "," +
                                       QString(good("c.pdf")).replace("\"tempId\":\"1\"", "\"tempId\":\"3\"") + "]");
        QCOMPARE(toQt(StorageBox::open().read(UploadTabController::unreadableKey("UPLOAD"))->dump()),
                 "[" + bad + "]");
    }

    // Signing out moves the lists aside for the member; what could not be read goes with them
    // and comes back with them at the member's next sign-in, for every tab.
    void unreadablePartsSurviveASignOut_data() {
        QTest::addColumn<QString>("key");
        for (const char* key : {"UPLOAD", "CAPTURE", "RECORD"}) {
            QTest::newRow(key) << QString::fromLatin1(key);
        }
    }
    void unreadablePartsSurviveASignOut() {
        QFETCH(QString, key);
        AppSession session;
        StorageBox& box = StorageBox::open();
        // The id decides where the lists wait after the sign-out: the stash entry checked at the
        // end is "id:usr-0001".
        const Json member{{"id", "usr-0001"}, {"email", "member@tandrel.test"}};
        box.write("user", member);
        const QString bad = "{\"tempId\":\"1\",\"files\":7}";
        box.write(key, Json(toStd("[" + bad + "]")));
        // Looks up the controller of the row's tab. The return type is spelled out because the
        // three branches return pointers to different classes, which a lambda could not deduce as
        // one type.
        const auto loaded = [&key]() -> std::shared_ptr<UploadTabController> {
            if (key == "CAPTURE") {
                return findController<CaptureController>();
            }
            if (key == "RECORD") {
                return findController<RecorderController>();
            }
            return findController<FileController>();
        };
        QVERIFY(loaded()->files().empty());
        const QString aside = UploadTabController::unreadableKey(key);
        QCOMPARE(toQt(box.read(aside).value_or(Json()).dump()), "[" + bad + "]");

        // The container is emptied so that the next lookup builds a new controller that reads the
        // box afresh. Erasing the box is the sign-out itself: it takes the kept-aside key with it.
        Container::instance().reset();
        box.erase();
        QVERIFY(!box.hasData(aside));

        // Another member finds nothing of it.
        box.write("user", Json{{"id", "usr-0002"}});
        // The reset removed the registrations, so both bindings have to run again before a lookup.
        // The user is written first, because what is brought back depends on who is signed in.
        InitialBinding::dependencies();
        MainBinding::dependencies();
        QVERIFY(loaded()->files().empty());
        QVERIFY(!box.hasData(aside));

        Container::instance().reset();
        box.erase();
        box.write("user", member);
        // Something is already kept aside when the member returns. The restored part must be
        // joined with it, not replace it or be dropped: the result holds the old element first,
        // then "newer".
        box.write(aside, Json::array({"newer"}));
        InitialBinding::dependencies();
        MainBinding::dependencies();
        // Called for the loading alone; the check is on the box.
        loaded();
        QCOMPARE(toQt(box.read(aside).value_or(Json()).dump()), "[" + bad + ",\"newer\"]");
        // Once given back, the stash entry is gone, so a later sign-in cannot add the same parts a
        // second time.
        QVERIFY(!StorageBox::open(PendingUploadStash::kBoxName).hasData("id:usr-0001"));
    }

    void removalAndClearing() {
        AppSession session;
        auto files = findController<FileController>();
        files->setFile("/tmp/a.pdf", "a.pdf", "1");
        files->setFile("/tmp/b.pdf", "b.pdf", "2");
        files->remove(5);  // outside the list: nothing removed, the list is saved anyway
        QCOMPARE(int(files->files().size()), 2);
        // Later records move up, so index 0 now means b.pdf and the second remove(0) below takes
        // that one.
        files->remove(0);
        QCOMPARE(files->files()[0].filenames, QStringLiteral("b.pdf"));
        QVERIFY(stored("UPLOAD").contains("b.pdf"));
        QVERIFY(!stored("UPLOAD").contains("a.pdf"));
        files->remove(0);
        QVERIFY(!files->isUploaded());
        // Removing the last record leaves an empty array in the box, whereas clearFile() below
        // deletes the key altogether.
        QCOMPARE(stored("UPLOAD"), QStringLiteral("[]"));

        files->setFile("/tmp/c.pdf", "c.pdf", "3");
        files->clearFile();
        QVERIFY(files->files().empty());
        QVERIFY(!StorageBox::open().hasData("UPLOAD"));
        QCOMPARE(files->uploadIndex(), 0);
    }

    // Only the first call counts: 9 of 25 is 36 %. The second would give 20 % and is ignored
    // because it is lower; the third has a total of zero and changes nothing. One signal for three
    // calls shows that ignored values are not announced either.
    void progressOnlyRises() {
        AppSession session;
        auto files = findController<FileController>();
        files->setFile("/tmp/a.pdf", "a.pdf", "1");
        QSignalSpy progress(files.get(), &UploadTabController::progressChanged);
        files->updatePersent(9, 25);
        files->updatePersent(5, 25);
        files->updatePersent(5, 0);
        QCOMPARE(files->files()[0].countUpload, 36.0);
        QCOMPARE(progress.count(), 1);
        QCOMPARE(UploadProgressBar::labelFor(36.0), QStringLiteral("36%"));
        QCOMPARE(UploadProgressBar::fillFor(36.0), 0.4);
    }

    // The bar is filled by the fraction countUpload / 100 rounded to one significant digit, not
    // one decimal: 4 gives 0.04 rather than 0.0, 96 gives 0.96 and so 1.0, 12.5 gives 0.125 and so
    // 0.1. The label is rounded separately to a whole percent, with 12.5 going up to 13%, so bar
    // and label may differ.
    void barFillHasOneSignificantDigit_data() {
        QTest::addColumn<double>("countUpload");
        QTest::addColumn<double>("fill");
        QTest::addColumn<QString>("label");
        QTest::newRow("37") << 37.0 << 0.4 << "37%";
        QTest::newRow("4") << 4.0 << 0.04 << "4%";
        QTest::newRow("96") << 96.0 << 1.0 << "96%";
        QTest::newRow("0") << 0.0 << 0.0 << "0%";
        QTest::newRow("99.6") << 99.6 << 1.0 << "100%";
        QTest::newRow("12.5") << 12.5 << 0.1 << "13%";
    }
    void barFillHasOneSignificantDigit() {
        QFETCH(double, countUpload);
        QFETCH(double, fill);
        QFETCH(QString, label);
        QCOMPARE(UploadProgressBar::fillFor(countUpload), fill);
        QCOMPARE(UploadProgressBar::labelFor(countUpload), label);
    }

    void noConnectionChangesNothing() {
        AppSession session;
        auto files = findController<FileController>();
        files->setFile("/tmp/a.pdf", "a.pdf", "1");
        const QString before = stored("UPLOAD");
        // Set only after the record is added and its stored text noted, so any difference found
        // later comes from upload().
        Connectivity::instance().setOverride(ConnectivityResult::none);
        QSignalSpy notices(&Notices::instance(), &Notices::topNotice);
        QSignalSpy changed(files.get(), &UploadTabController::changed);
        files->upload();
        // Checked without running the event loop: the refusal has to happen within the upload()
        // call. The notice carries title, message and colour in that order, with the message left
        // empty.
        QCOMPARE(notices.count(), 1);
        QCOMPARE(notices[0][0].toString(), QStringLiteral("No internet connection"));
        QCOMPARE(notices[0][1].toString(), QString());
        QCOMPARE(notices[0][2].value<QColor>(), Notices::kRed);
        QCOMPARE(changed.count(), 0);
        QVERIFY(!files->isUploading());
        QCOMPARE(files->files()[0].uploadStatus, QStringLiteral("NO_UPLOAD"));
        QCOMPARE(stored("UPLOAD"), before);
    }

    // With every record already UPLOADED the run has to end inside upload() itself, since nothing
    // here waits for events. The index is back at 0 and the record is untouched.
    void runOverNothingLeftEndsAtOnce() {
        AppSession session;
        StorageBox::open().write(
            "RECORD", Json("[{\"tempId\":\"RECORD\",\"files\":\"/a.mp4\",\"filenames\":\"/a.mp4\","
                           "\"keys\":\"a.mp4\",\"uploadStatus\":\"UPLOADED\",\"countUpload\":100.0,"
                           "\"isLocal\":false,\"type\":\"RECORD\"}]"));
        auto recorder = findController<RecorderController>();
        recorder->upload();
        QVERIFY(!recorder->isUploading());
        QVERIFY(recorder->isUploaded());
        QCOMPARE(recorder->uploadIndex(), 0);
        QCOMPARE(recorder->files()[0].uploadStatus, QStringLiteral("UPLOADED"));
    }

    void generatedFilenames() {
        AppSession session;
        // Taken before the call and compared with the time after it, so the stamp in the name is
        // bounded on both sides without relying on an exact value.
        const qint64 before = QDateTime::currentMSecsSinceEpoch();
        const QString path =
            QCoro::waitFor(AppUtils::generateFilename(QStringLiteral("screenshoot"), "png"));
        const QString folder = session.documents() + QStringLiteral("/tandrel/screenshoot");
        QVERIFY(QFileInfo(folder).isDir());
        QVERIFY2(path.startsWith(folder + "/screenshoot-"), qPrintable(path));
        QVERIFY(path.endsWith(".png"));
        // Takes what follows the last dash, then cuts the extension:
        // "…/screenshoot-1700000000000.png" gives 1700000000000. Counting from the end matters
        // because the folder's path may hold dashes of its own.
        const qint64 millis = path.section('-', -1).section('.', 0, 0).toLongLong();
        QVERIFY(millis >= before && millis <= QDateTime::currentMSecsSinceEpoch());
    }
};

QTEST_GUILESS_MAIN(UploadListTest)
#include "upload_list_test.moc"
