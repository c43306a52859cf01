// Marks over a picture: redaction that leaves nothing of what it covers, a highlighter that
// multiplies, and numbered steps that keep counting 1, 2, 3 through deletions and undo.
#include <QApplication>
#include <QTest>
#include <cmath>

#include "platform/canvas/drawing_canvas.h"
#include "platform/canvas/redact_drawable.h"
#include "platform/canvas/redactor.h"
#include "platform/canvas/shape_drawable.h"
#include "platform/canvas/step_drawable.h"

using namespace tandrel;

namespace {

// Two colours found nowhere else in the fixture: the secret.
const QRgb kSecretA = qRgb(13, 207, 99);
const QRgb kSecretB = qRgb(201, 19, 157);
// Covers x 100 to 179 and y 60 to 119. The areas redacted below start a little outside it and end
// beyond it, so they take in the whole secret.
const QRect kSecretArea(100, 60, 80, 60);
const QSize kPictureSize(400, 250);

// A soft gradient (never the secret colours) with the secret as a one-pixel checkerboard.
QImage secretPicture() {
    QImage image(kPictureSize, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            // Red reaches at most 139 and green 122 while blue stays 120. The secret colours have
            // blue 99 and 157, so no gradient pixel can be counted as secret.
            QRgb value = qRgb(40 + x / 4, 60 + y / 4, 120);
            if (kSecretArea.contains(x, y)) {
                // Neighbouring pixels always differ, so an even mix of the two gives about (107,
                // 113, 128), which is neither secret colour. Any pixel that slips through
                // unchanged is still an exact match.
                value = (x + y) % 2 ? kSecretA : kSecretB;
            }
            image.setPixel(x, y, value);
        }
    }
    return image;
}

std::unique_ptr<DrawingCanvas> canvasOver(const QImage& picture) {
    auto canvas = std::make_unique<DrawingCanvas>();
    canvas->setBackgroundImage(picture);
    return canvas;
}

// Plays a mouse drag: press, a move to the midpoint, a move to the end, release.
void drag(DrawingCanvas& canvas, const QPointF& from, const QPointF& to) {
    canvas.beginShape(from);
    canvas.updateShape((from + to) / 2);
    canvas.updateShape(to);
    canvas.endShape();
}

// Draws one redaction by dragging from corner to corner. The paint is set before the drag because
// its width decides the block size of a pixelation and its colour fills a solid box.
void redact(DrawingCanvas& canvas, MarkTool tool, const QRectF& area, double width,
            const QColor& color = QColor(Qt::black)) {
    canvas.setShapePaint({color, width, false, Qt::RoundCap});
    canvas.setMarkTool(tool);
    drag(canvas, area.topLeft(), area.bottomRight());
}

// Through the file format, as a saved picture would be read back.
QImage throughPng(const QImage& image) {
    QImage decoded;
    // PNG is lossless, so the exact pixel comparisons in the tests still hold after this round
    // trip.
    decoded.loadFromData(DrawingCanvas::encodePng(image), "PNG");
    return decoded.convertToFormat(QImage::Format_RGB32);
}

int countSecretPixels(const QImage& image) {
    int found = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            // Forces full alpha, since qRgb() values are opaque and a differing alpha byte would
            // hide a match.
            const QRgb value = image.pixel(x, y) | 0xFF000000;
            found += value == kSecretA || value == kSecretB;
        }
    }
    return found;
}

// The pixels an area of the canvas covers in a picture `scale` times its size.
QRect covered(const QRectF& area, double scale) {
    // Rounds outwards, so a pixel touched only in part counts as covered. The area at 99.4, 59.6
    // sized 81.3 by 60.9 ends at 180.7, 120.5 and becomes x 99 to 180, y 59 to 120.
    const int left = int(std::floor(area.left() * scale));
    const int top = int(std::floor(area.top() * scale));
    const int right = int(std::ceil(area.right() * scale));
    const int bottom = int(std::ceil(area.bottom() * scale));
    return QRect(left, top, right - left, bottom - top);
}

// Averages each channel over a block, which must not be empty and must lie inside the image.
// Adding n / 2 before dividing rounds to the nearest value: a sum of 7 over 2 pixels gives 4, not
// 3.
QRgb meanOf(const QImage& image, const QRect& block) {
    qint64 r = 0, g = 0, b = 0;
    for (int y = block.top(); y <= block.bottom(); ++y) {
        for (int x = block.left(); x <= block.right(); ++x) {
            const QRgb value = image.pixel(x, y);
            r += qRed(value);
            g += qGreen(value);
            b += qBlue(value);
        }
    }
    const qint64 n = qint64(block.width()) * block.height();
    return qRgb(int((r + n / 2) / n), int((g + n / 2) / n), int((b + n / 2) / n));
}

// Both images must have the same size; the loops run over the first and read the second at the
// same places.
bool sameOutside(const QImage& before, const QImage& after, const QRect& area) {
    for (int y = 0; y < before.height(); ++y) {
        for (int x = 0; x < before.width(); ++x) {
            if (!area.contains(x, y) && before.pixel(x, y) != after.pixel(x, y)) {
                return false;
            }
        }
    }
    return true;
}

// Lists the step numbers in the order the canvas keeps its steps, so a comparison checks the order
// as well as the values.
QList<int> numbers(const DrawingCanvas& canvas) {
    QList<int> result;
    for (StepDrawable* step : canvas.steps()) {
        result.append(step->number());
    }
    return result;
}

}  // namespace

// Each test draws on a canvas over a known picture through the same calls a mouse drag would need,
// renders it and checks exact pixels. The redaction tests look at the rendered picture, mostly
// after a trip through PNG, because what matters is that the covered content is gone from the
// output, not just hidden on the canvas.
class CanvasMarksTest : public QObject {
    Q_OBJECT

  private slots:
    void pixelationLeavesUniformBlocksOfTheMean_data() {
        QTest::addColumn<QRectF>("area");
        QTest::addColumn<double>("width");
        QTest::addColumn<double>("scale");
        QTest::addColumn<int>("block");
        // The block is twice the width, in pixels of the picture, never under 8.
        QTest::newRow("blocks of 16") << QRectF(96, 56, 100, 80) << 8.0 << 1.0 << 16;
        // Twice the width would be 2 pixels, so the lower limit of 8 applies.
        QTest::newRow("a small width still gives 8") << QRectF(96, 56, 100, 80) << 1.0 << 1.0 << 8;
        QTest::newRow("edges between pixels")
            << QRectF(99.4, 59.6, 81.3, 60.9) << 5.0 << 1.0 << 10;
        // The scale counts too: 2 times 6 times 2 is 24 pixels of the rendered picture.
        QTest::newRow("rendered at twice the size") << QRectF(96, 56, 100, 80) << 6.0 << 2.0 << 24;
    }
    void pixelationLeavesUniformBlocksOfTheMean() {
        QFETCH(QRectF, area);
        QFETCH(double, width);
        QFETCH(double, scale);
        QFETCH(int, block);
        auto canvas = canvasOver(secretPicture());
        const QSize size = kPictureSize * scale;
        // Rendered at the output size before the redaction, so the expected means come from the
        // same scaled pixels that the redaction covers.
        const QImage before = canvas->render(size).convertToFormat(QImage::Format_RGB32);
        redact(*canvas, MarkTool::Pixelate, area, width);
        const QImage after = throughPng(canvas->render(size));

        QCOMPARE(after.size(), size);
        QCOMPARE(countSecretPixels(after), 0);
        const QRect pixels = covered(area, scale);
        // The redaction may not reach past the rounded area, not even by a soft edge.
        QVERIFY(sameOutside(before, after, pixels));
        // The last block of a row or column takes in the remainder.
        const auto starts = [block](int first, int last) {
            QList<int> result{first};
            // Starts another block only if two whole ones still fit, so a remainder widens the
            // last block. For x 96 to 195 and blocks of 16 the starts are 96, 112, 128, 144, 160
            // and 176, and the last block is 20 pixels wide.
            while (result.last() + 2 * block <= last + 1) {
                result.append(result.last() + block);
            }
            // The end of the last block, one past its final pixel, lets the loops below take each
            // block as the span between two neighbours in the list.
            result.append(last + 1);
            return result;
        };
        const QList<int> rows = starts(pixels.top(), pixels.bottom());
        const QList<int> columns = starts(pixels.left(), pixels.right());
        for (int row = 0; row + 1 < rows.size(); ++row) {
            for (int column = 0; column + 1 < columns.size(); ++column) {
                const int top = rows[row];
                const int left = columns[column];
                // A QRect made from two points includes both corners, hence the minus one.
                const QRect cell(QPoint(left, top), QPoint(columns[column + 1] - 1, rows[row + 1] - 1));
                const QRgb expected = meanOf(before, cell);
                for (int y = cell.top(); y <= cell.bottom(); ++y) {
                    for (int x = cell.left(); x <= cell.right(); ++x) {
                        // No tolerance is allowed: a block that varies at all would still carry
                        // detail of what it covers.
                        if (after.pixel(x, y) != expected) {
                            QFAIL(qPrintable(QStringLiteral("block at %1,%2 is not one colour, "
                                                            "the mean: pixel %3,%4")
                                                 .arg(left)
                                                 .arg(top)
                                                 .arg(x)
                                                 .arg(y)));
                        }
                    }
                }
            }
        }
    }

    void solidBoxLeavesOnlyItsColour_data() {
        QTest::addColumn<QRectF>("area");
        QTest::addColumn<double>("scale");
        QTest::newRow("whole pixels") << QRectF(96, 56, 100, 80) << 1.0;
        QTest::newRow("edges between pixels") << QRectF(99.5, 59.5, 81.2, 61.1) << 1.0;
        // The area scales to x 149.25 to 271.05 and y 89.25 to 180.9, so the box must fill x 149
        // to 271 and y 89 to 180.
        QTest::newRow("rendered at 1.5 times") << QRectF(99.5, 59.5, 81.2, 61.1) << 1.5;
    }
    void solidBoxLeavesOnlyItsColour() {
        QFETCH(QRectF, area);
        QFETCH(double, scale);
        // Opaque and unlike the secret and the gradient, so a pixel of this colour can only come
        // from the box.
        const QColor palette = QColor::fromRgb(244, 67, 54);
        auto canvas = canvasOver(secretPicture());
        const QSize size = kPictureSize * scale;
        const QImage before = canvas->render(size).convertToFormat(QImage::Format_RGB32);
        redact(*canvas, MarkTool::RedactBox, area, 5, palette);
        const QImage after = throughPng(canvas->render(size));

        QCOMPARE(countSecretPixels(after), 0);
        const QRect pixels = covered(area, scale);
        QVERIFY(sameOutside(before, after, pixels));
        for (int y = pixels.top(); y <= pixels.bottom(); ++y) {
            for (int x = pixels.left(); x <= pixels.right(); ++x) {
                // Holds for the edge pixels too. One that is only partly covered must take the
                // full colour, as a blend would let the picture shine through.
                QCOMPARE(after.pixel(x, y), palette.rgb());
            }
        }
    }

    // What was drawn before the redaction goes with the picture; what comes after stays whole.
    void redactionDestroysOnlyWhatLiesBeneath() {
        auto canvas = canvasOver(secretPicture());
        const QColor secret = QColor::fromRgb(kSecretA);
        // A thin line: every block it crosses also holds the picture around it.
        canvas->setShapeType(ShapeType::Line);
        canvas->setShapePaint({secret, 3, false, Qt::RoundCap});
        drag(*canvas, {20, 150}, {80, 200});
        QVERIFY(countSecretPixels(throughPng(canvas->render(kPictureSize))) > 0);
        // Spans 10, 50 to 200, 210 and so takes in both the checkerboard and the whole line drawn
        // above.
        redact(*canvas, MarkTool::Pixelate, QRectF(10, 50, 190, 160), 6);
        canvas->setShapeType(ShapeType::Rectangle);
        canvas->setShapePaint({QColor(Qt::white), 4, true, Qt::RoundCap});
        // Lies inside the redacted area but is drawn later, so it has to stay on top of the
        // blocks.
        drag(*canvas, {120, 150}, {170, 190});

        const QImage out = throughPng(canvas->render(kPictureSize));
        QCOMPARE(countSecretPixels(out), 0);
        // The middle of the white rectangle; a redaction applied to everything on the canvas would
        // have mixed it with its surroundings.
        QCOMPARE(out.pixel(145, 170), qRgb(255, 255, 255));
    }

    void redactionUndoesAndRedoes() {
        auto canvas = canvasOver(secretPicture());
        const QImage before = canvas->render(kPictureSize);
        redact(*canvas, MarkTool::Pixelate, QRectF(96, 56, 100, 80), 5);
        const QImage redacted = canvas->render(kPictureSize);
        // Without a visible change the comparisons after undo and redo would pass for nothing.
        QVERIFY(redacted != before);
        canvas->undo();
        QCOMPARE(canvas->render(kPictureSize), before);
        canvas->redo();
        QCOMPARE(canvas->render(kPictureSize), redacted);
        // Redo has to destroy the secret again, not just bring back the outline of the box.
        QCOMPARE(countSecretPixels(throughPng(canvas->render(kPictureSize))), 0);
    }

    // A redaction moved with the mouse cannot be turned: the destroyed area stays the box shown.
    void redactionNeverRotates() {
        auto canvas = canvasOver(secretPicture());
        redact(*canvas, MarkTool::RedactBox, QRectF(96, 56, 100, 80), 5);
        // The drag leaves the new redaction selected, which is how the test gets hold of it.
        auto* box = dynamic_cast<RedactDrawable*>(canvas->selectedDrawable());
        QVERIFY(box);
        // Asks for the rotation directly on the drawable, so the refusal must lie there and not
        // only in the handling of the mouse.
        box->setRotation(30);
        QCOMPARE(box->rotation(), 0.0);
    }

    void highlighterMultiplies() {
        QImage picture(kPictureSize, QImage::Format_RGB32);
        picture.fill(Qt::white);
        // Black pixels at x 50 to 89, y 50 to 59 stand in for text. The highlighter below runs
        // from 30, 40 to 120, 80 and covers them together with white on all sides.
        const QRect text(50, 50, 40, 10);
        for (int y = text.top(); y <= text.bottom(); ++y) {
            for (int x = text.left(); x <= text.right(); ++x) {
                picture.setPixel(x, y, qRgb(0, 0, 0));
            }
        }
        auto canvas = canvasOver(picture);
        canvas->setShapePaint({QColor(Qt::yellow), 5, false, Qt::RoundCap});
        canvas->setMarkTool(MarkTool::Highlight);
        drag(*canvas, {30, 40}, {120, 80});
        // The tool stays chosen after a stroke, so several highlights can follow one another.
        QCOMPARE(canvas->markTool(), MarkTool::Highlight);
        const QImage out = canvas->render(kPictureSize).convertToFormat(QImage::Format_RGB32);
        // Dark text stays as dark as it was; the white around it takes the colour.
        QCOMPARE(out.pixel(60, 55), qRgb(0, 0, 0));
        // Multiplying white by yellow keeps red and green at 255 and lowers only blue. The check
        // sets just an upper limit for blue, so the strength of the tint stays open.
        const QColor tinted = out.pixelColor(35, 45);
        QCOMPARE(tinted.red(), 255);
        QCOMPARE(tinted.green(), 255);
        QVERIFY2(tinted.blue() < 200, qPrintable(tinted.name()));
        QCOMPARE(out.pixel(200, 200), qRgb(255, 255, 255));
        canvas->undo();
        // This render isn't converted to RGB32, so the alpha byte is set by hand before comparing.
        QCOMPARE(canvas->render(kPictureSize).pixel(35, 45) | 0xFF000000, qRgb(255, 255, 255));
    }

    void stepsRenumber_data() {
        QTest::addColumn<int>("removed");
        QTest::newRow("first") << 0;
        QTest::newRow("middle") << 1;
        QTest::newRow("last") << 2;
    }
    void stepsRenumber() {
        QFETCH(int, removed);
        auto canvas = canvasOver(secretPicture());
        canvas->setMarkTool(MarkTool::Step);
        QList<StepDrawable*> placed;
        for (int i = 0; i < 3; ++i) {
            // The steps stand at x 50, 110 and 170 and are numbered in the order they are placed.
            placed.append(canvas->addStep(QPointF(50 + 60 * i, 50)));
        }
        QCOMPARE(numbers(*canvas), QList<int>({1, 2, 3}));
        QCOMPARE(canvas->markTool(), MarkTool::Step);

        canvas->removeDrawable(placed[removed]);
        // The steps that remain close the gap: with the middle one gone, the former 3 becomes 2.
        QCOMPARE(numbers(*canvas), QList<int>({1, 2}));
        QVERIFY(!canvas->steps().contains(placed[removed]));

        canvas->undo();
        QCOMPARE(numbers(*canvas), QList<int>({1, 2, 3}));
        // Uses the pointer from before the removal, so undo has to bring back the same object with
        // its old number and not a copy.
        QCOMPARE(placed[removed]->number(), removed + 1);

        canvas->redo();
        QCOMPARE(numbers(*canvas), QList<int>({1, 2}));
        // A new step follows the last one on the canvas.
        StepDrawable* next = canvas->addStep({300, 200});
        // Two steps are left at this point, so the next number is 3 whichever one was removed.
        QCOMPARE(next->number(), 3);
        // The first undo takes back the new step and the second the removal, which restores all
        // three.
        canvas->undo();
        canvas->undo();
        QCOMPARE(numbers(*canvas), QList<int>({1, 2, 3}));
    }

    // Free drawing, shapes, marks and text exclude one another, so choosing one must reset the one
    // before. Each pair of lines switches over and checks that the old choice is gone.
    void markToolsPutEachOtherAway() {
        auto canvas = canvasOver(secretPicture());
        canvas->setFreeStyleMode(FreeStyleMode::Draw);
        canvas->setMarkTool(MarkTool::Pixelate);
        QCOMPARE(canvas->freeStyleMode(), FreeStyleMode::None);
        // Pixelation is drawn by dragging, whereas a step is placed at a point, so dragDraws() is
        // false for it further down.
        QVERIFY(canvas->dragDraws());
        canvas->setShapeType(ShapeType::Arrow);
        QCOMPARE(canvas->markTool(), MarkTool::None);
        canvas->setMarkTool(MarkTool::Step);
        QCOMPARE(canvas->shapeType(), ShapeType::None);
        QVERIFY(!canvas->dragDraws());
        canvas->addText();
        QCOMPARE(canvas->markTool(), MarkTool::None);
    }
};

// Uses the main function with a full application object, unlike a guiless test, because the canvas
// draws and renders through Qt's GUI classes.
QTEST_MAIN(CanvasMarksTest)
#include "canvas_marks_test.moc"
