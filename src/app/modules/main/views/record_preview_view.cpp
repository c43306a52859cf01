/*
 * Plays one recording and lets the member upload, delete, annotate or trim it, or export it as a
 * GIF. The constructor builds the controls, and start() follows from the event loop to read the
 * path, check the file and open it in the player. The path, the problem label, sending_ and the
 * job panel together decide what is allowed; updateActions() turns them into enabled buttons and
 * must run after any of them changes. Upload and delete are coroutines that message the main
 * window and then close this one by its id. A finished trim makes the new file the current
 * recording.
 */
#include "app/modules/main/views/record_preview_view.h"

#include <QFile>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QKeyEvent>
#include <QStackedLayout>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/core/utils/sub_window_arguments.h"
#include "app/modules/main/views/annonation_video_view.h"
#include "app/modules/main/widget/hand_off_text.h"
#include "app/modules/main/widget/preview_bar.h"
#include "app/modules/main/widget/record_preview/gif_export_dialog.h"
#include "app/modules/main/widget/record_preview/media_job_panel.h"
#include "app/modules/main/widget/record_preview/seek_bar.h"
#include "platform/multi_window.h"
#include "platform/notices.h"
#include "platform/media/video_trimmer.h"
#include "platform/player/media_player.h"
#include "platform/player/video_output.h"
#include "platform/router.h"

namespace tandrel {

namespace {

constexpr int kCardMargin = 32;

// Why the file at the path cannot be a recording, before trying to play it; empty when it may.
QString fileProblem(const QString& path) {
    if (path.isEmpty()) {
        return QStringLiteral("No recording was given to this window.");
    }
    const QFileInfo file(path);
    // Asked before isFile(), which is false for a missing file too and would give the wrong
    // reason.
    if (!file.exists()) {
        return QStringLiteral("The recording file no longer exists: %1").arg(path);
    }
    if (!file.isFile()) {
        return QStringLiteral("This is not a recording file: %1").arg(path);
    }
    if (file.size() == 0) {
        return QStringLiteral("The recording is empty: nothing was recorded.");
    }
    return {};
}

// Gives a file to the main window's recordings list, which uploads it.
QCoro::Task<CallOutcome> handOver(QString path, QString annotation) {
    // MainTabView reads "path" and "type" from this object; "RECORD" sends the file to the
    // recorder controller.
    Json message = Json::object();
    message["path"] = toStd(path);
    message["annonationPath"] = toStd(annotation);
    message["type"] = std::string("RECORD");
    QCoro::Task<CallOutcome> sending =
        MultiWindow::instance().invokeMethod(0, QStringLiteral("onUpload"), std::move(message));
    co_return co_await std::move(sending);
}

}  // namespace

// Only builds and connects; loading waits for the event loop, so whoever creates the view can
// still connect to started(). The bar, card, seek bar and job panel must all exist before
// updateActions() is called, since it reads or sets each of them.
RecordPreviewView::RecordPreviewView(const Json& launchArguments, qint64 windowId, QWidget* parent)
    : QWidget(parent),
      windowId_(windowId),
      launchArguments_(launchArguments),
      player_(std::make_unique<MediaPlayer>()) {
    setAccessibleName(QStringLiteral("Recording preview"));
    setAutoFillBackground(true);
    QPalette shade = palette();
    shade.setColor(QPalette::Window, QColor::fromRgba(0xFFF3F4F6));
    setPalette(shade);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(buildBar());
    column->addWidget(buildCard(), 1);
    seekBar_ = new SeekBar(player_.get(), this);
    column->addWidget(seekBar_);
    jobPanel_ = new MediaJobPanel(this);
    jobPanel_->setContentsMargins(kCardMargin, 8, kCardMargin, 0);
    jobPanel_->hide();
    column->addWidget(jobPanel_);
    column->addSpacing(kCardMargin);
    connect(seekBar_, &SeekBar::trimChanged, this, &RecordPreviewView::updateActions);
    connect(jobPanel_, &MediaJobPanel::finished, this, &RecordPreviewView::trimEnded);
    setFocusPolicy(Qt::StrongFocus);

    // started() is emitted on failure as well, so a listener waiting for the opening to end hears
    // of it either way.
    connect(player_.get(), &MediaPlayer::errorOccurred, this, [this](const QString& message) {
        showProblem(QStringLiteral("The recording can't be played: %1.").arg(message));
        emit started();
    });
    connect(player_.get(), &MediaPlayer::loaded, this, [this] {
        // A file can open without holding a picture, for instance sound alone; it is stopped and
        // reported as a problem instead of playing behind a black card.
        if (!player_->hasVideo()) {
            player_->pause();
            showProblem(QStringLiteral("This file is not a video: %1").arg(recordingPath_));
        }
        emit started();
    });
    // No path is known yet, so this leaves everything but Delete disabled until start() has run.
    updateActions();
    QTimer::singleShot(0, this, &RecordPreviewView::start);
}

RecordPreviewView::~RecordPreviewView() {
    // The picture goes before the player whose core it draws from.
    delete output_;
    output_ = nullptr;
    // It was given the player's raw pointer too. Left to QWidget's destructor, it would be deleted
    // only after the player_ member.
    delete seekBar_;
    player_.reset();
}

QWidget* RecordPreviewView::buildBar() {
    auto* bar = new PreviewBar(QStringLiteral("Recorder"), this);
    upload_ = bar->addAction(QStringLiteral("Upload"), QStringLiteral(":/images/ic_upload.svg"));
    delete_ = bar->addAction(QStringLiteral("Delete"), QStringLiteral(":/images/ic_delete.svg"));
    annotate_ = bar->addAction(QStringLiteral("Annotate"), QStringLiteral(":/images/edit/brush.svg"));
    saveTrimmed_ =
        bar->addAction(QStringLiteral("Save trimmed"), QStringLiteral(":/images/ic_crop.svg"));
    exportGif_ =
        bar->addAction(QStringLiteral("Export GIF"), QStringLiteral(":/images/edit/save_as.svg"));

    // The returned task is dropped on purpose: a QCoro task begins when it is called and runs on
    // without being awaited.
    connect(upload_, &QToolButton::clicked, this, [this] { upload(); });
    connect(delete_, &QToolButton::clicked, this, [this] { deleteRecording(); });
    connect(annotate_, &QToolButton::clicked, this, &RecordPreviewView::annotate);
    connect(saveTrimmed_, &QToolButton::clicked, this, &RecordPreviewView::saveTrimmed);
    connect(exportGif_, &QToolButton::clicked, this, &RecordPreviewView::exportGif);
    return bar;
}

QWidget* RecordPreviewView::buildCard() {
    auto* area = new QWidget(this);
    auto* margin = new QVBoxLayout(area);
    margin->setContentsMargins(kCardMargin, kCardMargin, kCardMargin, kCardMargin);
    card_ = new QWidget(area);
    card_->setObjectName(QStringLiteral("videoCard"));
    card_->setAttribute(Qt::WA_StyledBackground);
    card_->setStyleSheet(QStringLiteral(
        "#videoCard { background: black; border: 1px solid #D1D5DB; border-radius: 4px; }"));
    margin->addWidget(card_);
    auto* stack = new QStackedLayout(card_);
    // Both layers stay visible in this mode, so the problem text can lie over the picture; raise()
    // decides which one is on top.
    stack->setStackingMode(QStackedLayout::StackAll);
    stack->setContentsMargins(1, 1, 1, 1);
    problem_ = new QLabel(card_);
    problem_->setObjectName(QStringLiteral("problemText"));
    problem_->setAlignment(Qt::AlignCenter);
    problem_->setWordWrap(true);
    problem_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    problem_->setStyleSheet(QStringLiteral(
        "color: white; background: black; font-size: 16px; font-weight: 600; padding: 24px;"));
    stack->addWidget(problem_);
    // After adding: the stack shows the widget it makes current, and the problem is not shown
    // until there is one.
    problem_->hide();
    return area;
}

void RecordPreviewView::keyPressEvent(QKeyEvent* event) {
    // Keys a focused control does not use itself reach the screen.
    switch (event->key()) {
    case Qt::Key_Space:
        player_->playOrPause();
        break;
    case Qt::Key_Left:
        seekBy(-kKeySeek);
        break;
    case Qt::Key_Right:
        seekBy(kKeySeek);
        break;
    case Qt::Key_Home:
        player_->seek(0);
        break;
    case Qt::Key_End:
        player_->seek(player_->duration());
        break;
    case Qt::Key_I:
        seekBar_->setTrimStart(player_->position());
        break;
    case Qt::Key_O:
        seekBar_->setTrimEnd(player_->position());
        break;
    default:
        QWidget::keyPressEvent(event);
        // Returns without accept(), so that a key not used here can go on to the parent widget.
        return;
    }
    event->accept();
}

void RecordPreviewView::seekBy(qint64 offset) {
    player_->seek(player_->position() + offset);
}

void RecordPreviewView::start() {
    recordingPath_ = SubWindowArguments::text(launchArguments_, "recorderPath");
    output_ = new VideoOutput(player_.get(), card_);
    auto* stack = static_cast<QStackedLayout*>(card_->layout());
    // Placed below the problem label, which is raised again so that it covers the picture if it
    // has to be shown.
    stack->insertWidget(0, output_);
    problem_->raise();
    // Without the focus, the keys handled in keyPressEvent() would not arrive here.
    setFocus(Qt::OtherFocusReason);

    const QString problem = fileProblem(recordingPath_);
    // Such a path reaches neither the watcher nor the player, so no player signal will follow and
    // started() is emitted here.
    if (!problem.isEmpty()) {
        showProblem(problem);
        emit started();
        return;
    }
    watchFile();
    player_->open(recordingPath_);
    updateActions();
}

void RecordPreviewView::watchFile() {
    // Replaced rather than extended: after a trim only the new file is watched, and deleting the
    // original raises no problem.
    delete watcher_;
    watcher_ = new QFileSystemWatcher({recordingPath_}, this);
    connect(watcher_, &QFileSystemWatcher::fileChanged, this, [this](const QString& path) {
        // The signal also comes when a file is merely modified, so its absence is tested. While
        // sending_ is set, the file is being handed over or deleted from this window, and its
        // disappearance is expected.
        if (!sending_ && !QFileInfo(path).isFile()) {
            player_->pause();
            showProblem(QStringLiteral("The recording file was deleted: %1").arg(path));
        }
    });
}

QString RecordPreviewView::problemText() const {
    // isHidden() tells whether the label itself was hidden, so the text is reported even while the
    // window is not on screen.
    return problem_->isHidden() ? QString() : problem_->text();
}

// Final for this window: nothing hides the label again, and from then on updateActions() allows at
// most Delete.
void RecordPreviewView::showProblem(const QString& text) {
    problem_->setText(text);
    problem_->setAccessibleName(text);
    problem_->show();
    problem_->raise();
    if (output_) {
        output_->hide();
    }
    updateActions();
}

void RecordPreviewView::updateActions() {
    const bool playable = problem_->isHidden() && !recordingPath_.isEmpty();
    const bool busy = sending_ || jobPanel_->isRunning();
    upload_->setEnabled(!busy && playable);
    annotate_->setEnabled(!busy && playable);
    // Does not ask for a playable file, so a broken or empty recording can still be removed.
    delete_->setEnabled(!busy);
    // Needs a real range: a start of 4000 and an end of 4000 would leave nothing to save, and the
    // button stays off.
    saveTrimmed_->setEnabled(!busy && playable && seekBar_->isTrimmed() &&
                             seekBar_->trimStart() < seekBar_->trimEnd());
    exportGif_->setEnabled(!busy && playable);
    // Locked during a job, whose range was taken when it started; sending alone does not lock it.
    seekBar_->setEnabled(playable && !jobPanel_->isRunning());
}

QCoro::Task<> RecordPreviewView::upload() {
    if (sending_ || !upload_->isEnabled()) {
        co_return;
    }
    // Set before the first wait, so a second click cannot hand the same file over twice.
    sending_ = true;
    updateActions();
    player_->pause();
    // The view may be destroyed during the wait. What is needed afterwards is copied into locals,
    // and members are touched only once `self` has been tested.
    QPointer<RecordPreviewView> self(this);
    const qint64 windowId = windowId_;
    const QString path = recordingPath_;
    // Named before it is awaited: GCC 12 mishandles temporaries of a co_await expression.
    QCoro::Task<CallOutcome> sending = handOver(path, annotationPath_);
    const CallOutcome outcome = co_await std::move(sending);
    // Closing needs just the copied id, so it comes before the test of `self`. sending_ stays set,
    // which keeps the buttons off until the window is gone.
    if (outcome == CallOutcome::handled) {
        MultiWindow::instance().close(windowId);
        co_return;
    }
    if (!self) {
        co_return;
    }
    // Nobody took the file: it stays where it is, and the member is told where.
    sending_ = false;
    updateActions();
    Notices::instance().show(QStringLiteral("Error"),
                             HandOffText::notTaken(outcome, QStringLiteral("recording"), path),
                             Notices::kRed);
}

QCoro::Task<> RecordPreviewView::deleteRecording() {
    if (sending_) {
        co_return;
    }
    player_->pause();
    // With no path, or a file that has already disappeared, there is nothing to remove and the
    // window simply closes.
    if (!recordingPath_.isEmpty() && QFileInfo(recordingPath_).isFile()) {
        QFile file(recordingPath_);
        if (!file.remove()) {
            // Still on disk: the window stays, so the member can try again or keep it.
            Notices::instance().show(QStringLiteral("Error"),
                                     HandOffText::notDeleted(QStringLiteral("recording"),
                                                             recordingPath_, file.errorString()),
                                     Notices::kRed);
            co_return;
        }
    }
    // Set in the same run as the removal, before the watcher's signal can be handled, so the
    // member is not told that the file was deleted.
    sending_ = true;
    updateActions();
    const qint64 windowId = windowId_;
    // The main window does nothing with it; the window closes whether or not it heard.
    QCoro::Task<CallOutcome> sending =
        MultiWindow::instance().invokeMethod(0, QStringLiteral("onDelete"), Json(""));
    co_await std::move(sending);
    MultiWindow::instance().close(windowId);
}

void RecordPreviewView::annotate() {
    if (sending_ || !annotate_->isEnabled()) {
        return;
    }
    player_->pause();
    // Taken after the pause, so that the picture to draw on is the one the member stopped at;
    // without an output it is a null image.
    const QImage frame = output_ ? output_->grabFrame() : QImage();
    QPointer<RecordPreviewView> self(this);
    Router::instance().toNamed(QStringLiteral("/recorder-annonation"),
                               AnnonationVideoView::routeArguments(recordingPath_, frame),
                               [self](const QVariant& result) {
                                   const QString saved = result.toString();
                                   // The callback can run after this view is gone, and an empty
                                   // result means that no file was saved; neither gives a notice.
                                   if (!self || saved.isEmpty()) {
                                       return;
                                   }
                                   Notices::instance().show(
                                       QStringLiteral("Saved"),
                                       QStringLiteral("The annotation was saved to %1").arg(saved),
                                       Notices::kGreen);
                               });
}

void RecordPreviewView::saveTrimmed() {
    if (!saveTrimmed_->isEnabled()) {
        return;
    }
    player_->pause();
    // The job gets its own copies of path and range, so later changes to the view do not reach it.
    const QString source = recordingPath_;
    const VideoTrimmer::Range range{seekBar_->trimStart(), seekBar_->trimEnd()};
    jobPanel_->show();
    jobPanel_->start(QStringLiteral("Saving the trimmed recording…"),
                     [source, range](const MediaJobControl& control) {
                         return VideoTrimmer::trimBeside(source, range, control);
                     });
    // Comes after start(), so that the running job is seen and the other actions and the seek bar
    // are switched off.
    updateActions();
    // The button just pressed is now disabled. With the focus on Cancel, Space stops the job
    // instead of starting playback.
    jobPanel_->cancelButton()->setFocus();
}

void RecordPreviewView::trimEnded(const MediaJobOutcome& outcome) {
    jobPanel_->hide();
    setFocus(Qt::OtherFocusReason);
    switch (outcome.status) {
    case MediaJobOutcome::Status::Done: {
        // Copied first, because showRecording() overwrites recordingPath_ and the notice names
        // both files. From here on Upload and Delete act on the trimmed file, not on the original.
        const QString original = recordingPath_;
        showRecording(outcome.path);
        Notices::instance().show(QStringLiteral("Saved"),
                                 QStringLiteral("The trimmed recording is %1; the original stays "
                                                "at %2 until you delete it.")
                                     .arg(outcome.path, original),
                                 Notices::kGreen);
        break;
    }
    case MediaJobOutcome::Status::Cancelled:
        break;
    case MediaJobOutcome::Status::Failed:
        Notices::instance().show(QStringLiteral("Not trimmed"), outcome.error, Notices::kRed);
        break;
    }
    // Needed for each outcome, as the job's end frees the buttons that saveTrimmed() switched off.
    updateActions();
    emit jobEnded();
}

void RecordPreviewView::showRecording(const QString& path) {
    // The path comes first because watchFile() reads it. The old trim is cleared since its times
    // belong to the other file: a range of 4000 to 9000 does not fit the cut of length 5000 made
    // from it.
    recordingPath_ = path;
    watchFile();
    seekBar_->clearTrim();
    player_->open(path);
}

void RecordPreviewView::exportGif() {
    if (!exportGif_->isEnabled()) {
        return;
    }
    player_->pause();
    const bool part = seekBar_->isTrimmed();
    // A range of 0 to 0 is passed when nothing is trimmed; with a trim of 2000 to 6000 those two
    // values go in.
    auto* dialog = new GifExportDialog(recordingPath_, player_->videoSize().width(),
                                       part ? seekBar_->trimStart() : 0,
                                       part ? seekBar_->trimEnd() : 0, this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    connect(dialog, &GifExportDialog::uploadRequested, this,
            [this](const QString& path) { uploadGif(path); });
    // Comes however the dialog was closed, so jobEnded() does not mean that a GIF was written.
    connect(dialog, &QDialog::finished, this, [this] { emit jobEnded(); });
    dialog->open();
}

QCoro::Task<> RecordPreviewView::uploadGif(const QString& path) {
    // The main window's recordings list takes any file; a GIF is uploaded from there.
    QCoro::Task<CallOutcome> sending = handOver(path, QString());
    const CallOutcome outcome = co_await std::move(sending);
    if (outcome == CallOutcome::handled) {
        Notices::instance().show(QStringLiteral("Uploading"),
                                 QStringLiteral("The GIF is uploading from Record Videos."),
                                 Notices::kGreen);
        co_return;
    }
    Notices::instance().show(QStringLiteral("Error"),
                             HandOffText::notTaken(outcome, QStringLiteral("GIF"), path),
                             Notices::kRed);
}

}  // namespace tandrel
