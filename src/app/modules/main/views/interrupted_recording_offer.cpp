/*
 * Finds recordings that an ended run left behind and puts them to the member one dialog at a time.
 * The constructor starts a search on the thread pool; what it finds fills a queue, from which
 * offerNext() takes one entry while no dialog is up. An answer goes through onAnswer() to
 * recover() or remove(), which do their file work on the pool again, then emit answered() and
 * offer the next entry. Pool work gets copies only; the members are read and written on the
 * object's own thread.
 */
#include "app/modules/main/views/interrupted_recording_offer.h"

#include <QFutureWatcher>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <QtConcurrent/QtConcurrentRun>

#include "app/core/values/app_utils.h"
#include "app/modules/main/controllers/recorder_controller.h"
#include "flavors/app_logger.h"
#include "platform/notices.h"
#include "screenrecorder/recorder_error_codes.h"

namespace tandrel {

namespace {

// Runs `work` on the thread pool and hands its result to `done` on this thread, unless
// `context` is gone by then.
template <class Result, class Work, class Done>
void offThread(QObject* context, Work work, Done done) {
    // The watcher is a child of `context`, and `context` also receives the signal, so once it is
    // destroyed `done` is not called. Work already running on the pool still goes on to its end,
    // and its result is dropped.
    auto* watcher = new QFutureWatcher<Result>(context);
    // Connected before setFuture(), so that work which ends at once cannot signal before anyone
    // listens.
    QObject::connect(watcher, &QFutureWatcher<Result>::finished, context,
                     [watcher, done = std::move(done)] {
                         // This runs inside the watcher's own signal, so deletion waits for the
                         // event loop and the result can still be read.
                         watcher->deleteLater();
                         done(watcher->result());
                     });
    watcher->setFuture(QtConcurrent::run(std::move(work)));
}

}  // namespace

InterruptedRecordingOffer::InterruptedRecordingOffer(std::shared_ptr<RecorderController> controller,
                                                     QWidget* window)
    : QObject(window), controller_(std::move(controller)), window_(window) {
    lookFor();
}

InterruptedRecordingOffer::~InterruptedRecordingOffer() {
    // The dialog is a child of the window, not of this object, and would otherwise stay on screen
    // with nobody to take its answer. If the window has already destroyed it, the pointer is null
    // and this does nothing.
    delete dialog_;
}

QMessageBox* InterruptedRecordingOffer::dialog() const {
    return dialog_;
}

QAbstractButton* InterruptedRecordingOffer::openButton() const {
    return open_;
}

QAbstractButton* InterruptedRecordingOffer::deleteButton() const {
    return delete_;
}

void InterruptedRecordingOffer::lookFor() {
    const QString folder = AppUtils::filesFolder(QStringLiteral("recorder"));
    offThread<QList<InterruptedRecording>>(
        this, [folder] { return InterruptedRecording::findIn(folder); },
        [this](const QList<InterruptedRecording>& found) {
            for (const InterruptedRecording& leftover : found) {
                waiting_.enqueue(leftover);
            }
            offerNext();
        });
}

void InterruptedRecordingOffer::offerNext() {
    // Called after the search and after each answer. Without a window there is no parent for the
    // dialog, and the entries stay queued.
    if (dialog_ || waiting_.isEmpty() || !window_) {
        return;
    }
    // Kept as a member because the dialog's signals tell only which button was pressed, not which
    // recording it was about.
    shown_ = waiting_.dequeue();
    const QString when = QLocale().toString(shown_.lastWritten(), QLocale::ShortFormat);
    dialog_ = new QMessageBox(QMessageBox::Question, QStringLiteral("Tandrel"),
                              QStringLiteral("A recording was interrupted"), QMessageBox::NoButton,
                              window_);
    dialog_->setInformativeText(
        QStringLiteral("A recording that ran until %1 was cut off when Tandrel ended. Open keeps "
                       "what was recorded until then; Delete removes it.")
            .arg(when));
    dialog_->setAccessibleName(QStringLiteral("A recording was interrupted"));
    open_ = dialog_->addButton(QStringLiteral("Open"), QMessageBox::AcceptRole);
    delete_ = dialog_->addButton(QStringLiteral("Delete"), QMessageBox::DestructiveRole);
    open_->setAccessibleName(QStringLiteral("Open the interrupted recording"));
    delete_->setAccessibleName(QStringLiteral("Delete the interrupted recording"));
    dialog_->setEscapeButton(QMessageBox::NoButton);
    dialog_->setDefaultButton(qobject_cast<QPushButton*>(open_.data()));
    connect(dialog_.data(), &QMessageBox::buttonClicked, this,
            &InterruptedRecordingOffer::onAnswer);
    // Closed without an answer: offered again at the next start.
    connect(dialog_.data(), &QMessageBox::rejected, this, [this] {
        // When a button was pressed, buttonClicked brings the answer; only a dialog rejected
        // without one counts as unanswered.
        if (dialog_ && !dialog_->clickedButton()) {
            onAnswer(nullptr);
        }
    });
    dialog_->open();
    emit offered(shown_.path());
}

void InterruptedRecordingOffer::onAnswer(QAbstractButton* chosen) {
    if (!dialog_) {
        return;
    }
    // Still inside one of the dialog's signals, so it is deleted later. Clearing the pointer now
    // makes a second signal return above and lets offerNext() show another dialog.
    dialog_->deleteLater();
    dialog_ = nullptr;
    const InterruptedRecording leftover = shown_;
    if (chosen && chosen == open_) {
        recover(leftover);
    } else if (chosen && chosen == delete_) {
        remove(leftover);
    } else {
        emit answered(leftover.path());
        offerNext();
    }
}

void InterruptedRecordingOffer::recover(InterruptedRecording leftover) {
    offThread<MethodResult>(
        this, [leftover] { return leftover.recover(); },
        [this, leftover](const MethodResult& result) {
            if (result.isSuccess()) {
                controller_->openRecording(leftover.path());
            } else {
                AppLogger().info(QStringLiteral("cannot recover ") + leftover.leftoverPath() +
                                 QStringLiteral(": ") + result.error().message);
                // Only this code gets the message about a missing picture; every other failure is
                // told as one of writing to path().
                const bool noPicture = result.error().code == recorder_error::kRecordingFailed;
                Notices::instance().show(
                    QStringLiteral("Cannot open the recording"),
                    noPicture ? QStringLiteral("The interrupted recording holds no picture that "
                                               "can be played. It is offered again at the next "
                                               "start, where it can be deleted.")
                              : QStringLiteral("The recording could not be written to %1 (is the "
                                               "disk full?). It is offered again at the next "
                                               "start.")
                                    .arg(leftover.path()),
                    Notices::kRed);
            }
            // Reached after success and failure alike, so one recording that cannot be recovered
            // does not hold up the queue.
            emit answered(leftover.path());
            offerNext();
        });
}

void InterruptedRecordingOffer::remove(InterruptedRecording leftover) {
    offThread<bool>(
        this, [leftover] { return leftover.remove(); },
        [this, leftover](bool removed) {
            if (!removed) {
                Notices::instance().show(
                    QStringLiteral("Cannot delete the recording"),
                    QStringLiteral("%1 could not be removed.").arg(leftover.leftoverPath()),
                    Notices::kRed);
            }
            emit answered(leftover.path());
            offerNext();
        });
}

}  // namespace tandrel
