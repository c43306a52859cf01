// The main window's file tabs: the drop rule, thumbnails, the upload button and delete icon
// rules, the progress bar and the messages of preview windows.
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QStackedWidget>
#include <QTcpServer>
#include <QTcpSocket>
#include <QToolButton>
#include <QtTest>

#include "app/data/data_layer.h"
#include "app/modules/main/controllers/capture_controller.h"
#include "app/modules/main/controllers/file_controller.h"
#include "app/modules/main/controllers/recorder_controller.h"
#include "app/modules/main/views/capture_view.h"
#include "app/modules/main/views/main_tab_view.h"
#include "app/modules/main/views/upload_view.h"
#include "app/modules/main/widget/custom_drop_file.h"
#include "app/modules/main/widget/file_tab_strip.h"
#include "app/modules/main/widget/list_file.h"
#include "app/modules/main/widget/upload_progress_bar.h"
#include "app/modules/notif/controllers/notif_controller.h"
#include "app_session.h"
#include "platform/file_picker.h"
#include "platform/multi_window.h"
#include "platform/notices.h"

using namespace tandrel;
using tandrel::test::AppSession;

namespace {

// Nothing listens there: a run that reaches the network stops at its presign.
const QString kClosedOrigin = QStringLiteral("http://127.0.0.1:9");

// One stored list entry as JSON text. The values are put in without escaping, so a path must hold
// no quote or backslash. The percentage gets one decimal: 36 becomes 36.0.
QString record(const QString& path, const QString& status, double percent, bool local) {
    return QStringLiteral(
               "{\"tempId\":\"1\",\"files\":\"%1\",\"filenames\":\"%2\",\"keys\":\"\","
               "\"uploadStatus\":\"%3\",\"countUpload\":%4,\"isLocal\":%5,"
               "\"type\":\"UPLOAD\"}")
        .arg(path, QFileInfo(path).fileName(), status, QString::number(percent, 'f', 1),
             local ? "true" : "false");
}

// A service that takes connections and never answers: a run started against it stays on its
// first presign.
class SilentService {
  public:
    // listen() gets no port, so the system picks a free one, and origin() is right once the
    // constructor is done. The sockets are kept open but not read or answered, which leaves the
    // client waiting.
    SilentService() {
        server_.listen(QHostAddress::LocalHost);
        QObject::connect(&server_, &QTcpServer::newConnection, [this] {
            // One signal may stand for several waiting connections, so all of them are taken.
            while (QTcpSocket* socket = server_.nextPendingConnection()) {
                socket->setParent(&server_);
            }
        });
    }
    QString origin() const { return QStringLiteral("http://127.0.0.1:%1").arg(server_.serverPort()); }

  private:
    QTcpServer server_;
};

// Null means that the row offers no delete icon; several tests use it for exactly that.
QToolButton* deleteButton(QWidget* root, const QString& name) {
    for (auto* button : root->findChildren<QToolButton*>()) {
        if (button->accessibleName() == "Delete " + name) {
            return button;
        }
    }
    return nullptr;
}

// Works as deleteButton() does, for the row's menu button.
QToolButton* moreButton(QWidget* root, const QString& name) {
    for (auto* button : root->findChildren<QToolButton*>()) {
        if (button->accessibleName() == "More for " + name) {
            return button;
        }
    }
    return nullptr;
}

// Makes a PNG that can really be decoded, for the tests that copy pictures. Gives an empty path
// when it cannot be saved.
QString writePicture(const QString& path) {
    QImage image(64, 40, QImage::Format_RGB32);
    image.fill(QColor(20, 120, 220));
    return image.save(path, "PNG") ? path : QString();
}

// Gives an empty result when the file cannot be opened.
QByteArray contentOf(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Lets a plain test function follow the countdown: it runs up to the first wait when called and
// goes on from the event loop, also when the returned task is dropped. The shared pointer keeps
// the controller alive meanwhile, while the two flags must outlive the countdown. ranOut is set
// before finished, so whoever waits for finished can read both.
QCoro::Task<> recordCountdown(std::shared_ptr<CaptureController> controller, bool* finished,
                              bool* ranOut) {
    *ranOut = co_await controller->countDown();
    *finished = true;
}

}  // namespace

// Each test opens an AppSession first and then works on the controllers findController() gives,
// the same ones the views use. Tests that need a run to stay in progress point the session at
// SilentService; the others use the closed origin.
class MainWindowTest : public QObject {
    Q_OBJECT

  private slots:
    void dropTakesOnlyAcceptedExistingFiles_data() {
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QStringList>("added");
        // The match is by exact case: "a.PNG" is refused although "s.png" is taken in the next
        // row.
        QTest::newRow("mixed") << QStringList{"a.PNG", "b.txt", "c.pdf"} << QStringList{"c.pdf"};
        QTest::newRow("all kinds")
            << QStringList{"p.jpg", "q.jpeg", "r.doc", "s.png", "t.mp4", "u.mov"}
            << QStringList{"p.jpg", "q.jpeg", "r.doc", "s.png", "t.mp4", "u.mov"};
        QTest::newRow("no extension") << QStringList{"README"} << QStringList{};
        QTest::newRow("xls refused") << QStringList{"sheet.xls", "MOVIE.MOV"} << QStringList{};
    }
    void dropTakesOnlyAcceptedExistingFiles() {
        QFETCH(QStringList, names);
        QFETCH(QStringList, added);
        AppSession session(kClosedOrigin);
        QStringList paths;
        for (const QString& name : names) {
            // The files really exist, so a name that is not added was refused for its extension.
            paths << session.makeFile(name, 10);
        }
        // Has an accepted extension but no file behind it, so it covers the other half of the rule
        // in every row.
        paths << session.documents() + "/missing.pdf";
        UploadView view;
        view.handleDrop(paths);
        auto files = findController<FileController>();
        QStringList names_;
        for (const auto& record : files->files()) {
            names_ << record.filenames;
            QCOMPARE(record.type, QStringLiteral("UPLOAD"));
            // Dropped files get a positive number as id, unlike the fixed "CAPTURE" of a
            // screenshot's record.
            QVERIFY(record.tempId.toLongLong() > 0);
        }
        QCOMPARE(names_, added);
        if (added.isEmpty()) {
            // A run over an empty list ends at once.
            QVERIFY(files->isUploaded());
            QVERIFY(!files->isUploading());
        } else {
            // The drop starts the run by itself: the first record is already at work without a
            // press of the upload button.
            QCOMPARE(files->files()[0].uploadStatus, QStringLiteral("UPLOADING"));
        }
    }

    // Pictures are their own thumbnail, so the path comes back unchanged; other kinds get an icon
    // from the program's resources.
    void thumbnailsByExtension_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("thumbnail");
        QTest::newRow("png") << "/d/shot.png"
                             << "/d/shot.png";
        QTest::newRow("jpg") << "/d/a.jpg"
                             << "/d/a.jpg";
        QTest::newRow("jpeg") << "/d/a.jpeg"
                              << "/d/a.jpeg";
        QTest::newRow("PNG is not a picture") << "/d/a.PNG"
                                              << ":/images/icon-file-unknow.png";
        QTest::newRow("doc") << "/d/a.doc"
                             << ":/images/icon-file-doc.png";
        QTest::newRow("pdf") << "/d/a.pdf"
                             << ":/images/icon-file-pdf.png";
        QTest::newRow("xls") << "/d/a.xls"
                             << ":/images/icon-file-xls.png";
        QTest::newRow("ppt") << "/d/a.ppt"
                             << ":/images/icon-file-ppt.png";
        QTest::newRow("mp4") << "/d/a.mp4"
                             << ":/images/icon-file-video.png";
        QTest::newRow("mov") << "/d/a.mov"
                             << ":/images/icon-file-video.png";
        QTest::newRow("no dot") << "/d/README"
                                << ":/images/icon-file-unknow.png";
        QTest::newRow("other") << "/d/a.zip"
                               << ":/images/icon-file-unknow.png";
    }
    void thumbnailsByExtension() {
        QFETCH(QString, path);
        QFETCH(QString, thumbnail);
        QCOMPARE(ListFile::thumbnailFor(path), thumbnail);
        // A wrong resource name gives a null pixmap without an error, so the icons are loaded too.
        // The picture rows name files that do not exist and are left out.
        if (thumbnail.startsWith(":/")) {
            QVERIFY2(!QPixmap(thumbnail).isNull(), qPrintable(thumbnail));
        }
    }

    void uploadButtonShowsWhileSomethingIsLeft_data() {
        // The button needs both a record that is not stored yet and no run in progress; the last
        // row has the first but not the second.
        QTest::addColumn<QStringList>("statuses");
        QTest::addColumn<bool>("running");
        QTest::addColumn<bool>("shown");
        QTest::newRow("waiting file") << QStringList{"NO_UPLOAD"} << false << true;
        QTest::newRow("all stored") << QStringList{"UPLOADED", "UPLOADED"} << false << false;
        QTest::newRow("one left among stored") << QStringList{"UPLOADED", "NO_UPLOAD"} << false << true;
        QTest::newRow("run going on") << QStringList{"NO_UPLOAD"} << true << false;
    }
    void uploadButtonShowsWhileSomethingIsLeft() {
        QFETCH(QStringList, statuses);
        QFETCH(bool, running);
        QFETCH(bool, shown);
        // Never answers, so in the row with a run it is still going on when the button is looked
        // at.
        SilentService service;
        AppSession session(service.origin());
        QStringList records;
        for (int i = 0; i < statuses.size(); ++i) {
            const bool stored = statuses[i] == "UPLOADED";
            // A stored file is at 100 percent and no longer local; a waiting one is at 0 and
            // local.
            records << record(session.makeFile(QStringLiteral("f%1.pdf").arg(i), 10), statuses[i],
                              stored ? 100 : 0, !stored);
        }
        // The list is kept as one JSON string that holds the array's text, not as an array. It
        // goes into the box before the controller is asked for, so that the controller starts with
        // it.
        StorageBox::open().write("UPLOAD", Json(toStd("[" + records.join(',') + "]")));
        auto files = findController<FileController>();
        ListFile list(TABS::UPLOAD, [&] { files->upload(); });
        if (running) {
            list.uploadButton()->click();
        }
        // The list is not shown on screen, so isVisible() would be false in each row.
        // isVisibleTo() tells whether the button would show along with the list.
        QCOMPARE(list.uploadButton()->isVisibleTo(&list), shown);
    }

    void queuedRowsOfARunningUploadCannotBeDeleted() {
        SilentService service;
        AppSession session(service.origin());
        auto files = findController<FileController>();
        // The ids are given by hand and differ, so the two records can be told apart.
        files->setFile(session.makeFile("a.pdf", 10), "a.pdf", "1");
        files->setFile(session.makeFile("b.pdf", 10), "b.pdf", "2");
        ListFile list(TABS::UPLOAD, [&] { files->upload(); });
        QVERIFY(deleteButton(&list, "a.pdf"));
        list.uploadButton()->click();
        // The run counts as going on as soon as the click returns, without a turn of the event
        // loop.
        QVERIFY(files->isUploading());
        // The first presign waits at the service: "a.pdf" is posted, "b.pdf" waits its turn.
        QVERIFY(!deleteButton(&list, "a.pdf"));
        QVERIFY(!deleteButton(&list, "b.pdf"));
        // The queued file has a progress bar as well, not just the one being sent.
        QCOMPARE(list.findChildren<UploadProgressBar*>().size(), 2);
    }

    void failedRowLooksFailedUntilRetried() {
        AppSession session(kClosedOrigin);
        // Stored at 100 % by a run that never got its 204; its file is gone since.
        StorageBox::open().write(
            "UPLOAD", Json(toStd("[" + record(session.documents() + "/sent.pdf", "UPLOADING", 100, true) + "]")));
        auto files = findController<FileController>();
        ListFile list(TABS::UPLOAD, [&] { files->upload(); });
        // The upload button is not pressed: the record left at "UPLOADING" is taken up by itself
        // and fails because its file does not exist.
        QTRY_VERIFY_WITH_TIMEOUT(files->hasFailed(0), 20000);
        // Nothing may read "100%" beside the failure.
        for (auto* bar : list.findChildren<UploadProgressBar*>()) {
            // A hidden bar may keep its old label, so only a bar that would be seen counts.
            QVERIFY2(!bar->isVisibleTo(&list) || bar->label() != "100%", "a failed row reads as finished");
        }
        auto* state = list.findChild<QLabel*>(QStringLiteral("uploadState"));
        QVERIFY(state);
        QCOMPARE(state->text(), QStringLiteral("Failed: File not found"));
        QVERIFY(deleteButton(&list, "sent.pdf"));
        QVERIFY(list.uploadButton()->isVisibleTo(&list));
        // The stored 100 went back to 0 with the failure, so a later try does not start out
        // looking finished.
        QCOMPARE(files->files()[0].countUpload, 0.0);
        // The file is back: Retry takes the failure away and the queue works on the record.
        session.makeFile("sent.pdf", 10);
        auto* retry = list.findChild<QToolButton*>(QStringLiteral("retryUpload"));
        QVERIFY(retry);
        // The file exists again, so what holds the upload up from here is the closed origin. That
        // leads to waiting for another try, which keeps the run going, and not to a new failure.
        retry->click();
        QTRY_VERIFY(!files->hasFailed(0));
        // Polled, because the old button may go away only in a later turn of the event loop.
        QTRY_VERIFY(!list.findChild<QToolButton*>(QStringLiteral("retryUpload")));
        QVERIFY(files->isUploading());
        QVERIFY(!deleteButton(&list, "sent.pdf"));
    }

    void rowsShowDeleteIconsAndProgress() {
        AppSession session(kClosedOrigin);
        // The three kinds of record: not begun, stored, and stopped on the way.
        StorageBox::open().write(
            "UPLOAD", Json(toStd("[" + record("/d/new.pdf", "NO_UPLOAD", 0, true) + "," +
                                 record("/d/done.pdf", "UPLOADED", 100, false) + "," +
                                 record("/d/stopped.pdf", "UPLOADING", 36, true) + "]")));
        auto files = findController<FileController>();
        ListFile list(TABS::UPLOAD, [&] { files->upload(); });
        QVERIFY(list.uploadButton()->isVisibleTo(&list));
        QVERIFY(deleteButton(&list, "new.pdf"));
        QVERIFY(deleteButton(&list, "done.pdf"));
        // Waiting at "UPLOADING" with no run going on: it can be removed.
        QVERIFY(deleteButton(&list, "stopped.pdf"));
        const auto bars = list.findChildren<UploadProgressBar*>();
        // Only the record stopped on the way has a bar; those at "NO_UPLOAD" and "UPLOADED" have
        // none.
        QCOMPARE(bars.size(), 1);
        QCOMPARE(bars[0]->label(), QStringLiteral("36%"));
        // The label has the exact percentage while the fill goes by tenths: 36 percent is drawn as
        // 0.4.
        QCOMPARE(bars[0]->fill(), 0.4);

        deleteButton(&list, "done.pdf")->click();
        QTRY_COMPARE(int(files->files().size()), 2);
        // Three records became two with their order kept, so "stopped.pdf" moved from index 2 to
        // 1.
        QCOMPARE(files->files()[1].filenames, QStringLiteral("stopped.pdf"));
        QVERIFY(!deleteButton(&list, "done.pdf"));
    }

    void uploadButtonFollowsTheController() {
        AppSession session(kClosedOrigin);
        auto files = findController<FileController>();
        files->setFile(session.makeFile("a.pdf", 10), "a.pdf", "1");
        ListFile list(TABS::UPLOAD, [&] { files->upload(); });
        // Setting a file does not start a run here, so the button waits for a press.
        QVERIFY(list.uploadButton()->isVisibleTo(&list));
        list.uploadButton()->click();
        QVERIFY(files->isUploading());
        QVERIFY(!list.uploadButton()->isVisibleTo(&list));
        // Nothing listens at the origin: the record waits for its next try, the queue still
        // working, and says so.
        QTRY_VERIFY_WITH_TIMEOUT(files->state(0).phase == UploadRecordState::Phase::retrying, 20000);
        // Waiting for the next try is part of the run, so the button and the delete icon stay away
        // during the pause too.
        QVERIFY(files->isUploading());
        QVERIFY(!list.uploadButton()->isVisibleTo(&list));
        QVERIFY(!deleteButton(&list, "a.pdf"));
        auto* state = list.findChild<QLabel*>(QStringLiteral("uploadState"));
        QVERIFY(state);
        // The seconds left change while the test runs, so only the start of the text is compared.
        QVERIFY2(state->text().startsWith("Retrying in "), qPrintable(state->text()));
    }

    void messagesOfPreviewWindows() {
        AppSession session(kClosedOrigin);
        MainTabView view;
        auto capture = findController<CaptureController>();
        auto recorder = findController<RecorderController>();

        // The first calls carry what must be ignored: an unknown use of an empty text, no
        // arguments at all, a path with no file behind it, and a path that is a number. None may
        // add a record or throw.
        view._handleMethodCallback("onDelete", Json(""));
        view._handleMethodCallback("onUpload", Json());
        view._handleMethodCallback(
            "onUpload",
            Json{{"path", toStd(session.documents() + "/never.png")}, {"type", "CAPTURE"}});
        view._handleMethodCallback("onUpload", Json{{"path", 5}, {"type", "CAPTURE"}});
        QVERIFY(capture->files().empty());
        QVERIFY(recorder->files().empty());
        // Nothing reached the box either, so an ignored message leaves no trace for the next
        // start.
        QVERIFY(!StorageBox::open().hasData("CAPTURE"));

        const QString shot = session.makeFile("screenshoot-1.png", 10);
        view._handleMethodCallback(
            "onUpload",
            Json{{"path", toStd(shot)}, {"annonationPath", toStd(shot)}, {"type", "CAPTURE"}});
        QCOMPARE(int(capture->files().size()), 1);
        // The record of a screenshot is named by its whole path and has the fixed id "CAPTURE";
        // dropped files have the bare name and a number.
        QCOMPARE(capture->files()[0].filenames, shot);
        QCOMPARE(capture->files()[0].tempId, QStringLiteral("CAPTURE"));
        // Taking the message starts the upload, without a press of the button.
        QCOMPARE(capture->files()[0].uploadStatus, QStringLiteral("UPLOADING"));

        const QString video = session.makeFile("recorder-1.mp4", 10);
        // The type decides which controller gets the file, and an empty "annonationPath" does not
        // stop it from being taken.
        view._handleMethodCallback(
            "onUpload", Json{{"path", toStd(video)}, {"annonationPath", ""}, {"type", "RECORD"}});
        QCOMPARE(int(recorder->files().size()), 1);
        QCOMPARE(recorder->files()[0].type, QStringLiteral("RECORD"));
        QCOMPARE(recorder->files()[0].filenames, video);
    }

    // A preview learns whether its message was taken: not once the tabs went with sign-out.
    void previewMessagesAreAnsweredTakenOrNot() {
        AppSession session(kClosedOrigin);
        const QString shot = session.makeFile("screenshoot-2.png", 10);
        const Json message{{"path", toStd(shot)}, {"annonationPath", toStd(shot)}, {"type", "CAPTURE"}};
        // Held by pointer so that the view can be destroyed while the session and the controllers
        // live on.
        auto view = std::make_unique<MainTabView>();
        // Goes through MultiWindow as a preview's call does, to window 0, where the view answers
        // while it exists.
        QCOMPARE(QCoro::waitFor(MultiWindow::instance().invokeMethod(0, "onUpload", message)),
                 CallOutcome::handled);
        QCOMPARE(int(findController<CaptureController>()->files().size()), 1);
        view.reset();
        // With the view gone nobody answers for window 0. The sender is told so, and the count
        // below stays at 1.
        QCOMPARE(QCoro::waitFor(MultiWindow::instance().invokeMethod(0, "onUpload", message)),
                 CallOutcome::unhandled);
        QCOMPARE(int(findController<CaptureController>()->files().size()), 1);
    }

    void tabStripSharesTheSelectedTab() {
        AppSession session(kClosedOrigin);
        MainTabView view;
        auto notif = findController<NotifController>();
        QCOMPARE(view.bodies()->currentIndex(), 0);
        // The click has to reach the shared selection in NotifController and the page shown. The
        // next step goes the other way: a selection set there moves both the strip and the page.
        view.tabStrip()->tab(2)->click();
        QCOMPARE(notif->tabSelected(), 2);
        QCOMPARE(view.bodies()->currentIndex(), 2);
        notif->setTabSelected(1);
        QCOMPARE(view.bodies()->currentIndex(), 1);
        QCOMPARE(view.tabStrip()->selected(), 1);
        notif->setTabSelected(3);  // the notification screen's fourth tab
        // This window has no page for index 3, so the page shown stays at 1.
        QCOMPARE(view.bodies()->currentIndex(), 1);
    }

    // "onCopy" puts the named PNG on the clipboard and adds nothing to any list; only "onUpload"
    // adds a file, whatever else a message carries.
    void copyMessageFillsTheClipboardOnly() {
        AppSession session(kClosedOrigin);
        MainTabView view;
        auto capture = findController<CaptureController>();
        // Two separate files, so the checks can tell which of them the picture data and which the
        // link came from.
        const QString shot = writePicture(session.documents() + "/screenshoot-2.png");
        const QString handover = writePicture(session.documents() + "/handover.png");
        // Takes away what an earlier test left, which could otherwise pass for a copy.
        QGuiApplication::clipboard()->clear();

        view._handleMethodCallback(
            "onCopy", Json{{"png", toStd(handover)}, {"path", toStd(shot)}, {"type", "CAPTURE"}});
        const QMimeData* data = QGuiApplication::clipboard()->mimeData();
        // The picture data are the unchanged bytes of the file under "png", while the link points
        // to the file under "path".
        QCOMPARE(data->data("image/png"), contentOf(handover));
        QCOMPARE(data->urls(), QList<QUrl>{QUrl::fromLocalFile(shot)});
        // Carries a path and a type that "onUpload" would take, so only the message's name keeps
        // it out of the list.
        view._handleMethodCallback("onSomethingElse",
                                   Json{{"path", toStd(shot)}, {"type", "CAPTURE"}});
        QVERIFY(capture->files().empty());

        // Made after the successful copy, so the count covers the failed one alone.
        QSignalSpy notices(&Notices::instance(), &Notices::topNotice);
        view._handleMethodCallback("onCopy", Json{{"png", toStd(session.documents() + "/gone.png")}});
        QCOMPARE(notices.count(), 1);
        QCOMPARE(notices.at(0).at(0).toString(), QStringLiteral("Cannot copy"));
        // A copy that fails leaves the clipboard as it was.
        QCOMPARE(QGuiApplication::clipboard()->mimeData()->data("image/png"), contentOf(handover));
    }

    void rowMenuCopiesTheFile_data() {
        QTest::addColumn<int>("tab");
        QTest::addColumn<QString>("name");
        QTest::newRow("screenshot") << int(TABS::CAPTURE) << "screenshoot-3.png";
        QTest::newRow("recording") << int(TABS::RECORD) << "recorder-3.mp4";
    }
    void rowMenuCopiesTheFile() {
        QFETCH(int, tab);
        QFETCH(QString, name);
        AppSession session(kClosedOrigin);
        const bool picture = name.endsWith(".png");
        // A screenshot's bytes are offered as a picture, so it has to be a real PNG. Of the
        // recording only the link is copied, and ten bytes will do.
        const QString path = picture ? writePicture(session.documents() + "/" + name)
                                     : session.makeFile(name, 10);
        // The two controllers are different types, so both branches are cast to their common base
        // for the conditional to have one type.
        std::shared_ptr<UploadTabController> controller =
            TABS(tab) == TABS::CAPTURE
                ? std::static_pointer_cast<UploadTabController>(findController<CaptureController>())
                : std::static_pointer_cast<UploadTabController>(findController<RecorderController>());
        controller->setFile(path, name, "1");
        ListFile list(TABS(tab), [] {});
        QToolButton* more = moreButton(&list, name);
        QVERIFY(more);
        QVERIFY(more->menu());
        // value(0) gives null for an empty menu, where an index would be out of range.
        QAction* copy = more->menu()->actions().value(0);
        QVERIFY(copy);
        QCOMPARE(copy->text(), QStringLiteral("Copy"));
        QVERIFY(more->parentWidget()->actions().contains(copy));  // the row's context menu

        QGuiApplication::clipboard()->clear();
        QSignalSpy notices(&Notices::instance(), &Notices::topNotice);
        copy->trigger();
        const QMimeData* data = QGuiApplication::clipboard()->mimeData();
        QCOMPARE(data->urls(), QList<QUrl>{QUrl::fromLocalFile(path)});
        // A recording goes to the clipboard as a link to its file; only a screenshot offers
        // picture data beside the link.
        QCOMPARE(data->hasFormat("image/png"), picture);
        if (picture) {
            QCOMPARE(data->data("image/png"), contentOf(path));
        }
        QCOMPARE(notices.count(), 1);
        QCOMPARE(notices.at(0).at(0).toString(), QStringLiteral("Copied"));

        // The upload tab's rows have no such menu.
        findController<FileController>()->setFile(session.makeFile("a.pdf", 10), "a.pdf", "1");
        ListFile uploads(TABS::UPLOAD, [] {});
        QVERIFY(!moreButton(&uploads, "a.pdf"));
    }

    void delayCountsDownToTheScreenshot() {
        AppSession session(kClosedOrigin);
        MainTabView view;
        // The page at index 1 is the capture tab.
        auto* capture = qobject_cast<CaptureView*>(view.bodies()->widget(1));
        auto controller = findController<CaptureController>();
        QCOMPARE(controller->getCaptureDelay(), 0);
        QCOMPARE(capture->delayPicker()->count(), 4);
        // The second of the four choices is 3 seconds; the first is no delay.
        capture->delayPicker()->setCurrentIndex(1);
        QCOMPARE(controller->getCaptureDelay(), 3);
        controller->setCaptureDelay(7);  // not offered
        // A delay that is not among the choices is dropped and the last one kept.
        QCOMPARE(controller->getCaptureDelay(), 3);

        QSignalSpy ticks(controller.get(), &CaptureController::countdownChanged);
        bool finished = false;
        bool ranOut = false;
        // The task is dropped on purpose: the coroutine goes on from the event loop while the test
        // waits for its flag. It has already run up to its first wait here, so the view shows the
        // countdown at once.
        recordCountdown(controller, &finished, &ranOut);
        QVERIFY(!capture->countdownText().isEmpty());
        QTRY_VERIFY_WITH_TIMEOUT(finished, 10000);
        QVERIFY(ranOut);
        QList<int> seen;
        for (const auto& tick : ticks) {
            seen << tick.at(0).toInt();
        }
        // One signal for each second left and a last one with 0, which also clears the text in the
        // view.
        QCOMPARE(seen, QList<int>({3, 2, 1, 0}));
        QVERIFY(capture->countdownText().isEmpty());
    }

    // A delayed screenshot stopped during its countdown writes no file and opens no preview.
    void cancelledDelayWritesNothing_data() {
        // The three ways a member can stop the countdown; all must end the same.
        QTest::addColumn<QString>("how");
        QTest::newRow("Esc") << "escape";
        QTest::newRow("Cancel button") << "button";
        QTest::newRow("tray") << "tray";
    }
    void cancelledDelayWritesNothing() {
        QFETCH(QString, how);
        AppSession session(kClosedOrigin);
        MainTabView view;
        // The button's isVisible() and the key press both need the capture page in front in a
        // window that is shown and active.
        view.bodies()->setCurrentIndex(1);
        view.show();
        QVERIFY(QTest::qWaitForWindowActive(&view));
        auto* capture = qobject_cast<CaptureView*>(view.bodies()->widget(1));
        auto controller = findController<CaptureController>();
        // The full screen needs no choice of a region or window, so nothing but the delay comes
        // between the click and the picture.
        controller->setCaptureType(QStringLiteral("Full Screen"));
        controller->setCaptureDelay(5);
        // Connected before the click, so no preview could open unnoticed.
        QSignalSpy opened(capture, &CaptureView::previewOpened);

        capture->startButton()->click();
        // The countdown already counts as capturing, before any picture is taken.
        QVERIFY(capture->isCapturing());
        QCOMPARE(controller->countdown(), 5);
        QVERIFY(capture->cancelButton()->isVisible());
        if (how == "escape") {
            QTest::keyClick(&view, Qt::Key_Escape);
        } else if (how == "button") {
            capture->cancelButton()->click();
        } else {
            controller->cancelCountdown();  // what the tray's "Cancel screenshot" does
        }
        QCOMPARE(controller->countdown(), 0);
        QVERIFY(capture->countdownText().isEmpty());
        // The countdown reads 0 as soon as it is cancelled, but the capture waiting on it ends in
        // a later turn of the event loop, so this is polled.
        QTRY_VERIFY_WITH_TIMEOUT(!capture->isCapturing(), 5000);
        QCOMPARE(opened.count(), 0);
        const QDir shots(session.documents() + "/tandrel/screenshoot");
        // The folder may not have been made at all, which is as good as an empty one.
        QVERIFY(!shots.exists() || shots.isEmpty());
    }

    // A capture's or recording's record is named by its whole path; its row shows the name and
    // gives the path as tooltip and accessible description.
    void rowsShowTheFileNameWithThePathBeside_data() {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("file");
        QTest::newRow("screenshot") << "CAPTURE"
                                    << "screenshoot-1702800000000.png";
        QTest::newRow("recording") << "RECORD"
                                   << "recorder-1702800000000.mp4";
    }
    void rowsShowTheFileNameWithThePathBeside() {
        QFETCH(QString, type);
        QFETCH(QString, file);
        AppSession session(kClosedOrigin);
        MainTabView view;
        const QString path = session.makeFile(file, 10);
        view._handleMethodCallback("onUpload", Json{{"path", toStd(path)}, {"type", toStd(type)}});
        QLabel* name = nullptr;
        // Looks through all lists for the label whose tooltip is the path, so the same code serves
        // both types whichever tab holds the row.
        for (auto* list : view.findChildren<ListFile*>()) {
            for (auto* label : list->findChildren<QLabel*>()) {
                if (label->toolTip() == path) {
                    name = label;
                }
            }
        }
        QVERIFY(name);
        QCOMPARE(name->text(), file);
        QCOMPARE(name->accessibleName(), file);
        QCOMPARE(name->accessibleDescription(), path);
        // The label's parent is the row, which carries the same name and path for a screen reader.
        QCOMPARE(name->parentWidget()->accessibleName(), "File " + file);
        QCOMPARE(name->parentWidget()->accessibleDescription(), path);
    }

    // "Select File" opens in the member's Pictures folder, then where the member last picked
    // from; never in the program's working folder.
    void filePickerOpensInPicturesThenWhereLastUsed() {
        AppSession session(kClosedOrigin);
        QTemporaryDir home;
        // Not called "Pictures", so a picker that guessed the usual folder name would fail; this
        // one can be known only from the file written below.
        const QString pictures = home.filePath("Bilder");
        const QString elsewhere = home.filePath("Reports");
        QVERIFY(QDir().mkpath(pictures) && QDir().mkpath(elsewhere));
        QFile dirs(home.filePath("user-dirs.dirs"));
        QVERIFY(dirs.open(QIODevice::WriteOnly));
        // One line in the format of the desktop's user-dirs.dirs file, which is looked up in
        // XDG_CONFIG_HOME.
        dirs.write("XDG_PICTURES_DIR=\"" + pictures.toUtf8() + "\"\n");
        dirs.close();
        // Kept to be put back at the end. A null result means the variable was not set, which
        // differs from set but empty.
        const QByteArray configHome = qgetenv("XDG_CONFIG_HOME");
        qputenv("XDG_CONFIG_HOME", home.path().toUtf8());
        // The picker remembers its last folder for the whole process, so an earlier test's choice
        // is cleared.
        FilePicker::resetForTesting();
        QFile report(elsewhere + "/q3.pdf");
        QVERIFY(report.open(QIODevice::WriteOnly));
        report.close();

        UploadView view;
        view.show();
        // Presses "Select File" and answers the dialog: picks `pick`, or cancels when empty.
        // Answers the folder it opened in.
        auto pickThroughDialog = [&view](const QString& pick) {
            QString opened;
            bool answered = false;
            // Queued before the click, since the click may not return while the dialog is open;
            // the timer then fires inside the dialog's own event loop. It also works if the click
            // returns at once, because the wait below turns the loop.
            QTimer::singleShot(0, &view, [&] {
                for (auto* dialog : view.findChildren<QFileDialog*>()) {
                    // A dialog from an earlier round may still be a child of the view, but it is
                    // no longer visible.
                    if (!dialog->isVisible()) {
                        continue;
                    }
                    // Read before the dialog is answered, since picking a file elsewhere changes
                    // its folder.
                    opened = dialog->directory().absolutePath();
                    if (pick.isEmpty()) {
                        dialog->reject();
                    } else {
                        dialog->selectFile(pick);
                        // accept() is protected in QFileDialog but public in QDialog, so it is
                        // called through the base.
                        static_cast<QDialog*>(dialog)->accept();
                    }
                    answered = true;
                }
            });
            view.dropZone()->selectButton()->click();
            // The "no dialog" text equals neither folder, so a dialog that did not open fails the
            // comparison.
            return QTest::qWaitFor([&] { return answered; }) ? opened : QStringLiteral("no dialog");
        };
        QCOMPARE(pickThroughDialog(QString()), pictures);
        // The cancelled round before it must not count as a use: the dialog opens in the pictures
        // folder again, and only this time is a file picked elsewhere.
        QCOMPARE(pickThroughDialog(report.fileName()), pictures);
        auto files = findController<FileController>();
        QTRY_COMPARE(int(files->files().size()), 1);
        QCOMPARE(files->files()[0].filenames, QStringLiteral("q3.pdf"));
        // Now the folder of the picked report comes first, also in a new dialog.
        QCOMPARE(pickThroughDialog(QString()), elsewhere);

        // Later tests must start neither with the remembered folder nor with the changed variable.
        FilePicker::resetForTesting();
        if (configHome.isNull()) {
            qunsetenv("XDG_CONFIG_HOME");
        } else {
            qputenv("XDG_CONFIG_HOME", configHome);
        }
    }
};

// The views and the clipboard need a full widget application.
QTEST_MAIN(MainWindowTest)
#include "main_window_test.moc"
