/*
 * Runs one job at a time on Qt's global thread pool and keeps all widget work on the panel's own
 * thread. start() makes a fresh control that the panel and the job share: the cancel flag travels
 * to the job through it, and progress comes back as queued calls. The future watcher reports the
 * end, whichever way the job stopped.
 */
#include "app/modules/main/widget/record_preview/media_job_panel.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>
#include <QtConcurrent/QtConcurrentRun>
#include <atomic>

namespace tandrel {

namespace {

constexpr int kSteps = 1000;

}  // namespace

MediaJobPanel::MediaJobPanel(QWidget* parent) : QWidget(parent) {
    what_ = new QLabel(this);
    bar_ = new QProgressBar(this);
    bar_->setRange(0, kSteps);
    bar_->setTextVisible(true);
    bar_->setAccessibleName(QStringLiteral("Progress"));
    cancel_ = new QPushButton(QStringLiteral("Cancel"), this);
    cancel_->setAccessibleName(QStringLiteral("Cancel"));
    cancel_->setEnabled(false);
    auto* row = new QHBoxLayout;
    row->addWidget(bar_, 1);
    row->addWidget(cancel_);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(what_);
    column->addLayout(row);

    connect(cancel_, &QPushButton::clicked, this, &MediaJobPanel::cancel);
    connect(&watcher_, &QFutureWatcher<MediaJobOutcome>::finished, this, [this] {
        // Cleared before the signal goes out, so a receiver can start the next job from its
        // handler.
        running_ = false;
        cancel_->setEnabled(false);
        const MediaJobOutcome outcome = watcher_.result();
        if (outcome.status == MediaJobOutcome::Status::Done) {
            bar_->setValue(kSteps);
        }
        emit finished(outcome);
    });
}

MediaJobPanel::~MediaJobPanel() {
    if (running_) {
        // The progress callback holds a bare pointer to this panel, so the job has to end before
        // the panel does. The wait blocks the thread for as long as the job takes to see the flag.
        control_->cancelled = true;
        watcher_.waitForFinished();
    }
}

void MediaJobPanel::start(const QString& what, Job job) {
    if (running_) {
        return;
    }
    running_ = true;
    what_->setText(what);
    bar_->setValue(0);
    cancel_->setEnabled(true);
    control_ = std::make_shared<MediaJobControl>();
    // Reports cross to this thread only when the bar would move.
    auto shown = std::make_shared<std::atomic<int>>(0);
    control_->progress = [this, shown](double fraction) {
        const int step = int(fraction * kSteps);
        // A fraction of 0.5004 and one of 0.5009 both give step 500, so the second posts nothing.
        if (shown->exchange(step) != step) {
            QMetaObject::invokeMethod(
                this, [this, step] { bar_->setValue(step); }, Qt::QueuedConnection);
        }
    };
    const std::shared_ptr<MediaJobControl> control = control_;
    watcher_.setFuture(QtConcurrent::run([job = std::move(job), control] { return job(*control); }));
}

void MediaJobPanel::cancel() {
    if (running_ && control_) {
        // Only a request: running_ stays true until the watcher reports, so start() is still
        // refused meanwhile.
        control_->cancelled = true;
        cancel_->setEnabled(false);
        what_->setText(QStringLiteral("Cancelling…"));
    }
}

}  // namespace tandrel
