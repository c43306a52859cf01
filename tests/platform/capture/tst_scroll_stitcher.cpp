/*
 * Feeds synthetic screen grabs of a long page to ScrollStitcher at chosen scroll offsets, then
 * compares the stitched picture with the page drawn whole. Each test builds its own page and
 * stitcher. The step returned by add() steers the flow: Added asks for another view, and
 * Unchanged, NoMatch and Full end the run. The stitched picture is read through render(), or as
 * stripes that StripedPngWriter saves to a PNG.
 */
#include <QTemporaryDir>
#include <QtTest>

#include "long_page.h"
#include "platform/capture/scroll_stitcher.h"
#include "platform/capture/striped_png_writer.h"

using tandrel::ScrollStitcher;
using tandrel::StripedPngWriter;
using tandrel::test::LongPage;

namespace {

constexpr int kWidth = 320;
constexpr int kView = 240;

// Feeds the views at the offsets, the caret blinking when asked, until the stitcher stops
// adding; answers the last step.
ScrollStitcher::Step feed(ScrollStitcher& stitcher, const LongPage& page,
                          const QList<int>& offsets, bool blink) {
    // Starting from Added lets the loop take its first view. Added as the result therefore means
    // that the offsets ran out before the stitcher stopped.
    ScrollStitcher::Step step = ScrollStitcher::Step::Added;
    for (int i = 0; i < offsets.size() && step == ScrollStitcher::Step::Added; ++i) {
        // With blinking on, the caret shows in views 0, 2, 4 and is hidden in 1, 3, 5.
        // Neighbouring views then differ by the caret even where they show the same rows.
        step = stitcher.add(page.view(offsets[i], !blink || i % 2 == 0));
    }
    return step;
}

// Offsets rise by the increment and are clamped to the end: steps(0, 100, 250) gives 0, 100, 200,
// 250, 250. The repeated last value is what lets feed() finish with Unchanged.
QList<int> steps(int first, int increment, int until) {
    QList<int> offsets{first};
    while (offsets.last() < until) {
        offsets.append(std::min(offsets.last() + increment, until));
    }
    offsets.append(until);  // the end: the same view again
    return offsets;
}

}  // namespace

class ScrollStitcherTest : public QObject {
    Q_OBJECT

  private slots:
    void stitchesThePageWhole_data();
    void stitchesThePageWhole();
    void shortPageIsOneGrab();
    void changedContentKeepsWhatMatched();
    void heightLimitHolds();
    void stripesWriteThePicture();
    void badGrabsAreRefused();
};

void ScrollStitcherTest::stitchesThePageWhole_data() {
    QTest::addColumn<bool>("bands");
    QTest::addColumn<bool>("blink");
    QTest::addColumn<QList<int>>("offsets");
    const LongPage page(kWidth, kView, 3 * kView);
    const int end = page.maxOffset();
    QTest::newRow("even steps") << true << false << steps(0, 60, end);
    QTest::newRow("blinking caret") << true << true << steps(0, 45, end);
    // Strides here run from 1 pixel (240 to 241) to 100 (300 to 400), so the stitcher has to
    // measure each shift from the picture and cannot rely on a constant one. The end is repeated
    // by hand, as steps() does.
    QTest::newRow("less and more than asked")
        << true << true << QList<int>{0, 10, 90, 95, 150, 240, 241, 300, 400, 500, end, end};
    QTest::newRow("no header or footer") << false << false << steps(0, 100, end);
}

void ScrollStitcherTest::stitchesThePageWhole() {
    QFETCH(bool, bands);
    QFETCH(bool, blink);
    QFETCH(QList<int>, offsets);
    const LongPage page(kWidth, kView, 3 * kView, bands);
    ScrollStitcher stitcher(100000);
    // Unchanged alone doesn't prove that the end was reached, since feed() would also stop on an
    // early Unchanged. The comparison with the whole page below settles that.
    QCOMPARE(feed(stitcher, page, offsets, blink), ScrollStitcher::Step::Unchanged);
    // The caret is on the first screen: its rows come from the first grab, caret shown.
    const QImage expected = page.full(true);
    const QImage stitched = stitcher.render();
    QCOMPARE(stitched.size(), expected.size());
    QVERIFY(stitched == expected);
}

// The content is 120 rows in a 240-row view, so a scroll request can't move it. A caret that
// differs between two grabs must not count as movement, nor replace the rows of the first grab.
void ScrollStitcherTest::shortPageIsOneGrab() {
    const LongPage page(kWidth, kView, kView / 2);
    ScrollStitcher stitcher(100000);
    QCOMPARE(stitcher.add(page.view(0, true)), ScrollStitcher::Step::Added);
    // Scrolled, nothing moved; the caret blinked meanwhile.
    QCOMPARE(stitcher.add(page.view(40, false)), ScrollStitcher::Step::Unchanged);
    QCOMPARE(stitcher.grabs(), 1);
    QVERIFY(stitcher.render() == page.view(0, true));
}

void ScrollStitcherTest::changedContentKeepsWhatMatched() {
    LongPage page(kWidth, kView, 3 * kView);
    ScrollStitcher stitcher(100000);
    QCOMPARE(stitcher.add(page.view(0, true)), ScrollStitcher::Step::Added);
    QCOMPARE(stitcher.add(page.view(80, true)), ScrollStitcher::Step::Added);
    const int kept = stitcher.height();
    page.change();
    // The overlap with the rows kept so far is gone after change(), so this view has no place. The
    // refusal must leave the height as it was.
    QCOMPARE(stitcher.add(page.view(160, true)), ScrollStitcher::Step::NoMatch);
    QCOMPARE(stitcher.height(), kept);
    // Nothing more is added after it stopped.
    QVERIFY(stitcher.add(page.view(160, true)) != ScrollStitcher::Step::Added);
    QCOMPARE(stitcher.height(), kept);

    // The first page object has been altered, so a second one built with the same arguments
    // supplies the original content to compare with.
    const LongPage before(kWidth, kView, 3 * kView);
    const QImage full = before.full(true);
    const QImage stitched = stitcher.render();
    // The kept picture ends with the footer, which has to be compared with the bottom of the whole
    // page. The rows above it match the page from the top.
    const int body = kept - LongPage::kFooter;
    QVERIFY(stitched.copy(0, 0, kWidth, body) == full.copy(0, 0, kWidth, body));
    QVERIFY(stitched.copy(0, body, kWidth, LongPage::kFooter) ==
            full.copy(0, full.height() - LongPage::kFooter, kWidth, LongPage::kFooter));
}

void ScrollStitcherTest::heightLimitHolds() {
    const LongPage page(kWidth, kView, 3 * kView);
    constexpr int kLimit = 400;
    ScrollStitcher stitcher(kLimit);
    // With a 240-row view and strides of 70, the height goes 240, 310, 380 and would then be 450,
    // which passes the limit of 400. That fourth view gives Full, and the height ends at exactly
    // 400.
    QCOMPARE(feed(stitcher, page, steps(0, 70, page.maxOffset()), false),
             ScrollStitcher::Step::Full);
    QCOMPARE(stitcher.height(), kLimit);
    const QImage stitched = stitcher.render();
    QCOMPARE(stitched.height(), kLimit);
    const int body = kLimit - LongPage::kFooter;
    QVERIFY(stitched.copy(0, 0, kWidth, body) == page.full(true).copy(0, 0, kWidth, body));

    // An area taller than the limit is cut at the limit.
    ScrollStitcher small(100);
    // Even the first view can end the run: Full is returned for it, yet its top 100 rows are kept
    // and can be rendered.
    QCOMPARE(small.add(page.view(0, true)), ScrollStitcher::Step::Full);
    QCOMPARE(small.render().height(), 100);
}

void ScrollStitcherTest::stripesWriteThePicture() {
    const LongPage page(kWidth, kView, 3 * kView);
    ScrollStitcher stitcher(100000);
    feed(stitcher, page, steps(0, 60, page.maxOffset()), true);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // The fresh temporary directory has no "sub" folder, so the write succeeds only if the writer
    // creates it. An empty string from write() means success, and any text is the error.
    const QString path = dir.filePath("sub/tall.png");
    QCOMPARE(StripedPngWriter::write(stitcher.stripes(), path), QString());
    QImage read(path);
    QVERIFY(!read.isNull());
    // QImage equality also compares the pixel format, and the PNG reader may pick another one, so
    // the picture is converted first.
    QVERIFY(read.convertToFormat(QImage::Format_RGB32) == stitcher.render());

    // Stripes of different widths or none at all are refused without a file.
    const QString other = dir.filePath("bad.png");
    QVERIFY(!StripedPngWriter::write({QImage(10, 5, QImage::Format_RGB32),
                                      QImage(12, 5, QImage::Format_RGB32)},
                                     other)
                 .isEmpty());
    QVERIFY(!StripedPngWriter::write({}, other).isEmpty());
    QVERIFY(!QFile::exists(other));
}

void ScrollStitcherTest::badGrabsAreRefused() {
    const LongPage page(kWidth, kView, 3 * kView);
    ScrollStitcher stitcher(100000);
    // A null image before the first grab is refused without ending the run: the next valid view is
    // still Added.
    QCOMPARE(stitcher.add(QImage()), ScrollStitcher::Step::NoMatch);
    QCOMPARE(stitcher.add(page.view(0, true)), ScrollStitcher::Step::Added);
    // Another size (a window resized under it) cannot be placed.
    QCOMPARE(stitcher.add(page.view(0, true).copy(0, 0, kWidth, kView - 10)),
             ScrollStitcher::Step::NoMatch);
    QCOMPARE(stitcher.height(), kView);
}

QTEST_MAIN(ScrollStitcherTest)
#include "tst_scroll_stitcher.moc"
