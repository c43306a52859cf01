/*
 * Checks that AppImages turns image files and resources into pixmaps and icons, and recolours
 * shapes without touching their transparent pixels. The first test depends on process-wide state,
 * the set of loaded libraries, so it has to stay ahead of the others, which save and load images
 * through Qt. The remaining tests write small images into a temporary directory of their own and
 * read them back, so they share nothing.
 */
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QtTest>

#include "app/core/utils/app_images.h"

using namespace tandrel;

namespace {
// Linux lists each mapped library with its path in this file, so a loaded image plugin shows up by
// its directory name. If the file can't be opened the answer is false.
bool imagePluginsMapped() {
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("/imageformats/");
}
}  // namespace

class AppImagesTest : public QObject {
    Q_OBJECT
private slots:
    // Runs first: nothing else in this program has touched an image yet.
    void artworkLoadsWithoutTheImagePlugins() {
        const QPixmap logo = AppImages::pixmap(QStringLiteral(":/images/app_logo.png"));
        QVERIFY(!logo.isNull());
        QVERIFY(!AppImages::icon(QStringLiteral(":/images/ic_launcher.png")).isNull());
#ifdef Q_OS_LINUX
        QVERIFY2(!imagePluginsMapped(), "reading our PNGs loaded every image plugin");
#endif
    }

    void pixmapFromFiles_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("format");
        QTest::addColumn<bool>("loads");
        QTest::newRow("png named png") << "a.png" << QByteArray("PNG") << true;
        QTest::newRow("jpeg named jpg") << "b.jpg" << QByteArray("JPEG") << true;
        // The format is given to save() explicitly, so this file holds PNG data under a JPEG
        // suffix and loads only if the content decides.
        QTest::newRow("png named jpg") << "c.jpg" << QByteArray("PNG") << true;
        QTest::newRow("png without suffix") << "d" << QByteArray("PNG") << true;
        QTest::newRow("text named png") << "e.png" << QByteArray() << false;
        QTest::newRow("missing") << "f.png" << QByteArray("none") << false;
    }

    void pixmapFromFiles() {
        QFETCH(QString, name);
        QFETCH(QByteArray, format);
        QFETCH(bool, loads);
        QTemporaryDir dir;
        const QString path = dir.filePath(name);
        // An empty format stands for a file of plain text, and "none" for no file at all; anything
        // else is the encoder to save with.
        if (format.isEmpty()) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("not an image");
        } else if (format != "none") {
            // Unequal sides make a swapped width and height show up in the size check.
            QImage image(7, 5, QImage::Format_RGB32);
            image.fill(Qt::red);
            QVERIFY(image.save(path, format.constData()));
        }
        const QPixmap pixmap = AppImages::pixmap(path);
        QCOMPARE(!pixmap.isNull(), loads);
        QCOMPARE(AppImages::icon(path).isNull(), !loads);
        if (loads) {
            QCOMPARE(pixmap.size(), QSize(7, 5));
        }
    }

    void tintPaintsOnlyOpaquePixels() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("shape.png"));
        QImage source(4, 4, QImage::Format_ARGB32);
        source.fill(Qt::transparent);
        source.setPixelColor(1, 1, Qt::black);
        QVERIFY(source.save(path, "PNG"));

        const QImage tinted = AppImages::tintedIcon(path, Qt::white).pixmap(4, 4).toImage();
        QCOMPARE(tinted.pixelColor(1, 1), QColor(Qt::white));
        QCOMPARE(tinted.pixelColor(0, 0).alpha(), 0);

        const QImage sized = AppImages::tinted(path, 8, QColor(0x2D72CB)).toImage();
        QCOMPARE(sized.size(), QSize(8, 8));
        // Going from 4 to 8 pixels doubles each source pixel, so the one at (1, 1) covers 2 to 3
        // on both axes. rgb() leaves alpha out of the comparison.
        QCOMPARE(sized.pixelColor(2, 2).rgb(), QColor(0x2D72CB).rgb());
        QCOMPARE(sized.pixelColor(7, 7).alpha(), 0);

        // No colour: the image as it is.
        QCOMPARE(AppImages::tinted(path, 4, QColor()).toImage().pixelColor(1, 1).rgb(), QColor(Qt::black).rgb());
        QVERIFY(AppImages::tintedIcon(dir.filePath(QStringLiteral("missing.png")), Qt::white).isNull());
    }
};

QTEST_MAIN(AppImagesTest)
#include "app_images_test.moc"
