#include "app/modules/main/views/record_preview_view.h"

#include <QFile>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QLabel>
#include <QPointer>
#include <QKeyEvent>
#include <QStackedLayout>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/core/utils/sub_window_arguments.h"
#include "app/modules/main/views/annonation_video_view.h"
#include "app/modules/main/widget/hand_off_text.h"
#include "app/modules/main/widget/preview_bar.h"
#include "app/modules/main/widget/record_preview/seek_bar.h"
#include "platform/multi_window.h"
#include "platform/notices.h"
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

}  // namespace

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
    column->addSpacing(kCardMargin);
    setFocusPolicy(Qt::StrongFocus);

    connect(player_.get(), &MediaPlayer::errorOccurred, this, [this](const QString& message) {
        showProblem(QStringLiteral("The recording can't be played: %1.").arg(message));
        emit started();
    });
    connect(player_.get(), &MediaPlayer::loaded, this, [this] {
        if (!player_->hasVideo()) {
            player_->pause();
            showProblem(QStringLiteral("This file is not a video: %1").arg(recordingPath_));
        }
        emit started();
    });
    updateActions();
    QTimer::singleShot(0, this, &RecordPreviewView::start);
}

RecordPreviewView::~RecordPreviewView() {
    // The picture goes before the player whose core it draws from.
    delete output_;
    output_ = nullptr;
    delete seekBar_;
    player_.reset();
}

QWidget* RecordPreviewView::buildBar() {
    auto* bar = new PreviewBar(QStringLiteral("Recorder"), this);
    upload_ = bar->addAction(QStringLiteral("Upload"), QStringLiteral(":/images/ic_upload.svg"));
    delete_ = bar->addAction(QStringLiteral("Delete"), QStringLiteral(":/images/ic_delete.svg"));
    annotate_ = bar->addAction(QStringLiteral("Annotate"), QStringLiteral(":/images/edit/brush.svg"));

    connect(upload_, &QToolButton::clicked, this, [this] { upload(); });
    connect(delete_, &QToolButton::clicked, this, [this] { deleteRecording(); });
    connect(annotate_, &QToolButton::clicked, this, &RecordPreviewView::annotate);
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
    default:
        QWidget::keyPressEvent(event);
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
    stack->insertWidget(0, output_);
    problem_->raise();
    setFocus(Qt::OtherFocusReason);

    const QString problem = fileProblem(recordingPath_);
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
    watcher_ = new QFileSystemWatcher({recordingPath_}, this);
    connect(watcher_, &QFileSystemWatcher::fileChanged, this, [this](const QString& path) {
        if (!sending_ && !QFileInfo(path).isFile()) {
            player_->pause();
            showProblem(QStringLiteral("The recording file was deleted: %1").arg(path));
        }
    });
}

QString RecordPreviewView::problemText() const {
    return problem_->isHidden() ? QString() : problem_->text();
}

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
    upload_->setEnabled(!sending_ && playable);
    annotate_->setEnabled(!sending_ && playable);
    delete_->setEnabled(!sending_);
    seekBar_->setEnabled(playable);
}

QCoro::Task<> RecordPreviewView::upload() {
    if (sending_ || !upload_->isEnabled()) {
        co_return;
    }
    sending_ = true;
    updateActions();
    player_->pause();
    QPointer<RecordPreviewView> self(this);
    const qint64 windowId = windowId_;
    const QString path = recordingPath_;
    Json message = Json::object();
    message["path"] = toStd(path);
    message["annonationPath"] = toStd(annotationPath_);
    message["type"] = std::string("RECORD");
    // Named before it is awaited: GCC 12 mishandles temporaries of a co_await expression.
    QCoro::Task<CallOutcome> sending =
        MultiWindow::instance().invokeMethod(0, QStringLiteral("onUpload"), std::move(message));
    const CallOutcome outcome = co_await std::move(sending);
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
    const QImage frame = output_ ? output_->grabFrame() : QImage();
    QPointer<RecordPreviewView> self(this);
    Router::instance().toNamed(QStringLiteral("/recorder-annonation"),
                               AnnonationVideoView::routeArguments(recordingPath_, frame),
                               [self](const QVariant& result) {
                                   const QString saved = result.toString();
                                   if (!self || saved.isEmpty()) {
                                       return;
                                   }
                                   Notices::instance().show(
                                       QStringLiteral("Saved"),
                                       QStringLiteral("The annotation was saved to %1").arg(saved),
                                       Notices::kGreen);
                               });
}

}  // namespace tandrel
