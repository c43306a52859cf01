/*
 * Checks finding, redacting and copying text on pictures drawn by the test itself, so the right
 * answer is known beforehand. The redaction test goes from the tool through its dialog to marks on
 * the canvas, then reads the saved picture again to see what is left. The clipboard test follows
 * one reading from request to signal on a controller shared between rows, and the last test drives
 * the dialog alone with made-up findings. Text recognition finishes later than the call that
 * starts it, so results are awaited with generous limits.
 */
#include <QClipboard>
#include <QComboBox>
#include <QSignalSpy>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include "app/modules/main/controllers/text_capture_controller.h"
#include "app/modules/main/widget/image_edit/sensitive_text_dialog.h"
#include "app/modules/main/widget/image_edit/sensitive_text_tool.h"
#include "platform/canvas/drawing_canvas.h"
#include "platform/storage_box.h"
#include "platform/text/sensitive_finder.h"
#include "platform/text/text_engine.h"

using namespace tandrel;

namespace {

// Unlike both the background and the ink of the picture, so a pixel of this colour inside an area
// comes from the redaction mark.
const QColor kRed(220, 20, 20);

// A screenshot with an e-mail address, a card number and an ordinary number.
QImage screenshot() {
    // Three lines of text with baselines 25 pixels apart, in the same format the rendered result
    // is converted to before the two are compared.
    QImage image(560, 90, QImage::Format_RGB32);
    image.fill(QColor(246, 245, 244));
    QPainter painter(&image);
    QFont font(QStringLiteral("Noto Sans"));
    // A size in pixels keeps the text equally large whatever the screen's resolution.
    font.setPixelSize(13);
    painter.setFont(font);
    painter.setPen(QColor(36, 36, 36));
    painter.drawText(12, 25, QStringLiteral("Reply to jane.doe@example.com before Friday"));
    painter.drawText(12, 50, QStringLiteral("Card: 4111 1111 1111 1111"));
    painter.drawText(12, 75, QStringLiteral("Order 20261218 shipped"));
    return image;
}

}  // namespace

class SensitiveTextTest : public QObject {
    Q_OBJECT
    QTemporaryDir documents_;

  private slots:
    // Moves the storage box to a temporary folder before any test runs, so the user's own box is
    // not touched.
    void initTestCase() { StorageBox::setFolder(documents_.path()); }

    // "Redact selected" adds ordinary marks, one per word, that undo and redo; the saved
    // picture holds none of the words' pixels.
    void redactSelectedHidesTheWords_data() {
        QTest::addColumn<int>("style");
        QTest::newRow("box") << static_cast<int>(RedactDrawable::Kind::Box);
        QTest::newRow("pixelate") << static_cast<int>(RedactDrawable::Kind::Pixelate);
    }
    void redactSelectedHidesTheWords() {
        QFETCH(int, style);
        const QImage original = screenshot();
        DrawingCanvas canvas;
        canvas.setBackgroundImage(original);
        // Canvas and picture have the same size, so the areas found can be used directly as pixel
        // coordinates in the saved image.
        canvas.setCanvasSize(original.size());
        ShapePaint paint = canvas.shapePaint();
        paint.color = kRed;
        canvas.setShapePaint(paint);
        QWidget editor;
        SensitiveTextTool tool(canvas, editor);
        // Null until the tool announces its dialog, which is what the wait below polls for; it
        // also turns null if the dialog is deleted.
        QPointer<SensitiveTextDialog> dialog;
        connect(&tool, &SensitiveTextTool::dialogShown, this,
                [&dialog](SensitiveTextDialog* shown) { dialog = shown; });
        tool.findAndRedact();
        QTRY_VERIFY_WITH_TIMEOUT(dialog, 30000);

        // The e-mail address and the card number, both checked; not the order number.
        QCOMPARE(dialog->list()->count(), 2);
        QVERIFY2(dialog->list()->item(0)->text().contains("jane.doe@example.com"),
                 qPrintable(dialog->list()->item(0)->text()));
        // Groups of digits may read as one word or several.
        QVERIFY2(dialog->list()->item(1)->text().remove(' ').contains("4111111111111111"),
                 qPrintable(dialog->list()->item(1)->text()));
        QCOMPARE(dialog->list()->item(1)->checkState(), Qt::Checked);
        QVERIFY(!dialog->list()->accessibleName().isEmpty());
        // Copied before the click, because the dialog may be gone afterwards.
        const QList<QRect> areas = dialog->selectedAreas();
        QVERIFY(areas.size() >= 2);  // one per word
        dialog->styleBox()->setCurrentIndex(dialog->styleBox()->findData(style));
        dialog->redactButton()->click();
        QCOMPARE(canvas.drawables().size(), areas.size());

        // Goes through PNG encoding and back, so the checks apply to what a saved file would hold
        // and not to the canvas in memory.
        const QImage saved =
            QImage::fromData(DrawingCanvas::encodePng(canvas.render(original.size())), "PNG")
                .convertToFormat(QImage::Format_RGB32);
        for (const QRect& area : areas) {
            // The bounds are inclusive: QRect::bottom() is top + height - 1, so a height of 10
            // from row 1 ends at row 10.
            for (int y = area.top(); y <= area.bottom(); ++y) {
                for (int x = area.left(); x <= area.right(); ++x) {
                    // Pixelated areas have no single expected colour; for them the proof is that
                    // the reading below finds nothing sensitive.
                    if (style == static_cast<int>(RedactDrawable::Kind::Box)) {
                        QCOMPARE(saved.pixelColor(x, y), kRed);
                    }
                }
            }
        }
        // Nothing is left to find, and the rest of the picture still reads.
        TextEngine engine;
        const TextReading again = engine.read(saved, "eng");
        QVERIFY2(SensitiveFinder().find(again).isEmpty(), qPrintable(again.text()));
        // Shows that the engine could still read the picture, so finding nothing above is not just
        // a failed reading.
        QVERIFY2(again.text().contains("shipped"), qPrintable(again.text()));

        // Each mark is an undo step of its own, so it takes as many steps as there are areas to
        // get back to the original, pixel for pixel.
        for (qsizetype i = 0; i < areas.size(); ++i) {
            canvas.undo();
        }
        QVERIFY(canvas.drawables().isEmpty());
        QCOMPARE(canvas.render(original.size()).convertToFormat(QImage::Format_RGB32), original);
        for (qsizetype i = 0; i < areas.size(); ++i) {
            canvas.redo();
        }
        QCOMPARE(canvas.drawables().size(), areas.size());
    }

    // A picture's text goes to the clipboard as plain text; an empty picture or one pixel is
    // told, and nothing is copied.
    void copyTextOfAPicture_data() {
        QTest::addColumn<QImage>("picture");
        QTest::addColumn<QString>("copied");
        QTest::addColumn<QString>("told");
        QImage blank(400, 200, QImage::Format_RGB32);
        blank.fill(Qt::white);
        const QImage text = screenshot();
        QTest::newRow("text") << text << "Order 20261218 shipped" << "";
        QTest::newRow("no text") << blank << "" << "No text found";
        QTest::newRow("one pixel") << QImage(1, 1, QImage::Format_RGB32) << "" << "too small";
    }
    void copyTextOfAPicture() {
        QFETCH(QImage, picture);
        QFETCH(QString, copied);
        QFETCH(QString, told);
        TextCaptureController& controller = TextCaptureController::instance();
        // A known text that must survive when nothing is copied.
        QGuiApplication::clipboard()->setText(QStringLiteral("before"));
        QSignalSpy done(&controller, &TextCaptureController::copied);
        QSignalSpy nothing(&controller, &TextCaptureController::nothingCopied);
        // An empty result means the reading was accepted; otherwise the text gives the reason. The
        // second call is refused in each row, even for one pixel, as the outcome of the first is
        // still pending.
        QCOMPARE(controller.copyTextOf(picture), QString());
        // One reading at a time.
        QVERIFY(!controller.copyTextOf(picture).isEmpty());
        // Waits until one of the two signals has come; a reading must end in a single outcome.
        QTRY_VERIFY_WITH_TIMEOUT(done.size() + nothing.size() == 1, 30000);
        if (copied.isEmpty()) {
            QVERIFY2(nothing.first().first().toString().contains(told),
                     qPrintable(nothing.first().first().toString()));
            QCOMPARE(QGuiApplication::clipboard()->text(), QString("before"));
        } else {
            // Compares the end alone, because the expected text is the last line of the picture
            // and the lines above may be read with small differences.
            QVERIFY2(QGuiApplication::clipboard()->text().endsWith(copied),
                     qPrintable(QGuiApplication::clipboard()->text()));
            QCOMPARE(done.first().first().toString(), QGuiApplication::clipboard()->text());
        }
        // The controller is shared, so a reading left open here would make the next row's request
        // fail.
        QVERIFY(!controller.isReading());
    }

    // Unchecked findings are left alone; with none checked the button does nothing.
    void uncheckedFindingsStay() {
        SensitiveFinder::Finding finding;
        finding.kind = SensitiveFinder::Kind::Email;
        finding.text = QStringLiteral("a@b.io");
        finding.boxes = {QRect(1, 1, 20, 10)};
        // The same finding twice, with one box each, gives two areas: equal findings are not
        // merged, and each entry has its own check mark.
        SensitiveTextDialog dialog({finding, finding}, RedactDrawable::Kind::Box);
        QCOMPARE(dialog.selectedAreas().size(), 2);
        dialog.list()->item(0)->setCheckState(Qt::Unchecked);
        QCOMPARE(dialog.selectedAreas().size(), 1);
        QVERIFY(dialog.redactButton()->isEnabled());
        dialog.list()->item(1)->setCheckState(Qt::Unchecked);
        // Goes from two areas to one to none; the button is disabled just at the last step.
        QVERIFY(!dialog.redactButton()->isEnabled());
    }
};

// Starts a full application object, which the widgets, the fonts and the clipboard used here
// require.
QTEST_MAIN(SensitiveTextTest)
#include "sensitive_text_test.moc"
