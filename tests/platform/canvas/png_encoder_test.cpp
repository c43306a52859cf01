/*
 * Encodes pictures with PngEncoder and reads them back with Qt's own PNG reader, so the encoder is
 * judged by a separate decoder. mixedPicture makes the repeatable sources, and pixelsOf brings
 * both sides to one form before they are compared. Where decoded pixels can't tell, the tests look
 * into the bytes for the colour type or a chunk name.
 */
#include <QColorSpace>
#include <QImage>
#include <QPainter>
#include <QRandomGenerator>
#include <QTest>

#include "platform/canvas/png_encoder.h"

using namespace tandrel;

namespace {

// Gives a null image when the bytes can't be read as PNG, so a bad encode shows up as a failed
// check in the caller.
QImage decode(const QByteArray& png) {
    return QImage::fromData(png, "PNG");
}

// The pixels as straight ARGB, without the colour-space label the file adds.
QImage pixelsOf(const QImage& image) {
    // Images of different formats compare unequal, and the decoder may pick another format than
    // the source had. An opaque picture gets alpha 255 here.
    QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    argb.setColorSpace(QColorSpace());
    return argb;
}

// Gradients, flat areas and noise, so that every row filter gets picked somewhere.
QImage mixedPicture(int width, int height, bool alpha) {
    QImage image(width, height, alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    // A fixed seed gives the same noise on every run, so a failure can be repeated.
    QRandomGenerator rng(42);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            int r = (x * 7) & 255, g = (y * 5) & 255, b = 90;
            // Two rows in every seven get noise in red and green; the others keep the gradients,
            // and blue stays flat throughout.
            if (y % 7 < 2) {
                r = int(rng.bounded(256));
                g = int(rng.bounded(256));
            }
            const int a = alpha ? (x + y) % 256 : 255;
            image.setPixel(x, y, qRgba(r, g, b, a));
        }
    }
    return image;
}

}  // namespace

class PngEncoderTest : public QObject {
    Q_OBJECT
  private slots:
    void roundTripsExactly_data() {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<bool>("alpha");
        QTest::newRow("one pixel") << 1 << 1 << false;
        // Its alpha is (0 + 0) % 256 = 0, so the colour beneath full transparency has to survive
        // as well.
        QTest::newRow("one transparent pixel") << 1 << 1 << true;
        QTest::newRow("odd opaque") << 37 << 23 << false;
        QTest::newRow("odd with alpha") << 41 << 19 << true;
        QTest::newRow("wide opaque") << 1500 << 40 << false;
        QTest::newRow("tall, filtered in bands") << 300 << 700 << false;
        QTest::newRow("tall with alpha") << 123 << 517 << true;
    }
    void roundTripsExactly() {
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(bool, alpha);
        const QImage source = mixedPicture(width, height, alpha);
        const QByteArray png = PngEncoder::encode(source);
        QVERIFY(png.startsWith("\x89PNG\r\n\x1a\n"));
        const QImage back = decode(png);
        QVERIFY(!back.isNull());
        QCOMPARE(back.size(), source.size());
        // Checked on the decoded image itself, since pixelsOf gives both sides an alpha channel
        // and would hide a difference.
        QCOMPARE(back.hasAlphaChannel(), alpha);
        QCOMPARE(pixelsOf(back), pixelsOf(source));
    }

    void opaqueIsWrittenAsRgb() {
        // An opaque picture in a format with alpha is still opaque: PNG colour type 2.
        QImage image(8, 8, QImage::Format_RGB32);
        image.fill(Qt::red);
        const QByteArray png = PngEncoder::encode(image);
        // Offset 25 follows the 8-byte signature, 4 bytes of length, 4 of chunk type, 4 each of
        // width and height, and the bit depth at 24.
        QCOMPARE(png.at(25), char(2));
        QImage rgba(8, 8, QImage::Format_ARGB32);
        rgba.fill(QColor(0, 0, 255, 128));
        QCOMPARE(PngEncoder::encode(rgba).at(25), char(6));
    }

    void premultipliedIsStoredStraight() {
        QImage image(4, 4, QImage::Format_ARGB32_Premultiplied);
        image.fill(QColor(200, 100, 50, 128));
        const QImage back = decode(PngEncoder::encode(image));
        const QColor pixel = back.pixelColor(1, 1);
        // Premultiplying stores red as about 200 * 128 / 255 = 100, and undoing it gives 199,
        // hence the tolerance of 1 on the colours. Red stored without undoing it would read about
        // 100 and fail.
        QCOMPARE(pixel.alpha(), 128);
        QVERIFY(qAbs(pixel.red() - 200) <= 1);
        QVERIFY(qAbs(pixel.green() - 100) <= 1);
        QVERIFY(qAbs(pixel.blue() - 50) <= 1);
    }

    void otherFormatsAreConverted() {
        QImage gray(16, 9, QImage::Format_Grayscale8);
        gray.fill(77);
        const QImage back = decode(PngEncoder::encode(gray));
        // qRgb has alpha 255, so the grey must also come back opaque.
        QCOMPARE(back.pixel(3, 3), qRgb(77, 77, 77));
    }

    void colourSpaceIsKept() {
        QImage plain(4, 4, QImage::Format_RGB32);
        plain.fill(Qt::gray);
        const QByteArray srgb = PngEncoder::encode(plain);
        // The picture has no colour space set, and the file is still expected to be labelled sRGB.
        QVERIFY(srgb.contains("sRGB"));
        QCOMPARE(decode(srgb).colorSpace(), QColorSpace(QColorSpace::SRgb));

        QImage wide = plain;
        // This only labels the picture; its pixel values stay as they are.
        wide.setColorSpace(QColorSpace(QColorSpace::DisplayP3));
        const QByteArray p3 = PngEncoder::encode(wide);
        QVERIFY(p3.contains("iCCP"));
        QCOMPARE(decode(p3).colorSpace().primaries(), QColorSpace::Primaries::DciP3D65);
    }

    // A null image has no pixels to write, so the result is an empty array, not a file with a
    // header alone.
    void nullImageGivesNothing() { QVERIFY(PngEncoder::encode(QImage()).isEmpty()); }

    void everyLevelDecodes() {
        const QImage source = mixedPicture(64, 64, false);
        // The level may change the bytes of the file but must not change a single decoded pixel.
        for (int level : {1, 6, 12}) {
            QCOMPARE(pixelsOf(decode(PngEncoder::encode(source, level))), pixelsOf(source));
        }
    }
};

QTEST_MAIN(PngEncoderTest)
#include "png_encoder_test.moc"
