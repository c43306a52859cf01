// Times the editor's save path (render, PNG encode, write) on an annotated 2880 × 1800
// screenshot, and ImageMagick's `convert` writing a PNG of the same pixels from a PPM, in the
// same run; then the same save with a 1000 × 600 region pixelated, against `convert` pixelating
// that region (-scale 10% -scale 1000%, blocks of 10 pixels) from a PPM. Prints the ratios last.
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QLinearGradient>
#include <QPainter>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

#include "app/modules/main/views/image_edit_view.h"
#include "platform/canvas/drawing_canvas.h"

using namespace tandrel;

namespace {

constexpr QSize kScreen(2880, 1800);
constexpr int kRounds = 5;
// The redacted region and ImageMagick's block (10 % down, 1000 % up).
const QRect kRegion(900, 500, 1000, 600);
// Has to agree with the literal -scale percentages in main: 10 % of 1000 × 600 is 100 × 60, one
// pixel for each block of 10. The region's sides are multiples of 10, so no block is cut at its
// edge.
constexpr int kBlock = 10;

// A desktop-like picture: a gradient wallpaper, windows full of text, a photo, a dock.
QImage makeDesktop() {
    QImage image(kScreen, QImage::Format_RGB32);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient wallpaper(0, 0, kScreen.width(), kScreen.height());
    wallpaper.setColorAt(0, QColor(32, 58, 96));
    wallpaper.setColorAt(0.5, QColor(92, 60, 120));
    wallpaper.setColorAt(1, QColor(200, 120, 80));
    painter.fillRect(image.rect(), wallpaper);
    // The fixed seed gives the same words, colours and photo noise in each run, so times and file
    // sizes from different runs can be compared. Adding or removing a draw from rng shifts
    // everything drawn after it.
    QRandomGenerator rng(7);
    QFont font(QStringLiteral("Noto Sans"));
    font.setPixelSize(26);
    painter.setFont(font);
    for (int i = 0; i < 5; ++i) {
        const QRect window(100 + i * 420, 120 + i * 200, 1400, 900);
        const bool light = i % 2;
        // The text loop below leaves a pen set, so each window has to clear it again; otherwise
        // the shadow, body and title bar would get outlines.
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(0, 0, 0, 60));
        painter.drawRoundedRect(window.translated(8, 8), 12, 12);
        painter.setBrush(light ? QColor(250, 250, 250) : QColor(40, 44, 52));
        painter.drawRoundedRect(window, 12, 12);
        painter.setBrush(QColor(225, 225, 230));
        painter.drawRect(QRect(window.left(), window.top(), window.width(), 56));
        for (int line = 0; line < 24; ++line) {
            QString words;
            const int count = 4 + int(rng.bounded(10));
            for (int w = 0; w < count; ++w) {
                const int length = 2 + int(rng.bounded(8));
                for (int c = 0; c < length; ++c) {
                    words += QChar('a' + int(rng.bounded(26)));
                }
                words += ' ';
            }
            painter.setPen(light ? QColor(30, 30, 30)
                                 : QColor::fromHsv(int(rng.bounded(360)), 120, 230));
            // The last line has its baseline at 100 + 23 * 34 = 882, still inside the 900 high
            // window. Text drawn from a point neither wraps nor clips at the window, so a long
            // line may run past its right edge.
            painter.drawText(window.left() + 30, window.top() + 100 + line * 34, words);
        }
    }
    QImage photo(600, 400, QImage::Format_RGB32);
    for (int y = 0; y < photo.height(); ++y) {
        for (int x = 0; x < photo.width(); ++x) {
            const int n = int(rng.bounded(24));
            photo.setPixel(x, y,
                           qRgb(std::min(255, 90 + x / 5 + n), std::min(255, 120 + y / 4 + n),
                                std::min(255, 60 + n)));
        }
    }
    painter.drawImage(2100, 150, photo);
    painter.fillRect(QRect(0, kScreen.height() - 72, kScreen.width(), 72), QColor(20, 20, 24));
    for (int i = 0; i < 12; ++i) {
        painter.setBrush(QColor::fromHsv(i * 30, 180, 220));
        painter.drawRoundedRect(QRect(40 + i * 90, kScreen.height() - 60, 48, 48), 10, 10);
    }
    return image;
}

// A few dozen annotations spread over the canvas: strokes, an eraser pass, texts and shapes.
void annotate(DrawingCanvas& canvas) {
    // Seeded afresh on each call, so all rounds put the same annotations on the canvas and their
    // times can share one median.
    QRandomGenerator rng(11);
    const QSizeF size = canvas.canvasSize();
    auto randomPoint = [&] {
        return QPointF(rng.bounded(size.width()), rng.bounded(size.height()));
    };
    canvas.setFreeStyleMode(FreeStyleMode::Draw);
    for (int i = 0; i < 24; ++i) {
        canvas.setFreeStyleColor(QColor::fromHsv(int(rng.bounded(360)), 255, 255));
        canvas.setFreeStyleStrokeWidth(3 + rng.bounded(8));
        QPointF p = randomPoint();
        canvas.beginStroke(p);
        for (int s = 0; s < 40; ++s) {
            // Each step moves from -8 up to just under 8 units on both axes. The walk is not
            // clamped: 40 steps can carry a stroke up to 320 units from its start on an axis, and
            // so past the canvas edge.
            p += QPointF(rng.bounded(16.0) - 8, rng.bounded(16.0) - 8);
            canvas.extendStroke(p);
        }
        canvas.endStroke();
    }
    canvas.setFreeStyleMode(FreeStyleMode::Erase);
    canvas.setFreeStyleStrokeWidth(14);
    canvas.beginStroke({0, size.height() / 2});
    canvas.extendStroke({size.width(), size.height() / 2});
    canvas.endStroke();
    canvas.setFreeStyleMode(FreeStyleMode::None);
    const ShapeType shapes[] = {ShapeType::Line, ShapeType::Arrow, ShapeType::DoubleArrow,
                                ShapeType::Rectangle, ShapeType::Oval};
    for (int i = 0; i < 12; ++i) {
        canvas.setShapeType(shapes[i % 5]);
        canvas.setShapePaint(
            {QColor::fromHsv(i * 29, 255, 255), 3.0 + i % 6, i % 4 == 3, Qt::RoundCap});
        const QPointF from = randomPoint();
        canvas.beginShape(from);
        canvas.updateShape(from + QPointF(40 + rng.bounded(160.0), 30 + rng.bounded(120.0)));
        canvas.endShape();
    }
    for (int i = 0; i < 8; ++i) {
        canvas.setTextStyle({QColor::fromHsv(i * 45, 255, 255), 16.0 + i * 3, 700});
        canvas.addText(QStringLiteral("Look at this #%1").arg(i + 1), randomPoint());
    }
}

// Runs a local event loop until the view emits finished, and returns false if 60 seconds pass
// first; *result is then left untouched. The signal is connected here, so a finished emitted
// before this call is missed: call it straight after the save starts, before events are processed.
// True means that the signal came, not that a file was saved, so the caller also has to check for
// an empty path.
bool waitFor(ImageEditView& view, QString* result) {
    QEventLoop loop;
    bool done = false;
    // loop is the context object, so the connection ends with it. The lambda holds references to
    // locals of this call and must not run after it returns.
    QObject::connect(&view, &ImageEditView::finished, &loop, [&](const QString& path) {
        *result = path;
        done = true;
        loop.quit();
    });
    QTimer::singleShot(60000, &loop, &QEventLoop::quit);
    loop.exec();
    return done;
}

// Pixel for pixel; colour-space labels (ImageMagick adds its own) do not matter here.
bool samePixels(const QImage& a, const QImage& b) {
    const QImage x = a.convertToFormat(QImage::Format_RGB32);
    const QImage y = b.convertToFormat(QImage::Format_RGB32);
    if (x.size() != y.size()) {
        return false;
    }
    for (int row = 0; row < x.height(); ++row) {
        const QRgb* p = reinterpret_cast<const QRgb*>(x.constScanLine(row));
        const QRgb* q = reinterpret_cast<const QRgb*>(y.constScanLine(row));
        for (int col = 0; col < x.width(); ++col) {
            if ((p[col] & 0xFFFFFF) != (q[col] & 0xFFFFFF)) {
                return false;
            }
        }
    }
    return true;
}

// Takes a copy, so sorting leaves the caller's round order alone. The vector must not be empty;
// with an even count the upper of the two middle values is returned.
double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// A binary PPM: a short text header with width, height and the maximum 255, then three bytes per
// pixel. The pixels are uncompressed, so reading them costs convert no decompression.
bool writePpm(const QImage& image, const QString& path) {
    const QImage rgb = image.convertToFormat(QImage::Format_RGB888);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        return false;
    }
    file.write(QStringLiteral("P6\n%1 %2\n255\n").arg(rgb.width()).arg(rgb.height()).toLatin1());
    for (int y = 0; y < rgb.height(); ++y) {
        // Written row by row because QImage pads scan lines to a multiple of 4 bytes. PPM has no
        // padding: a row is exactly width * 3 bytes, 8640 for 2880 pixels.
        file.write(reinterpret_cast<const char*>(rgb.constScanLine(y)), rgb.width() * 3);
    }
    return file.error() == QFile::NoError;
}

// One fresh editor per round over the desktop: `prepare` draws, then the save is timed.
bool timeEditorSaves(const QImage& desktop, const QString& workFolder, const QString& name,
                     const std::function<void(ImageEditView&)>& prepare,
                     std::vector<double>* times, QString* saved) {
    for (int round = 0; round < kRounds; ++round) {
        const QString folder = workFolder + QStringLiteral("/%1%2").arg(name).arg(round);
        QDir().mkpath(folder);
        const QString shot = folder + QStringLiteral("/Screenshot-1.png");
        desktop.save(shot);
        ImageEditView view(shot);
        view.resize(1440, 900);
        view.show();
        QEventLoop loading;
        QObject::connect(&view, &ImageEditView::backgroundLoaded, &loading, &QEventLoop::quit);
        // Waits for the screenshot to be loaded, without a time limit, so that loading stays out
        // of the measurement and prepare has a picture to draw on.
        loading.exec();
        QCoreApplication::processEvents();
        prepare(view);
        QElapsedTimer timer;
        timer.start();
        view.renderAndDisplayImage();
        // An empty path counts as a failed save. On success *saved names this round's file, so
        // after the loop the caller holds the path of the last round.
        if (!waitFor(view, saved) || saved->isEmpty()) {
            std::fprintf(stderr, "the editor did not save\n");
            return false;
        }
        times->push_back(timer.nsecsElapsed() / 1e6);
    }
    return true;
}

bool timeConvert(const QStringList& arguments, const QString& output,
                 std::vector<double>* times) {
    const QString convert = QFile::exists(QStringLiteral("/usr/bin/convert"))
                                ? QStringLiteral("/usr/bin/convert")
                                : QStringLiteral("convert");
    for (int round = 0; round < kRounds; ++round) {
        // Removing the old output makes each round create the file anew, and keeps a leftover from
        // passing as this round's result.
        QFile::remove(output);
        QElapsedTimer timer;
        timer.start();
        QProcess process;
        process.start(convert, arguments);
        // The wait fails both when the program could not be started and after 120 seconds. The
        // measured time covers starting the process as well as its work.
        if (!process.waitForFinished(120000) || process.exitCode() != 0) {
            std::fprintf(stderr, "convert failed: %s\n",
                         process.readAllStandardError().constData());
            return false;
        }
        times->push_back(timer.nsecsElapsed() / 1e6);
    }
    return true;
}

// The pixelation drawn as the member would: the region in canvas units, blocks of kBlock pixels.
void pixelateRegion(ImageEditView& view) {
    DrawingCanvas& canvas = *view.canvas();
    // Example: on a canvas 1440 units wide this is 1440 / 2880 = 0.5, so the stroke width becomes
    // 10 * 0.5 / 2 = 2.5 and the region starts at (450, 250).
    const double unitsPerPixel = canvas.canvasSize().width() / kScreen.width();
    ShapePaint paint = canvas.shapePaint();
    // The block is twice the width, in canvas units.
    paint.strokeWidth = kBlock * unitsPerPixel / 2;
    canvas.setShapePaint(paint);
    canvas.setMarkTool(MarkTool::Pixelate);
    canvas.beginShape(QPointF(kRegion.topLeft()) * unitsPerPixel);
    // left + width rather than right(): QRect::right() is the last pixel, 1899, while the far edge
    // of the region lies at 1900.
    canvas.updateShape(QPointF(kRegion.left() + kRegion.width(), kRegion.top() + kRegion.height()) *
                       unitsPerPixel);
    canvas.endShape();
}

// Outside the region the saved picture is the desktop; inside, blocks of one colour.
bool pixelatedAsAsked(const QImage& saved, const QImage& desktop) {
    const QImage x = saved.convertToFormat(QImage::Format_RGB32);
    const QImage d = desktop.convertToFormat(QImage::Format_RGB32);
    // One pixel of slack on each side, columns 899 to 1900 and rows 499 to 1100, for edges that
    // land a pixel off.
    const QRect covered = kRegion.adjusted(-1, -1, 1, 1);
    for (int y = 0; y < x.height(); ++y) {
        for (int col = 0; col < x.width(); ++col) {
            if (!covered.contains(col, y) && x.pixel(col, y) != d.pixel(col, y)) {
                return false;
            }
        }
    }
    int uniform = 0;
    int blocks = 0;
    // The canvas grid may sit a pixel off ImageMagick's; the inner part of every block is flat.
    for (int top = kRegion.top() + kBlock; top + kBlock <= kRegion.bottom() - kBlock;
         top += kBlock) {
        // The outermost ring of blocks is skipped: left runs from 910 to 1870 and top from 510 to
        // 1070, which makes 97 × 57 = 5529 blocks to check.
        for (int left = kRegion.left() + kBlock; left + kBlock <= kRegion.right() - kBlock;
             left += kBlock) {
            ++blocks;
            const QRgb first = x.pixel(left + 1, top + 1);
            bool same = true;
            // Offsets 1 to 8 of the 10 pixel block: its border pixels are left out, since a grid
            // shifted by one pixel puts the neighbour's colour there.
            for (int dy = 1; dy < kBlock - 1 && same; ++dy) {
                for (int dx = 1; dx < kBlock - 1 && same; ++dx) {
                    same = x.pixel(left + dx, top + dy) == first;
                }
            }
            uniform += same;
        }
    }
    return blocks > 0 && uniform == blocks;
}

}  // namespace

int main(int argc, char** argv) {
    // Has to happen before QApplication is built, which picks the platform plugin. An unset or
    // empty variable becomes offscreen, so no display is needed; a value from the caller is kept.
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    QTemporaryDir work;
    const QImage desktop = makeDesktop();

    // Ours: the editor's whole save path, on a freshly opened editor each round.
    std::vector<double> ours;
    QString saved;
    if (!timeEditorSaves(desktop, work.path(), QStringLiteral("round"),
                         [](ImageEditView& view) { annotate(*view.canvas()); }, &ours, &saved)) {
        return 1;
    }
    // The last round's file. The view is 1440 × 900, so the size check also shows that the save
    // renders at the screenshot's resolution and not at the window's.
    const QImage result(saved);
    if (result.size() != kScreen) {
        std::fprintf(stderr, "the saved picture is %dx%d\n", result.width(), result.height());
        return 1;
    }
    const qint64 ourSize = QFileInfo(saved).size();

    // ImageMagick: the same pixels, from a PPM.
    const QString ppm = work.filePath(QStringLiteral("annotated.ppm"));
    const QString theirs = work.filePath(QStringLiteral("annotated-im.png"));
    if (!writePpm(result, ppm)) {
        std::fprintf(stderr, "could not write the PPM\n");
        return 1;
    }
    std::vector<double> reference;
    if (!timeConvert({ppm, theirs}, theirs, &reference)) {
        return 1;
    }
    const qint64 theirSize = QFileInfo(theirs).size();
    // Checked outside the timed part: the size and time ratios can be compared only if both files
    // hold the same picture.
    if (!samePixels(QImage(theirs), result)) {
        std::fprintf(stderr, "the two PNGs hold different pixels\n");
        return 1;
    }

    // Redaction: pixelate a region and save, against ImageMagick doing the same from a PPM.
    std::vector<double> oursRedact;
    QString redacted;
    if (!timeEditorSaves(desktop, work.path(), QStringLiteral("redact"), pixelateRegion,
                         &oursRedact, &redacted)) {
        return 1;
    }
    if (!pixelatedAsAsked(QImage(redacted), desktop)) {
        std::fprintf(stderr, "the editor's pixelation is not what was asked\n");
        return 1;
    }
    const QString desktopPpm = work.filePath(QStringLiteral("desktop.ppm"));
    const QString theirsRedact = work.filePath(QStringLiteral("redacted-im.png"));
    if (!writePpm(desktop, desktopPpm)) {
        std::fprintf(stderr, "could not write the PPM\n");
        return 1;
    }
    const QString region = QStringLiteral("%1x%2+%3+%4")
                               .arg(kRegion.width())
                               .arg(kRegion.height())
                               .arg(kRegion.x())
                               .arg(kRegion.y());
    std::vector<double> referenceRedact;
    // -region limits the -scale operators after it to that rectangle. The first shrinks it to 100
    // × 60, the second blows it up to 1000 × 600 again, turning each small pixel into a 10 × 10
    // block.
    if (!timeConvert({desktopPpm, QStringLiteral("-region"), region, QStringLiteral("-scale"),
                      QStringLiteral("10%"), QStringLiteral("-scale"), QStringLiteral("1000%"),
                      theirsRedact},
                     theirsRedact, &referenceRedact)) {
        return 1;
    }
    if (!pixelatedAsAsked(QImage(theirsRedact), desktop)) {
        std::fprintf(stderr, "ImageMagick's pixelation is not what was asked\n");
        return 1;
    }

    const double ourTime = median(ours);
    const double theirTime = median(reference);
    const double ourRedact = median(oursRedact);
    const double theirRedact = median(referenceRedact);
    std::printf("editor save (render + encode + write), median of %d: %.1f ms, %lld bytes\n",
                kRounds, ourTime, static_cast<long long>(ourSize));
    std::printf("ImageMagick convert PPM -> PNG, median of %d: %.1f ms, %lld bytes\n", kRounds,
                theirTime, static_cast<long long>(theirSize));
    std::printf("editor pixelate 1000x600 + save, median of %d: %.1f ms\n", kRounds, ourRedact);
    std::printf("ImageMagick -region -scale 10%% -scale 1000%%, median of %d: %.1f ms\n", kRounds,
                theirRedact);
    // Editor over ImageMagick in all three ratios, so a value below 1 means that the editor was
    // faster or its file smaller.
    std::printf("RESULT annotate_save_ratio %.3f\n", ourTime / theirTime);
    std::printf("RESULT annotate_size_ratio %.3f\n",
                static_cast<double>(ourSize) / static_cast<double>(theirSize));
    std::printf("RESULT redact_save_ratio %.3f\n", ourRedact / theirRedact);
    return 0;
}
