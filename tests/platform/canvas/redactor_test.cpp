// Pixelation keeps nothing of any pixel it covers: every block holds at least the block size
// each way (or all there is of the area), at the area's far edges and where the picture's edge
// cuts it, and each is the mean of what it covers.
#include <QHash>
#include <QTest>

#include "platform/canvas/redactor.h"

using namespace tandrel;

namespace {

// Both sides stay below 256, so x fits into red and y into green without wrapping; a larger
// picture would break the uniqueness the checks rest on.
const QSize kPicture(200, 160);

// Every pixel told apart by its red and green; blue alternates, so the mean of two or more
// neighbours never equals any one of them.
QImage uniquePixels() {
    QImage image(kPicture, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            image.setPixel(x, y, qRgb(x, y, (x + y) % 2 ? 255 : 0));
        }
    }
    return image;
}

// Averages each channel on its own and rounds to the nearest by adding n / 2 first: blues of 0 and
// 255 over two pixels give (255 + 1) / 2 = 128. QRect's right and bottom are the last pixels
// inside, hence the <= in the loops. The block must not be empty, or n would be 0.
QRgb meanOf(const QImage& image, const QRect& block) {
    quint64 r = 0, g = 0, b = 0;
    for (int y = block.top(); y <= block.bottom(); ++y) {
        for (int x = block.left(); x <= block.right(); ++x) {
            const QRgb value = image.pixel(x, y);
            r += qRed(value);
            g += qGreen(value);
            b += qBlue(value);
        }
    }
    const quint64 n = quint64(block.width()) * quint64(block.height());
    return qRgb(int((r + n / 2) / n), int((g + n / 2) / n), int((b + n / 2) / n));
}

}  // namespace

class RedactorTest : public QObject {
    Q_OBJECT

  private slots:
    // Runs through every remainder an area can leave over whole blocks. With block 8 and 3 over,
    // the shown part is 19 by 11, and the leftover pixels must go into larger blocks instead of
    // forming thin ones.
    void pixelationLeavesNoOriginalPixel_data() {
        QTest::addColumn<QRect>("area");
        QTest::addColumn<int>("block");
        for (const int block : {8, 13}) {
            for (int rest = 1; rest < block; ++rest) {
                const QString tag = QStringLiteral("block %1, %2 over").arg(block).arg(rest);
                const int across = 2 * block + rest;
                const int down = block + rest;
                QTest::newRow(qPrintable(tag + ", inside"))
                    << QRect(20, 30, across, down) << block;
                // The picture's edge cuts the area: what shows is `across` by `down`.
                QTest::newRow(qPrintable(tag + ", past the left edge"))
                    << QRect(-5, 30, across + 5, down) << block;
                // The hidden part is exactly one block high, so what shows again starts at row 0
                // and is `down` rows high.
                QTest::newRow(qPrintable(tag + ", past the top edge"))
                    << QRect(20, -block, across, down + block) << block;
                QTest::newRow(qPrintable(tag + ", past the right edge"))
                    << QRect(kPicture.width() - across, 30, across + 7, down) << block;
                QTest::newRow(qPrintable(tag + ", past the bottom edge"))
                    << QRect(20, kPicture.height() - down, across, down + 3) << block;
            }
        }
        QTest::newRow("smaller than a block") << QRect(50, 50, 5, 3) << 8;
        // The pixels are (50, 50, 0) and (51, 50, 255), and their mean is (51, 50, 128). Red and
        // green match the second pixel, so only the alternating blue tells the mean from it.
        QTest::newRow("two pixels") << QRect(50, 50, 2, 1) << 8;
        QTest::newRow("one column shows at the right edge")
            << QRect(kPicture.width() - 1, 10, 20, 40) << 8;
        // Rows -19 to 0 leave only row 0 in the picture; its 40 columns make five blocks, each one
        // pixel high.
        QTest::newRow("one row shows at the top edge") << QRect(10, -19, 40, 20) << 8;
        QTest::newRow("past every edge") << QRect(-3, -4, 210, 170) << 8;
        // A block size of 3 is raised to Redactor::kMinBlock, and the checks below expect the
        // raised size.
        QTest::newRow("block under the least") << QRect(20, 30, 21, 19) << 3;
    }
    void pixelationLeavesNoOriginalPixel() {
        QFETCH(QRect, area);
        QFETCH(int, block);
        const QImage before = uniquePixels();
        // QImage shares its pixels until one copy is written to, so pixelating `after` leaves
        // `before` with the originals.
        QImage after = before;
        Redactor::pixelate(after, area, block);
        QCOMPARE(after.size(), before.size());

        const QRect shown = area.intersected(before.rect());
        const int least = std::max(block, Redactor::kMinBlock);
        // Gathers the pixels of one colour into their bounding rectangle. This finds the blocks
        // because blocks at different places differ in their mean x or y, and so in red or green.
        QHash<QRgb, QRect> blocks;
        QHash<QRgb, int> counts;
        for (int y = 0; y < before.height(); ++y) {
            for (int x = 0; x < before.width(); ++x) {
                const QRgb value = after.pixel(x, y);
                if (!shown.contains(x, y)) {
                    // Pixels outside the shown area must be left exactly as they were.
                    QCOMPARE(value, before.pixel(x, y));
                    continue;
                }
                if (value == before.pixel(x, y)) {
                    QFAIL(qPrintable(QStringLiteral("pixel %1,%2 kept its value").arg(x).arg(y)));
                }
                blocks[value] |= QRect(x, y, 1, 1);
                ++counts[value];
            }
        }
        for (auto it = blocks.cbegin(); it != blocks.cend(); ++it) {
            const QRect cell = it.value();
            const QString where = QStringLiteral("block %1,%2 %3x%4")
                                      .arg(cell.x())
                                      .arg(cell.y())
                                      .arg(cell.width())
                                      .arg(cell.height());
            // A count equal to the rectangle's area means the colour fills it without gaps;
            // scattered patches of one colour would count fewer.
            QVERIFY2(counts.value(it.key()) == cell.width() * cell.height(), qPrintable(where));
            // An area narrower than a block can't give a full one, so there the block must span
            // all that shows.
            QVERIFY2(cell.width() >= std::min(least, shown.width()), qPrintable(where));
            QVERIFY2(cell.height() >= std::min(least, shown.height()), qPrintable(where));
            QVERIFY2(it.key() == meanOf(before, cell), qPrintable(where));
        }
        // One block each way when the shown part is smaller than two blocks.
        const int across = std::max(1, shown.width() / least);
        const int down = std::max(1, shown.height() / least);
        // A shown part of 19 by 11 with block 8 gives 2 * 1 = 2 blocks, as the division drops the
        // remainder.
        QCOMPARE(blocks.size(), across * down);
    }

    // Covers an area wholly beyond the top left corner, one that starts at the first column past
    // the right edge, and an empty one inside the picture.
    void nothingShownChangesNothing() {
        const QImage before = uniquePixels();
        QImage after = before;
        Redactor::pixelate(after, QRect(-40, -40, 30, 30), 8);
        Redactor::pixelate(after, QRect(kPicture.width(), 10, 30, 30), 8);
        Redactor::pixelate(after, QRect(10, 10, 0, 0), 8);
        QCOMPARE(after, before);
    }
};

QTEST_MAIN(RedactorTest)
#include "redactor_test.moc"
