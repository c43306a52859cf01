#pragma once

#include <QString>

#include <atomic>
#include <functional>
#include <stdexcept>

namespace tandrel {

// What a long media job (a trim, a GIF export) shares with whoever started it: a cancel flag
// set from another thread and a progress report from 0 to 1, called on the job's thread.
struct MediaJobControl {
    std::atomic<bool> cancelled{false};
    std::function<void(double)> progress;

    void report(double fraction) const {
        if (progress) {
            progress(fraction);
        }
    }
};

// How a media job ended; `path` is the file written when Done, `error` says why when Failed.
struct MediaJobOutcome {
    enum class Status { Done, Cancelled, Failed };
    Status status = Status::Failed;
    QString path;
    QString error;
};

// A media job's failure, in words for the member.
class MediaJobError : public std::runtime_error {
  public:
    explicit MediaJobError(const QString& text)
        : std::runtime_error(text.toStdString()), text_(text) {}
    const QString& text() const { return text_; }

  private:
    QString text_;
};

// Thrown when the control's cancel flag is seen set.
class MediaJobCancelled : public std::exception {};

// Runs a job that returns the path it wrote, and says how it ended.
template <typename Job>
MediaJobOutcome runMediaJob(Job&& job) {
    MediaJobOutcome outcome;
    try {
        outcome.path = job();
        outcome.status = MediaJobOutcome::Status::Done;
    } catch (const MediaJobCancelled&) {
        outcome.status = MediaJobOutcome::Status::Cancelled;
    } catch (const MediaJobError& error) {
        outcome.error = error.text();
    } catch (const std::exception& error) {
        outcome.error = QString::fromUtf8(error.what());
    }
    return outcome;
}

}  // namespace tandrel
