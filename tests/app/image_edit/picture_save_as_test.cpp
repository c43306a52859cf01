#include <QImageReader>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include "app/core/helper/picture_save_as.h"

using namespace tandrel;

namespace {

QImage picture() {
    QImage image(300, 200, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            image.setPixel(x, y, qRgb((x * 7) % 256, (y * 5) % 256, (x + y) % 256));
        }
    }
    return image;
}

}  // namespace

class PictureSaveAsTest : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase() {
        QStandardPaths::setTestModeEnabled(true);
        QCoreApplication::setApplicationName(QStringLiteral("Tandrel"));
    }

    void init() { QSettings().clear(); }

    void writesTheChosenFormat_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QString>("file");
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
        QCOMPARE(PictureSaveAs::write(picture(), path, format, 90), QString());
        QImageReader reader(path);
        QCOMPARE(reader.format(), readAs);
        const QImage back = reader.read();
        QCOMPARE(back.size(), picture().size());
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
        QVERIFY(QFileInfo(low).size() < QFileInfo(high).size());
    }

    void failedWriteSaysWhyAndLeavesNothing() {
        QTemporaryDir dir;
        const QString path = dir.filePath("missing-folder/shot.png");
        QVERIFY(!PictureSaveAs::write(picture(), path, "png", 90).isEmpty());
        QVERIFY(!QFileInfo::exists(path));
        QVERIFY(!PictureSaveAs::write(QImage(), dir.filePath("empty.png"), "png", 90).isEmpty());
    }

    void dialogOpensInPicturesThenTheLastFolder() {
        const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
        QCOMPARE(PictureSaveAs::initialFolder(), pictures);
        QVERIFY(QFileInfo(pictures).isDir());
        QVERIFY(PictureSaveAs::initialFolder() != QDir::currentPath());

        QTemporaryDir chosen;
        PictureSaveAs::rememberFolder(chosen.path());
        QCOMPARE(PictureSaveAs::initialFolder(), chosen.path());

        // A remembered folder that is gone sends the dialog back to Pictures.
        const QString gone = chosen.path();
        chosen.remove();
        QCOMPARE(PictureSaveAs::initialFolder(), pictures);
        QVERIFY(gone != pictures);
    }
};

QTEST_MAIN(PictureSaveAsTest)
#include "picture_save_as_test.moc"
