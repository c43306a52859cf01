#pragma once

#include <QObject>
#include <QPointer>
#include <QQueue>
#include <memory>

#include "screenrecorder/interrupted_recording.h"

class QAbstractButton;
class QMessageBox;
class QWidget;

namespace tandrel {

class RecorderController;

// Offers what recordings cut off by the end of the program left in the recordings folder
// (a logout, a crash, the machine turned off): "A recording was interrupted", with Open (the
// recording as far as it was written, opened in its preview as after a stop) and Delete. A
// dialog closed otherwise leaves the recording for the next start.
class InterruptedRecordingOffer : public QObject {
    Q_OBJECT

  public:
    // Looks for them at once, off the interface thread; the dialogs belong to `window`.
    InterruptedRecordingOffer(std::shared_ptr<RecorderController> controller, QWidget* window);
    ~InterruptedRecordingOffer() override;

    // The dialog on screen and its buttons; null while none shows.
    QMessageBox* dialog() const;
    QAbstractButton* openButton() const;
    QAbstractButton* deleteButton() const;

  signals:
    // A dialog shows for the recording that was to go to `path`.
    void offered(const QString& path);
    // The member's answer for it has been carried out (or the dialog was closed).
    void answered(const QString& path);

  private:
    void lookFor();
    void offerNext();
    void onAnswer(QAbstractButton* chosen);
    void recover(InterruptedRecording leftover);
    void remove(InterruptedRecording leftover);

    std::shared_ptr<RecorderController> controller_;
    QPointer<QWidget> window_;
    QQueue<InterruptedRecording> waiting_;
    InterruptedRecording shown_;
    QPointer<QMessageBox> dialog_;
    QPointer<QAbstractButton> open_;
    QPointer<QAbstractButton> delete_;
};

}  // namespace tandrel
