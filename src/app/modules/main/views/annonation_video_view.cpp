/*
 * Puts the image editor's drawing canvas over a still frame and writes only the drawn layer to a
 * PNG. A route argument is unpacked into a path and a frame, and the backdrop paints that frame
 * under the canvas. The check button starts a save that renders the layer, hands the file writing
 * to a worker thread and finishes with the new path. Escape finishes with an empty path, and
 * either result goes back through the router.
 */
#include "app/modules/main/views/annonation_video_view.h"

#include <QCoro/QCoroFuture>
#include <QDateTime>
#include <QFileInfo>
#include <QKeyEvent>
#include <QPainter>
#include <QPointer>
#include <QTimer>
#include <QtConcurrent>

#include "platform/canvas/canvas_view.h"
#include "platform/canvas/drawing_canvas.h"
#include "platform/capture/png_file_writer.h"
#include "platform/notices.h"
#include "platform/router.h"
#include "platform/storage_box.h"

namespace tandrel {

namespace {

// The paused frame, fitted and centred on black, under the drawing layer.
class FrameBackdrop : public QWidget {
  public:
    FrameBackdrop(QImage frame, QWidget* parent) : QWidget(parent), frame_(std::move(frame)) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect(), Qt::black);
        if (frame_.isNull()) {
            return;
        }
        // The frame keeps its proportions and the spare room is split evenly: 1920x1080 in a
        // 960x720 widget becomes 960x540, drawn at x 0 and y 90.
        const QSize fitted = frame_.size().scaled(size(), Qt::KeepAspectRatio);
        const QRect target(QPoint((width() - fitted.width()) / 2, (height() - fitted.height()) / 2),
                           fitted);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(target, frame_);
    }

  private:
    QImage frame_;
};

const char* const kPathKey = "path";
const char* const kFrameKey = "frame";

}  // namespace

AnnonationVideoView::AnnonationVideoView(QString path, QImage frame, QWidget* parent)
    : ImageEditView(std::move(path), TransparentLayer{}, parent),
      frame_(std::move(frame)),
      backdrop_(new FrameBackdrop(frame_, body())) {
    setAccessibleName(QStringLiteral("Frame annotation"));
    // A new child is stacked above its siblings, so without this the opaque backdrop would cover
    // the canvas.
    backdrop_->lower();
    canvasView()->installEventFilter(this);
    // Called again here because this override could not run while the base was being constructed,
    // when the backdrop did not exist yet.
    layoutBody();
    QTimer::singleShot(0, this, [this] { canvasView()->setFocus(Qt::OtherFocusReason); });
}

std::function<QWidget*(const QVariant&)> AnnonationVideoView::page() {
    return [](const QVariant& arguments) -> QWidget* {
        const QVariantMap map = arguments.toMap();
        // Plain text converts to an empty map, which selects the path-only form; a map without a
        // frame yields a null image and thus a black backdrop.
        auto* view = map.isEmpty()
                         ? new AnnonationVideoView(arguments.toString())
                         : new AnnonationVideoView(map.value(QString::fromLatin1(kPathKey)).toString(),
                                                   map.value(QString::fromLatin1(kFrameKey)).value<QImage>());
        QObject::connect(view, &ImageEditView::finished, view,
                         [](const QString& resultPath) { Router::instance().back(resultPath); });
        return view;
    };
}

QVariant AnnonationVideoView::routeArguments(const QString& path, const QImage& frame) {
    return QVariantMap{{QString::fromLatin1(kPathKey), path},
                       {QString::fromLatin1(kFrameKey), frame}};
}

void AnnonationVideoView::onCheck() {
    save();
}

void AnnonationVideoView::layoutBody() {
    ImageEditView::layoutBody();
    backdrop_->setGeometry(body()->rect());
}

bool AnnonationVideoView::leaveOnEscape(QKeyEvent* event) {
    // While a save runs or a text is being edited the key is passed on, so Escape neither abandons
    // the write nor closes the editor in mid-typing.
    if (event->key() != Qt::Key_Escape || isBusy() || canvas()->hasTextFocus()) {
        return false;
    }
    emit finished(QString());
    return true;
}

void AnnonationVideoView::keyPressEvent(QKeyEvent* event) {
    if (!leaveOnEscape(event)) {
        ImageEditView::keyPressEvent(event);
    }
}

bool AnnonationVideoView::eventFilter(QObject* watched, QEvent* event) {
    // The canvas takes Esc for its selection; here Esc leaves first.
    if (watched == canvasView() && event->type() == QEvent::KeyPress &&
        leaveOnEscape(static_cast<QKeyEvent*>(event))) {
        return true;
    }
    return ImageEditView::eventFilter(watched, event);
}

QString AnnonationVideoView::targetPath() const {
    // Beside the recording; opened without one, in the folder our captures live in.
    const QString folder = imagePath().isEmpty()
                               ? StorageBox::folder() + QStringLiteral("/tandrel")
                               : QFileInfo(imagePath()).absolutePath();
    return folder + QStringLiteral("/Annonations-") +
           QString::number(QDateTime::currentMSecsSinceEpoch()) + QStringLiteral(".png");
}

QCoro::Task<> AnnonationVideoView::save() {
    if (isBusy()) {
        co_return;
    }
    QPointer<AnnonationVideoView> self(this);
    setBusy(true);
    // Taken once, because the name holds the current milliseconds: a second call could report a
    // path other than the one written.
    const QString target = targetPath();
    // Rendered before the await, on the calling thread, so the worker gets a finished image and
    // never touches the canvas. The frame sits in another widget and is not part of it.
    const QImage layer = canvas()->render(body()->size());
    // This text survives only when the layer is null; otherwise the writer's result replaces it,
    // and an empty result means success.
    QString error = QStringLiteral("the drawing could not be rendered");
    if (!layer.isNull()) {
        QFuture<QString> writing = QtConcurrent::run(&PngFileWriter::write, layer, target);
        error = co_await writing;
    }
    // The view may have been destroyed during the await, so no member is used before this check.
    if (!self) {
        co_return;
    }
    if (!error.isEmpty()) {
        setBusy(false);
        Notices::instance().show(QStringLiteral("Error"),
                                 QStringLiteral("The annotation could not be saved: %1.").arg(error),
                                 Notices::kRed);
        co_return;
    }
    // Busy stays set on success, so a second check or an Escape cannot finish the view twice.
    emit finished(target);
}

}  // namespace tandrel
