/*
 * Checks the Save As path of a picture at two levels. The lower tests call the static steps
 * directly, in the order a save uses them: formatFor() picks a format from name and filter,
 * withSuffix() completes the name, and write() returns an empty string on success or a reason on
 * failure. The upper test drives the whole of run(), which blocks in modal dialogs, so a
 * timer-driven helper answers them from inside their event loops. The remembered folder links the
 * two: it decides where run() opens, and tests point it at a temporary directory.
 */
#include <QApplication>
#include <QFileDialog>
#include <QImageReader>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "app/core/helper/picture_save_as.h"

using namespace tandrel;

namespace {

// The three channels change at different rates, so the picture has detail for JPEG quality to act
// on. Values wrap at 256: at x = 37 red is 259 % 256 = 3. RGB32 carries no alpha, which lets a
// lossless round trip compare equal.
QImage picture() {
    QImage image(300, 200, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            image.setPixel(x, y, qRgb((x * 7) % 256, (y * 5) % 256, (x + y) % 256));
        }
    }
    return image;
}

// Answers run()'s dialogs as the member would: the file dialog (in the folder it opens in) with
// a name typed and a filter chosen, then, if asked whether to replace a file, with Replace or Cancel.
class Member : public QObject {
  public:
    // Must be built before run() is called: run() does not return until its dialogs close, and the
    // timer started here is what fires inside their event loops.
    Member(QString typed, QString filter, bool replace)
        : typed_(std::move(typed)), filter_(std::move(filter)), replace_(replace) {
        connect(&timer_, &QTimer::timeout, this, &Member::answer);
        timer_.start(20);
    }

    QString suggested;
    QStringList questions;

  private:
    // Called every 20 ms. With no modal widget up, both casts give null and the tick does nothing;
    // a replace question opened after the file dialog closes is met by a later tick.
    void answer() {
        QWidget* modal = QApplication::activeModalWidget();
        if (auto* dialog = qobject_cast<QFileDialog*>(modal)) {
            // Read before the name field is overwritten, so it holds what run() proposed. value(0)
            // gives an empty string rather than failing when nothing is selected.
            suggested = dialog->selectedFiles().value(0);
            dialog->selectNameFilter(filter_);
            // Typed into the name field, as the member does (selectFile() leaves a field with
            // the focus as it is).
            auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            // Without the field the dialog stays open and the next tick tries again.
            if (!name) {
                return;
            }
            name->setText(typed_);
            // accept() is protected in QFileDialog but public in QDialog. The cast makes the call
            // compile, and as the method is virtual the file dialog's version still runs.
            static_cast<QDialog*>(dialog)->accept();  // the dialog's own checks run
        } else if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            questions.append(box->text());
            for (QAbstractButton* button : box->buttons()) {
                // True when label and wish agree: with replace_ set it picks the button labelled
                // Replace, otherwise the first button with another label. The label must match
                // exactly.
                if ((button->text() == QLatin1String("Replace")) == replace_) {
                    button->click();
                    return;
                }
            }
        }
    }

    QString typed_;
    QString filter_;
    bool replace_;
    QTimer timer_;
};

}  // namespace

class PictureSaveAsTest : public QObject {
    Q_OBJECT

  private slots:
    // Test mode has to be on before a standard path is looked up, and the application name set
    // before init() builds a QSettings, which chooses its store by it.
    void initTestCase() {
        QStandardPaths::setTestModeEnabled(true);
        QCoreApplication::setApplicationName(QStringLiteral("Tandrel"));
    }

    // Runs before each test function and each data row, so settings do not carry over. The folder
    // test relies on this: it expects to start with nothing remembered.
    void init() { QSettings().clear(); }

    void writesTheChosenFormat_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QString>("file");
        // The reader's own name for the format, not the suffix: shot.jpg is expected to read as
        // jpeg.
        QTest::addColumn<QByteArray>("readAs");
        QTest::newRow("png by name") << "shot.png" << "" << "shot.png" << QByteArray("png");
        QTest::newRow("jpeg by name") << "shot.jpeg" << "" << "shot.jpeg" << QByteArray("jpeg");
        QTest::newRow("webp by name") << "shot.webp" << "" << "shot.webp" << QByteArray("webp");
        QTest::newRow("jpeg by filter")
            << "shot" << "JPEG image (*.jpg *.jpeg)" << "shot.jpg" << QByteArray("jpeg");
        QTest::newRow("webp by filter")
            << "shot" << "WebP image (*.webp)" << "shot.webp" << QByteArray("webp");
        QTest::newRow("png when nothing says") << "shot" << "" << "shot.png" << QByteArray("png");
    }
    void writesTheChosenFormat() {
        QFETCH(QString, name);
        QFETCH(QString, filter);
        QFETCH(QString, file);
        QFETCH(QByteArray, readAs);
        QTemporaryDir dir;
        const QString format = PictureSaveAs::formatFor(dir.filePath(name), filter);
        const QString path = PictureSaveAs::withSuffix(dir.filePath(name), format);
        QCOMPARE(QFileInfo(path).fileName(), file);
        // The temporary directory starts empty, so a file read back below was made by this call.
        QCOMPARE(PictureSaveAs::write(picture(), path, format, 90), QString());
        QImageReader reader(path);
        // The format is reported once the reader's handler accepts the content, so a PNG merely
        // named shot.webp would not pass as webp.
        QCOMPARE(reader.format(), readAs);
        const QImage back = reader.read();
        QCOMPARE(back.size(), picture().size());
        // PNG is lossless, so its pixels must match exactly. The other formats are checked by size
        // alone, as compression may change pixels. The conversion is needed because images in
        // different formats compare unequal.
        if (readAs == "png") {
            QCOMPARE(back.convertToFormat(QImage::Format_RGB32), picture());
        }
    }

    void jpegQualityIsUsed() {
        QTemporaryDir dir;
        const QString low = dir.filePath("low.jpg");
        const QString high = dir.filePath("high.jpg");
        QCOMPARE(PictureSaveAs::write(picture(), low, "jpg", 10), QString());
        QCOMPARE(PictureSaveAs::write(picture(), high, "jpg", 95), QString());
        // Same picture and format, so the quality argument, 10 against 95, is what makes the sizes
        // differ.
        QVERIFY(QFileInfo(low).size() < QFileInfo(high).size());
    }

    void failedWriteSaysWhyAndLeavesNothing() {
        QTemporaryDir dir;
        const QString path = dir.filePath("missing-folder/shot.png");
        QVERIFY(!PictureSaveAs::write(picture(), path, "png", 90).isEmpty());
        QVERIFY(!QFileInfo::exists(path));
        // A null image must give a reason too, even though its folder exists and can be written
        // to.
        QVERIFY(!PictureSaveAs::write(QImage(), dir.filePath("empty.png"), "png", 90).isEmpty());
    }

    // The name is suggested with its suffix; where the suffix is added after the dialog, a file
    // of that name is replaced only when the member says so.
    void askedBeforeReplacingWhatTheSuffixNames_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QString>("written");
        // exists puts a file in place beforehand, replace is the answer the helper would give, and
        // asked says whether a question is expected at all.
        QTest::addColumn<bool>("exists");
        QTest::addColumn<bool>("replace");
        QTest::addColumn<bool>("asked");
        const QString png = QStringLiteral("PNG image (*.png)");
        const QString webp = QStringLiteral("WebP image (*.webp)");
        QTest::newRow("kept") << "shot" << png << "shot.png" << true << false << true;
        QTest::newRow("replaced") << "shot" << png << "shot.png" << true << true << true;
        QTest::newRow("webp kept") << "shot" << webp << "shot.webp" << true << false << true;
        // replace is false here, yet the picture is written: with nothing to replace, no question
        // comes up.
        QTest::newRow("new file") << "shot" << png << "shot.png" << false << false << false;
        // The dialog itself asks about a name typed whole.
        QTest::newRow("typed with suffix") << "other.png" << png << "other.png" << false << false
                                           << false;
    }
    void askedBeforeReplacingWhatTheSuffixNames() {
        QFETCH(QString, typed);
        QFETCH(QString, filter);
        QFETCH(QString, written);
        QFETCH(bool, exists);
        QFETCH(bool, replace);
        QFETCH(bool, asked);
        QTemporaryDir dir;
        PictureSaveAs::rememberFolder(dir.path());
        const QString target = dir.filePath(written);
        // These bytes are no image, so they cannot pass for a saved picture, and comparing them
        // shows whether a refused save left the file alone.
        const QByteArray old("what was there before");
        if (exists) {
            QFile file(target);
            QVERIFY(file.open(QIODevice::WriteOnly));
            QCOMPARE(file.write(old), old.size());
        }

        Member member(typed, filter, replace);
        const bool saved = PictureSaveAs::run(nullptr, picture(), QStringLiteral("Screenshot-7"));
        QCOMPARE(QFileInfo(member.suggested).fileName(), QStringLiteral("Screenshot-7.png"));
        QCOMPARE(member.questions.size(), asked ? 1 : 0);
        if (asked) {
            // The question must name the completed file: for a typed "shot" under the WebP filter
            // it has to mention shot.webp.
            QVERIFY2(member.questions.first().contains(written),
                     qPrintable(member.questions.first()));
        }
        // For "kept", !true || false is false, so run() must report no save. For "new file",
        // !false makes it true whatever the answer.
        const bool writes = !exists || replace;
        QCOMPARE(saved, writes);
        QFile file(target);
        QVERIFY(file.open(QIODevice::ReadOnly));
        if (writes) {
            QImage back;
            QVERIFY(back.loadFromData(file.readAll()));
            QCOMPARE(back.size(), picture().size());
        } else {
            QCOMPARE(file.readAll(), old);
        }
    }

    void dialogOpensInPicturesThenTheLastFolder() {
        const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
        QCOMPARE(PictureSaveAs::initialFolder(), pictures);
        // Checked after initialFolder() has run: the folder offered must be there for the dialog
        // to open in.
        QVERIFY(QFileInfo(pictures).isDir());
        QVERIFY(PictureSaveAs::initialFolder() != QDir::currentPath());

        QTemporaryDir chosen;
        PictureSaveAs::rememberFolder(chosen.path());
        QCOMPARE(PictureSaveAs::initialFolder(), chosen.path());

        // A remembered folder that is gone sends the dialog back to Pictures.
        const QString gone = chosen.path();
        chosen.remove();
        QCOMPARE(PictureSaveAs::initialFolder(), pictures);
        // Had the temporary folder been Pictures itself, the comparison above would have proved
        // nothing.
        QVERIFY(gone != pictures);
    }
};

// Creates a QApplication, which the dialogs need. The moc file is included below because the
// Q_OBJECT class lives in this source file.
QTEST_MAIN(PictureSaveAsTest)
#include "picture_save_as_test.moc"
