#include <QColor>
#include <QRect>
#include <QTest>

#include <cmath>
#include <cstdint>
#include <vector>

#include "frame_converter.h"

using tandrel::ffmpeg;
using tandrel::FrameConverter;

namespace {

// Odd sides: the last column and row are left out of the encoder's frame.
constexpr int kWidth = 65;
constexpr int kHeight = 49;

struct Yuv {
    int y, u, v;
};

// BT.601 in studio range, what H.264 players assume for yuv420p without colour tags.
Yuv expectedYuv(QColor colour) {
    const double r = colour.red(), g = colour.green(), b = colour.blue();
    return {int(std::lround(16 + (65.481 * r + 128.553 * g + 24.966 * b) / 255)),
            int(std::lround(128 + (-37.797 * r - 74.203 * g + 112.0 * b) / 255)),
            int(std::lround(128 + (112.0 * r - 93.786 * g - 18.214 * b) / 255))};
}

// A tightly packed picture of one colour, and a packet that refers to it.
class Picture {
  public:
    Picture(AVPixelFormat format, QColor colour, int bytes = kWidth * kHeight * 4)
        : pixels_(size_t(bytes)), packet_(ffmpeg().av_packet_alloc()) {
        // Where red, green and blue sit in each 32-bit pixel.
        const int red = format == AV_PIX_FMT_BGR0 ? 2 : 0;
        const int blue = 2 - red;
        for (size_t i = 0; i + 3 < pixels_.size(); i += 4) {
            pixels_[i + size_t(red)] = uint8_t(colour.red());
            pixels_[i + 1] = uint8_t(colour.green());
            pixels_[i + size_t(blue)] = uint8_t(colour.blue());
        }
        packet_->buf = ffmpeg().av_buffer_create(
            pixels_.data(), int(pixels_.size()), [](void*, uint8_t*) {}, nullptr, 0);
        packet_->data = pixels_.data();
        packet_->size = int(pixels_.size());
    }
    ~Picture() { ffmpeg().av_packet_free(&packet_); }
    Picture(const Picture&) = delete;
    Picture& operator=(const Picture&) = delete;

    const AVPacket& packet() const { return *packet_; }

  private:
    std::vector<uint8_t> pixels_;
    AVPacket* packet_;
};

// Whether every sample of the frame is within 2 of the colour's.
bool showsColour(const AVFrame* frame, QColor colour, QString* why) {
    const Yuv expected = expectedYuv(colour);
    const int wanted[3] = {expected.y, expected.u, expected.v};
    for (int plane = 0; plane < 3; ++plane) {
        const int width = plane == 0 ? frame->width : frame->width / 2;
        const int height = plane == 0 ? frame->height : frame->height / 2;
        for (int row = 0; row < height; ++row) {
            for (int column = 0; column < width; ++column) {
                const int value = frame->data[plane][row * frame->linesize[plane] + column];
                if (std::abs(value - wanted[plane]) > 2) {
                    *why = QString::asprintf("plane %d at %d,%d is %d instead of %d", plane, column,
                                             row, value, wanted[plane]);
                    return false;
                }
            }
        }
    }
    return true;
}

// Whether the frame shows the colour inside `picture` and black around it; samples within 2
// pixels of the picture's edge, where the scaler blends, are not looked at.
bool showsFitted(const AVFrame* frame, QColor colour, const QRect& picture, QString* why) {
    const Yuv inside = expectedYuv(colour);
    const Yuv black = expectedYuv(Qt::black);
    const QRect core = picture.adjusted(2, 2, -2, -2);
    const QRect blended = picture.adjusted(-2, -2, 2, 2);
    for (int plane = 0; plane < 3; ++plane) {
        const int shift = plane == 0 ? 0 : 1;
        const int wanted[2] = {plane == 0 ? inside.y : plane == 1 ? inside.u : inside.v,
                               plane == 0 ? black.y : plane == 1 ? black.u : black.v};
        for (int row = 0; row < frame->height >> shift; ++row) {
            for (int column = 0; column < frame->width >> shift; ++column) {
                const QRect sample(column << shift, row << shift, 1 << shift, 1 << shift);
                int expected;
                if (core.contains(sample)) {
                    expected = wanted[0];
                } else if (!blended.intersects(sample)) {
                    expected = wanted[1];
                } else {
                    continue;
                }
                const int value = frame->data[plane][row * frame->linesize[plane] + column];
                if (std::abs(value - expected) > 2) {
                    *why = QString::asprintf("plane %d at %d,%d is %d instead of %d", plane,
                                             column, row, value, expected);
                    return false;
                }
            }
        }
    }
    return true;
}

}  // namespace

class FrameConverterTest : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase();
    void convertsColours_data();
    void convertsColours();
    void keepsAConversionOnlyForTheSamePicture();
    void fitsAPictureOfAnotherSize_data();
    void fitsAPictureOfAnotherSize();
};

void FrameConverterTest::initTestCase() {
    QString error;
    QVERIFY2(tandrel::loadFfmpeg(&error) != nullptr, qPrintable(error));
}

void FrameConverterTest::convertsColours_data() {
    QTest::addColumn<int>("format");
    QTest::addColumn<QColor>("colour");
    for (const AVPixelFormat format : {AV_PIX_FMT_BGR0, AV_PIX_FMT_RGB0}) {
        const QString name = ffmpeg().av_get_pix_fmt_name(format);
        for (const QColor colour : {QColor(Qt::white), QColor(Qt::black), QColor(255, 0, 0),
                                    QColor(0, 255, 0), QColor(0, 0, 255), QColor(30, 144, 255)}) {
            QTest::addRow("%s %s", qPrintable(name), qPrintable(colour.name()))
                << int(format) << colour;
        }
    }
}

void FrameConverterTest::convertsColours() {
    QFETCH(int, format);
    QFETCH(QColor, colour);
    FrameConverter converter(kWidth, kHeight, AVPixelFormat(format));
    QCOMPARE(converter.width(), kWidth - 1);
    QCOMPARE(converter.height(), kHeight - 1);
    const Picture picture(AVPixelFormat(format), colour);
    const AVFrame* frame = converter.convert(picture.packet(), -1);
    QVERIFY(frame != nullptr);
    QCOMPARE(frame->width, kWidth - 1);
    QCOMPARE(frame->height, kHeight - 1);
    QString why;
    QVERIFY2(showsColour(frame, colour, &why), qPrintable(why));
}

// A source that repeats its picture names it by the same id: the converter hands out what it
// made of it before, and converts anything else, a picture of unknown id included.
void FrameConverterTest::keepsAConversionOnlyForTheSamePicture() {
    const QColor red(255, 0, 0), blue(0, 0, 255);
    const Picture redPicture(AV_PIX_FMT_BGR0, red);
    const Picture bluePicture(AV_PIX_FMT_BGR0, blue);
    const Picture shortPicture(AV_PIX_FMT_BGR0, blue, kWidth * 4);
    struct Step {
        const Picture* picture;
        int64_t id;
        QColor shown;  // invalid: no frame
    };
    const Step steps[] = {
        {&redPicture, 1, red},  {&bluePicture, 1, red},   {&bluePicture, 2, blue},
        {&redPicture, -1, red}, {&bluePicture, -1, blue}, {&shortPicture, 3, {}},
        {&redPicture, 3, red},  {&redPicture, 3, red},    {&bluePicture, 4, blue},
    };
    FrameConverter converter(kWidth, kHeight, AV_PIX_FMT_BGR0);
    int number = 0;
    for (const Step& step : steps) {
        ++number;
        const AVFrame* frame = converter.convert(step.picture->packet(), step.id);
        if (!step.shown.isValid()) {
            QVERIFY2(frame == nullptr, qPrintable(QString("step %1").arg(number)));
            continue;
        }
        QVERIFY2(frame != nullptr, qPrintable(QString("step %1").arg(number)));
        QString why;
        QVERIFY2(showsColour(frame, step.shown, &why),
                 qPrintable(QString("step %1: %2").arg(number).arg(why)));
    }
}

// A stream whose picture changes size (a window resized while it is cast) keeps the file's
// size: the picture is scaled into it with its proportions, black bars around, and a picture
// of the first size fills the frame again.
void FrameConverterTest::fitsAPictureOfAnotherSize_data() {
    QTest::addColumn<int>("pictureWidth");
    QTest::addColumn<int>("pictureHeight");
    QTest::addColumn<QRect>("shown");  // in the 64 x 48 frame
    QTest::newRow("narrower") << 32 << 48 << QRect(16, 0, 32, 48);
    QTest::newRow("wider") << 128 << 48 << QRect(0, 12, 64, 24);
    QTest::newRow("smaller square") << 20 << 20 << QRect(8, 0, 48, 48);
    QTest::newRow("larger, near the same shape") << 130 << 98 << QRect(0, 0, 64, 48);
    QTest::newRow("odd sides") << 33 << 101 << QRect(24, 0, 16, 48);
}

void FrameConverterTest::fitsAPictureOfAnotherSize() {
    QFETCH(int, pictureWidth);
    QFETCH(int, pictureHeight);
    QFETCH(QRect, shown);
    const QColor red(255, 0, 0), blue(0, 0, 255);
    FrameConverter converter(kWidth, kHeight, AV_PIX_FMT_BGR0);
    const Picture resized(AV_PIX_FMT_BGR0, red, pictureWidth * pictureHeight * 4);
    const AVFrame* frame = converter.convert(resized.packet(), 1, pictureWidth, pictureHeight);
    QVERIFY(frame != nullptr);
    QCOMPARE(frame->width, kWidth - 1);
    QCOMPARE(frame->height, kHeight - 1);
    QString why;
    QVERIFY2(showsFitted(frame, red, shown, &why), qPrintable(why));
    // A packet shorter than its stated size is no picture.
    QVERIFY(converter.convert(resized.packet(), 2, pictureWidth, pictureHeight + 1) == nullptr);

    const Picture original(AV_PIX_FMT_BGR0, blue);
    frame = converter.convert(original.packet(), 3, kWidth, kHeight);
    QVERIFY(frame != nullptr);
    QVERIFY2(showsColour(frame, blue, &why), qPrintable(why));
}

QTEST_GUILESS_MAIN(FrameConverterTest)
#include "tst_frame_converter.moc"
