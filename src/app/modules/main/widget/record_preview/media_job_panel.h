#pragma once

#include <QFutureWatcher>
#include <QWidget>
#include <functional>
#include <memory>

#include "platform/media/media_job.h"

class QLabel;
class QProgressBar;
class QPushButton;

namespace tandrel {

// A long media job (a trim, a GIF export) run on the thread pool: its progress bar and a
// Cancel button. The job must watch the control's cancel flag; a panel going away cancels its
// job and waits for it, so the job never reports to a panel that is gone.
class MediaJobPanel : public QWidget {
    Q_OBJECT
  public:
    using Job = std::function<MediaJobOutcome(const MediaJobControl&)>;

    explicit MediaJobPanel(QWidget* parent = nullptr);
    ~MediaJobPanel() override;

    void start(const QString& what, Job job);
    bool isRunning() const { return running_; }
    // Asks the job to stop; finished() follows with Cancelled (or how it ended meanwhile).
    void cancel();
    QProgressBar* progressBar() const { return bar_; }
    QPushButton* cancelButton() const { return cancel_; }

  signals:
    void finished(const tandrel::MediaJobOutcome& outcome);

  private:
    QLabel* what_;
    QProgressBar* bar_;
    QPushButton* cancel_;
    QFutureWatcher<MediaJobOutcome> watcher_;
    std::shared_ptr<MediaJobControl> control_;
    bool running_ = false;
};

}  // namespace tandrel
