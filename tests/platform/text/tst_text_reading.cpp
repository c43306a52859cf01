#include <QDir>
#include <QFile>
#include <QFont>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>

#include "platform/text/text_engine.h"
#include "platform/text/text_languages.h"
#include "platform/text/text_picture_prep.h"
#include "platform/text/text_reader.h"

using tandrel::TextEngine;
using tandrel::TextLanguages;
using tandrel::TextReading;

namespace {

bool mapped(const char* fileNamePart) {
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains(fileNamePart);
}

// Lines of text as a screen shows them: the desktop's font at 96 dpi, no smoothing tricks.
QImage rendered(const QStringList& lines, QColor ink, QColor ground, int pixelSize = 13) {
    QFont font(QStringLiteral("Noto Sans"));
    font.setPixelSize(pixelSize);
    const QFontMetrics metrics(font);
    int width = 0;
    for (const QString& line : lines) {
        width = std::max(width, metrics.horizontalAdvance(line));
    }
    QImage picture(width + 24, static_cast<int>(lines.size()) * metrics.lineSpacing() + 20,
                   QImage::Format_RGB32);
    picture.fill(ground);
    QPainter painter(&picture);
    painter.setFont(font);
    painter.setPen(ink);
    int y = 10 + metrics.ascent();
    for (const QString& line : lines) {
        painter.drawText(12, y, line);
        y += metrics.lineSpacing();
    }
    return picture;
}

}  // namespace

class TextReadingTest : public QObject {
    Q_OBJECT
  private slots:
    // Runs first: nothing before it asked for text.
    void engineOpensOnFirstUse() {
        QVERIFY(!mapped("libtesseract.so"));
        TextEngine engine;
        QVERIFY(!mapped("libtesseract.so"));
        const TextReading reading =
            engine.read(rendered({QStringLiteral("Hello")}, Qt::black, Qt::white), "eng");
        QVERIFY2(reading.ok(), qPrintable(reading.error));
        QVERIFY(mapped("libtesseract.so"));
    }

    void readsBackExactly_data() {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QColor>("ink");
        QTest::addColumn<QColor>("ground");
        const QStringList one{QStringLiteral("Connection failed: server returned 503 at 10:42")};
        QTest::newRow("dark on light") << one << QColor(Qt::black) << QColor(Qt::white);
        QTest::newRow("light on dark") << one << QColor(230, 230, 230) << QColor(30, 30, 35);
        QTest::newRow("two lines, grey ground")
            << QStringList{QStringLiteral("Save changes to the document?"),
                           QStringLiteral("Your changes will be lost if you don't save them.")}
            << QColor(20, 20, 20) << QColor(239, 239, 239);
    }
    void readsBackExactly() {
        QFETCH(QStringList, lines);
        QFETCH(QColor, ink);
        QFETCH(QColor, ground);
        TextEngine engine;
        const TextReading reading = engine.read(rendered(lines, ink, ground), "eng");
        QVERIFY2(reading.ok(), qPrintable(reading.error));
        QCOMPARE(reading.text(), lines.join(QLatin1Char('\n')));
        QCOMPARE(reading.lineCount(), lines.size());
    }

    // Boxes are in the picture's own pixels, whatever scale it was read at.
    void wordBoxesLieOnTheWords() {
        const QImage picture = rendered({QStringLiteral("alpha beta")}, Qt::black, Qt::white);
        TextEngine engine;
        const TextReading reading = engine.read(picture, "eng");
        QCOMPARE(reading.words.size(), 2);
        for (const auto& word : reading.words) {
            QVERIFY(picture.rect().contains(word.box));
            QVERIFY(word.box.height() < picture.height());
        }
        QVERIFY(reading.words.at(0).box.right() < reading.words.at(1).box.left());
    }

    // A dark panel inside a light window: both read.
    void mixedGroundsRead() {
        QImage picture(420, 80, QImage::Format_RGB32);
        picture.fill(Qt::white);
        QPainter painter(&picture);
        painter.fillRect(0, 40, 420, 40, QColor(25, 25, 25));
        QFont font(QStringLiteral("Noto Sans"));
        font.setPixelSize(13);
        painter.setFont(font);
        painter.setPen(Qt::black);
        painter.drawText(10, 25, QStringLiteral("Settings saved"));
        painter.setPen(QColor(220, 220, 220));
        painter.drawText(10, 65, QStringLiteral("Terminal ready"));
        painter.end();
        TextEngine engine;
        const TextReading reading = engine.read(picture, "eng");
        QVERIFY2(reading.ok(), qPrintable(reading.error));
        QVERIFY2(reading.text().contains("Settings saved"), qPrintable(reading.text()));
        QVERIFY2(reading.text().contains("Terminal ready"), qPrintable(reading.text()));
    }

    void badInputIsToldNotCrashed_data() {
        QTest::addColumn<QImage>("picture");
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("errorPart");
        QTest::addColumn<bool>("empty");
        QImage blank(3840, 2160, QImage::Format_RGB32);
        blank.fill(QColor(40, 44, 52));
        const QImage text = rendered({QStringLiteral("Text")}, Qt::black, Qt::white);
        QTest::newRow("no picture") << QImage() << "eng" << "too small" << true;
        QTest::newRow("one pixel") << QImage(1, 1, QImage::Format_RGB32) << "eng"
                                   << "too small" << true;
        QTest::newRow("a whole 4K screen without text") << blank << "eng" << "" << true;
        QTest::newRow("language not installed") << text << "xyz" << "tesseract-ocr-xyz" << true;
        QTest::newRow("not a language") << text << "../eng" << "not a language" << true;
    }
    void badInputIsToldNotCrashed() {
        QFETCH(QImage, picture);
        QFETCH(QString, language);
        QFETCH(QString, errorPart);
        QFETCH(bool, empty);
        TextEngine engine;
        const TextReading reading = engine.read(picture, language);
        if (errorPart.isEmpty()) {
            QVERIFY2(reading.ok(), qPrintable(reading.error));
        } else {
            QVERIFY2(reading.error.contains(errorPart), qPrintable(reading.error));
        }
        QCOMPARE(reading.words.isEmpty(), empty);
    }

    // A cut or garbled data file is named with its package, not handed to the engine.
    void damagedLanguageDataIsTold() {
        QTemporaryDir folder;
        const QString real = TextLanguages::dataFolder() + "/eng.traineddata";
        QFile cut(folder.filePath("eng.traineddata"));
        QFile source(real);
        QVERIFY(source.open(QIODevice::ReadOnly) && cut.open(QIODevice::WriteOnly));
        cut.write(source.read(4096));
        cut.close();
        QFile garbled(folder.filePath("deu.traineddata"));
        QVERIFY(garbled.open(QIODevice::WriteOnly));
        garbled.write(QByteArray(5000, 'x'));
        garbled.close();
        qputenv("TESSDATA_PREFIX", folder.path().toLocal8Bit());
        TextEngine engine;
        const QImage text = rendered({QStringLiteral("Text")}, Qt::black, Qt::white);
        const TextReading cutReading = engine.read(text, "eng");
        const TextReading garbledReading = engine.read(text, "deu");
        qunsetenv("TESSDATA_PREFIX");
        QVERIFY2(cutReading.error.contains("damaged") &&
                     cutReading.error.contains("tesseract-ocr-eng"),
                 qPrintable(cutReading.error));
        QVERIFY2(garbledReading.error.contains("tesseract-ocr-deu"),
                 qPrintable(garbledReading.error));
    }

    void missingLibraryIsTold() {
        TextEngine engine(nullptr, QStringLiteral("libtesseract.so.5: cannot open shared object"));
        const TextReading reading =
            engine.read(rendered({QStringLiteral("Text")}, Qt::black, Qt::white), "eng");
        QVERIFY(!reading.ok());
        QVERIFY2(reading.error.contains("libtesseract5"), qPrintable(reading.error));
        QVERIFY(reading.words.isEmpty());
    }

    void languages_data() {
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<QString>("code");
        QTest::newRow("German") << QLocale(QLocale::German, QLocale::Switzerland) << "deu";
        QTest::newRow("English") << QLocale(QLocale::English) << "eng";
        QTest::newRow("Simplified Chinese") << QLocale(QLocale::Chinese, QLocale::China)
                                            << "chi_sim";
    }
    void languages() {
        QFETCH(QLocale, locale);
        QFETCH(QString, code);
        QCOMPARE(TextLanguages::codeFor(locale), code);
        QVERIFY(TextLanguages::installed().contains("eng"));
        QVERIFY(!TextLanguages::installed().contains("osd"));
        // Only installed data is chosen; English otherwise.
        const QString chosen = TextLanguages::defaultLanguage(locale);
        QCOMPARE(chosen, TextLanguages::installed().contains(code) ? code : QString("eng"));
        QCOMPARE(TextLanguages::packageFor("chi_sim"), QString("tesseract-ocr-chi-sim"));
    }

    // The reader works off the calling thread and can be stopped.
    void readerReadsAndCancels() {
        tandrel::TextReader reader;
        const QImage picture = rendered({QStringLiteral("Background work")}, Qt::black, Qt::white);
        TextReading done;
        bool finished = false;
        const QString english = QStringLiteral("eng");
        auto run = [&]() -> QCoro::Task<> {
            QCoro::Task<TextReading> reading = reader.read(picture, english);
            done = co_await reading;
            finished = true;
        };
        run();
        QTRY_VERIFY(finished);
        QCOMPARE(done.text(), QString("Background work"));

        QImage big(3000, 1600, QImage::Format_RGB32);
        big.fill(Qt::white);
        QPainter painter(&big);
        QFont font(QStringLiteral("Noto Sans"));
        font.setPixelSize(11);
        painter.setFont(font);
        for (int y = 20; y < 1600; y += 16) {
            painter.drawText(5, y, QString("word ").repeated(120));
        }
        painter.end();
        finished = false;
        auto runBig = [&]() -> QCoro::Task<> {
            QCoro::Task<TextReading> reading = reader.read(big, english);
            done = co_await reading;
            finished = true;
        };
        runBig();
        QVERIFY(reader.isReading());
        reader.cancel();
        QTRY_VERIFY_WITH_TIMEOUT(finished, 60000);
        QVERIFY(done.cancelled);
        QVERIFY(done.words.isEmpty());
    }
};

QTEST_MAIN(TextReadingTest)
#include "tst_text_reading.moc"
