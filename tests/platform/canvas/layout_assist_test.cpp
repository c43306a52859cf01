/*
 * Feeds raw positions and angles to a LayoutAssist and checks what each call gives back. Whether a
 * value snaps depends on the calls before it, so each data row is a small drag read from left to
 * right, played into one fresh assist. The remaining tests hold both lines at once, then turn the
 * setting off and expect the raw values back.
 */
#include <QTest>
#include <numbers>

#include "platform/canvas/layout_assist.h"

using namespace tandrel;

namespace {
constexpr double kPi = std::numbers::pi;
// The snap lines run through this point, at x = 200 and y = 100, and the expected positions in the
// tables are worked out from it.
const QPointF kCentre(200, 100);
}  // namespace

class LayoutAssistTest : public QObject {
    Q_OBJECT
  private slots:
    // A path of raw x positions (y far from its line) and the x each update yields.
    void positionFollowsSnapAndRelease_data() {
        QTest::addColumn<QList<double>>("raw");
        QTest::addColumn<QList<double>>("assisted");
        QTest::newRow("far away stays free") << QList<double>{150, 170} << QList<double>{150, 170};
        QTest::newRow("within 1.0 snaps") << QList<double>{180, 199.2} << QList<double>{180, 200};
        QTest::newRow("1.5 away does not snap")
            << QList<double>{180, 198.5} << QList<double>{180, 198.5};
        // 199.5 catches the line. 205 and 209.9 are too far off to catch it, but a line already
        // held lets go only beyond 10.
        QTest::newRow("held up to 10 away")
            << QList<double>{199.5, 205, 209.9} << QList<double>{200, 200, 200};
        // The last value, 205, is only 5 away yet stays free: after a release, being within the
        // holding distance is not enough to be caught again.
        QTest::newRow("released beyond 10")
            << QList<double>{199.5, 209, 210.5, 205} << QList<double>{200, 200, 210.5, 205};
        QTest::newRow("snaps again after release")
            << QList<double>{199.5, 211, 200.4} << QList<double>{200, 211, 200};
        // 195 is 5 short of the line and 204 is 4 past it, so neither is within 1.0; crossing the
        // line between two updates is what snaps.
        QTest::newRow("jumping across the line snaps")
            << QList<double>{195, 204} << QList<double>{195, 200};
        QTest::newRow("a long jump across does not")
            << QList<double>{150, 250} << QList<double>{150, 250};
    }
    void positionFollowsSnapAndRelease() {
        QFETCH(QList<double>, raw);
        QFETCH(QList<double>, assisted);
        LayoutAssist assist(CanvasSettings::Objects{}, kCentre);
        // Walks raw and indexes assisted with it, so both lists of a row need the same length.
        for (int i = 0; i < raw.size(); ++i) {
            const QPointF out = assist.position(QPointF(raw[i], 20));
            QCOMPARE(out.x(), assisted[i]);
            // y = 20 is 80 away from the horizontal line, so it must come through untouched
            // whatever x does.
            QCOMPARE(out.y(), 20.0);
        }
    }

    void bothLinesHoldIndependently() {
        LayoutAssist assist(CanvasSettings::Objects{}, kCentre);
        QCOMPARE(assist.position({200.4, 99.5}), QPointF(200, 100));
        QVERIFY(assist.holdsVerticalLine());
        QVERIFY(assist.holdsHorizontalLine());
        // x is now 15 from its line and is released, while y is 4 from its own and stays held.
        QCOMPARE(assist.position({215, 104}), QPointF(215, 100));
        QVERIFY(!assist.holdsVerticalLine());
        QVERIFY(assist.holdsHorizontalLine());
    }

    void rotationFollowsSnapAndRelease_data() {
        QTest::addColumn<QList<double>>("raw");
        QTest::addColumn<QList<double>>("assisted");
        QTest::newRow("free between steps") << QList<double>{0.3, 0.5} << QList<double>{0.3, 0.5};
        QTest::newRow("within pi/80 of pi/4 snaps")
            << QList<double>{0.6, kPi / 4 + kPi / 90} << QList<double>{0.6, kPi / 4};
        QTest::newRow("pi/60 away does not")
            << QList<double>{0.6, kPi / 4 - kPi / 60} << QList<double>{0.6, kPi / 4 - kPi / 60};
        // pi/17 is about 0.185 and still inside pi/16, about 0.196; pi/15 is about 0.209 and lets
        // go.
        QTest::newRow("held until pi/16")
            << QList<double>{kPi / 2 + 0.01, kPi / 2 + kPi / 17, kPi / 2 + kPi / 15}
            << QList<double>{kPi / 2, kPi / 2, kPi / 2 + kPi / 15};
        // The step at a full turn is reported as 0, not as 2 pi.
        QTest::newRow("near a full turn snaps to zero")
            << QList<double>{6.0, 2 * kPi - 0.01} << QList<double>{6.0, 0.0};
        QTest::newRow("negative angles are normalised")
            << QList<double>{-0.5} << QList<double>{2 * kPi - 0.5};
        // Both angles are 0.1 from pi/4, more than pi/80 (about 0.039), so only passing over the
        // step can explain the snap.
        QTest::newRow("turning past a step snaps")
            << QList<double>{kPi / 4 - 0.1, kPi / 4 + 0.1} << QList<double>{kPi / 4 - 0.1, kPi / 4};
    }
    void rotationFollowsSnapAndRelease() {
        QFETCH(QList<double>, raw);
        QFETCH(QList<double>, assisted);
        LayoutAssist assist(CanvasSettings::Objects{}, kCentre);
        for (int i = 0; i < raw.size(); ++i) {
            const double out = assist.rotation(raw[i]);
            // An absolute tolerance, because an expected value may be 0.0, where the relative
            // comparison of QCOMPARE is of no use.
            QVERIFY2(
                qAbs(out - assisted[i]) < 1e-9,
                qPrintable(QStringLiteral("step %1: %2 != %3").arg(i).arg(out).arg(assisted[i])));
        }
    }

    void switchedOffPassesThrough() {
        CanvasSettings::Objects settings;
        settings.layoutAssist = false;
        LayoutAssist assist(settings, kCentre);
        // Both coordinates are within 1.0 of their lines, so they would snap if the setting were
        // on.
        QCOMPARE(assist.position({200.2, 99.9}), QPointF(200.2, 99.9));
        QVERIFY(qAbs(assist.rotation(kPi / 4 + 0.001) - (kPi / 4 + 0.001)) < 1e-12);
    }
};

QTEST_APPLESS_MAIN(LayoutAssistTest)
#include "layout_assist_test.moc"
