/*
 * Replays pointer and keyboard gestures on a RegionSelection by calling it directly, with no
 * window and no event loop, and compares the rectangle that results. Each data row of the gesture
 * test holds a list of Step values, which one shared body runs in order on a new selection, so
 * later steps act on what earlier ones left. The other tests set the rectangle with select()
 * instead, to check hit testing and clipping to the bounds.
 */
#include <QTest>

#include "platform/capture/region_selection.h"

using tandrel::RegionSelection;

namespace {

const QRect kBounds(0, 0, 400, 300);
constexpr int kReach = 6;

// One gesture: a press, the points dragged through, a release; or a nudge.
struct Step {
    // For Nudge and Resize, from holds an offset in pixels, not a position, and to is unused.
    enum Kind { Drag, Click, Nudge, Resize } kind;
    QPoint from;
    QPoint to;
};

Step drag(QPoint from, QPoint to) { return {Step::Drag, from, to}; }
Step click(QPoint at) { return {Step::Click, at, at}; }
Step nudge(int dx, int dy) { return {Step::Nudge, {dx, dy}, {}}; }
Step grow(int dx, int dy) { return {Step::Resize, {dx, dy}, {}}; }

}  // namespace

// Lets QList<Step> be a data column; the macro has to stand outside the anonymous namespace.
Q_DECLARE_METATYPE(QList<Step>)

class RegionSelectionTest : public QObject {
    Q_OBJECT

  private slots:
    void gestures_data() {
        QTest::addColumn<QList<Step>>("steps");
        QTest::addColumn<QRect>("expected");

        QTest::newRow("drag down-right") << QList<Step>{drag({10, 20}, {110, 70})} << QRect(10, 20, 100, 50);
        QTest::newRow("drag up-left") << QList<Step>{drag({110, 70}, {10, 20})} << QRect(10, 20, 100, 50);
        // The bounds end at 400 and 300, so 400 - 350 and 300 - 250 leave 50 by 50.
        QTest::newRow("drag past the screen's edge stops there")
            << QList<Step>{drag({350, 250}, {900, 900})} << QRect(350, 250, 50, 50);
        QTest::newRow("a bare click selects nothing") << QList<Step>{click({50, 50})} << QRect();
        QTest::newRow("a click outside drops the selection")
            << QList<Step>{drag({10, 10}, {60, 60}), click({200, 200})} << QRect();
        QTest::newRow("a click inside keeps it")
            << QList<Step>{drag({10, 10}, {60, 60}), click({30, 30})} << QRect(10, 10, 50, 50);
        // The selection follows the pointer's offset: (130, 80) - (30, 30) is (100, 50), which
        // takes the corner from (10, 10) to (110, 60).
        QTest::newRow("drag inside moves it")
            << QList<Step>{drag({10, 10}, {60, 60}), drag({30, 30}, {130, 80})} << QRect(110, 60, 50, 50);
        // An offset of (-30, -30) would put the corner at (-20, -20); it stops at (0, 0) and the
        // size stays 50 by 50 instead of being cut.
        QTest::newRow("moving stops at the edge")
            << QList<Step>{drag({10, 10}, {60, 60}), drag({30, 30}, {0, 0})} << QRect(0, 0, 50, 50);
        QTest::newRow("bottom-right handle resizes")
            << QList<Step>{drag({10, 10}, {60, 60}), drag({60, 60}, {90, 100})} << QRect(10, 10, 80, 90);
        // The pointer also goes up by 140, but only x counts on this edge: the left side moves to
        // 50 and the width becomes 200 - 50 = 150.
        QTest::newRow("left edge handle moves only the left edge")
            << QList<Step>{drag({100, 100}, {200, 200}), drag({100, 150}, {50, 10})} << QRect(50, 100, 150, 100);
        // The right edge goes from 200 to 60, past the left edge at 100, so the selection now
        // spans 60 to 100.
        QTest::newRow("a handle dragged across the opposite edge flips the selection")
            << QList<Step>{drag({100, 100}, {200, 200}), drag({200, 150}, {60, 150})} << QRect(60, 100, 40, 100);
        QTest::newRow("arrow keys move by a pixel")
            << QList<Step>{drag({10, 10}, {60, 60}), nudge(1, 0), nudge(0, -1)} << QRect(11, 9, 50, 50);
        QTest::newRow("arrow keys do not leave the screen")
            << QList<Step>{drag({0, 0}, {50, 50}), nudge(-1, -1)} << QRect(0, 0, 50, 50);
        QTest::newRow("shift+arrow keys resize")
            << QList<Step>{drag({10, 10}, {60, 60}), grow(1, 0), grow(0, -1)} << QRect(10, 10, 51, 49);
        QTest::newRow("resizing never shrinks below a pixel")
            << QList<Step>{drag({10, 10}, {12, 12}), grow(-5, -5)} << QRect(10, 10, 1, 1);
        QTest::newRow("nudging nothing selects nothing") << QList<Step>{nudge(5, 5)} << QRect();
    }

    void gestures() {
        QFETCH(QList<Step>, steps);
        QFETCH(QRect, expected);
        RegionSelection selection(kBounds, kReach);
        for (const Step& step : steps) {
            switch (step.kind) {
                case Step::Drag:
                    selection.press(step.from);
                    // The halfway point gives the selection a move before the release, as a real
                    // drag would.
                    selection.drag((step.from + step.to) / 2);
                    // release() answers true only for a press that did not move, which is how the
                    // two kinds of gesture are told apart here.
                    QVERIFY(!selection.release(step.to));
                    break;
                case Step::Click:
                    selection.press(step.from);
                    QVERIFY(selection.release(step.to));
                    break;
                case Step::Nudge:
                    selection.nudge(step.from.x(), step.from.y(), false);
                    break;
                case Step::Resize:
                    selection.nudge(step.from.x(), step.from.y(), true);
                    break;
            }
        }
        QCOMPARE(selection.rect(), expected);
        // QRect::contains() is false for a null rectangle, so an empty selection needs its own
        // test.
        QVERIFY(kBounds.contains(selection.rect()) || selection.isEmpty());
    }

    void partsUnderThePointer_data() {
        QTest::addColumn<QPoint>("point");
        QTest::addColumn<int>("part");
        using Part = RegionSelection::Part;
        // Selection (100, 100) to (200, 200).
        QTest::newRow("inside") << QPoint(150, 150) << int(Part::Inside);
        // This point is 2 pixels left of the corner and 3 below it, both within kReach, so the
        // corner wins over the left edge.
        QTest::newRow("top-left corner") << QPoint(98, 103) << int(Part::TopLeft);
        QTest::newRow("bottom-right corner") << QPoint(200, 200) << int(Part::BottomRight);
        QTest::newRow("right edge") << QPoint(203, 150) << int(Part::Right);
        QTest::newRow("top edge") << QPoint(150, 97) << int(Part::Top);
        QTest::newRow("outside") << QPoint(250, 150) << int(Part::None);
    }

    void partsUnderThePointer() {
        QFETCH(QPoint, point);
        QFETCH(int, part);
        RegionSelection selection(kBounds, kReach);
        selection.select(QRect(100, 100, 100, 100));
        QCOMPARE(int(selection.partAt(point)), part);
        QCOMPARE(selection.handles().size(), 8);
    }

    void aWindowRectangleIsCutToTheScreen() {
        RegionSelection selection(kBounds, kReach);
        // Horizontally -50 to 150 is cut to 0 to 150, and vertically 250 to 450 is cut to 250 to
        // 300.
        selection.select(QRect(-50, 250, 200, 200));
        QCOMPARE(selection.rect(), QRect(0, 250, 150, 50));
    }
};

QTEST_APPLESS_MAIN(RegionSelectionTest)
#include "tst_region_selection.moc"
