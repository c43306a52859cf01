#pragma once

#include <QCoro/QCoroTask>
#include <QRect>
#include <memory>

#include "app/modules/main/controllers/recorder_controller.h"
#include "app/modules/main/views/file_tab_view.h"

class QLabel;
class QPushButton;
class QToolButton;

namespace tandrel {

class InterruptedRecordingOffer;
class MethodChannel;
class ModalRecordType;
class ModalSelectWindow;
class RecordInputOptions;
class RecordSoundPicker;
class SoundLevelMeter;

// The "Record Videos" tab: the record type and window pickers, the record button and the time
// recorded above the tab's files. The record button asks RecorderController, which starts and
// stops recordings for everyone who asks.
class RecorderView : public FileTabView {
    Q_OBJECT
  public:
    static constexpr int kStartDelayMs = RecorderController::kStartDelayMs;
    static constexpr int kFileWaitMs = RecorderController::kFileWaitMs;
    static constexpr int kCountdownWindowSide = RecorderController::kCountdownWindowSide;

    explicit RecorderView(QWidget* parent = nullptr);
    ~RecorderView() override;

    QCoro::Task<> getWindowList();
    // Asks the recorder for the microphones and shows them.
    QCoro::Task<> getMicrophoneList();

    // RecorderController::previewFrame.
    static QRect previewFrame(const QSize& video, const QRect& screen);

    ModalRecordType* typePicker() const { return typePicker_; }
    ModalSelectWindow* windowPicker() const { return windowPicker_; }
    RecordSoundPicker* soundPicker() const { return soundPicker_; }
    // Show clicks, keys and typing; disabled with the reason where input cannot be read.
    RecordInputOptions* inputOptions() const { return inputOptions_; }
    QToolButton* refreshButton() const { return refresh_; }
    QPushButton* recordButton() const { return recordButton_; }
    QLabel* timeLabel() const { return time_; }
    // Shown where the desktop cannot keep the overlay above other windows.
    QLabel* overlayNotice() const { return overlayNotice_; }
    QWidget* busyBox() const { return busyBox_; }
    // Offers what recordings cut off by the end of the program left.
    InterruptedRecordingOffer* interruptedOffer() const { return interruptedOffer_; }
    // Where the last recording's preview goes: its fitted frame on the screen.
    QRect lastPreviewFrame() const;

  signals:
    // A stop ended with its file looked for: found or not, the tab is ready again.
    void recordingSettled();
    // A preview window was asked for the recording at the path.
    void previewOpened(qint64 windowId, const QString& path);

  protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

  private:
    void onRecordButton();
    void onSoundSourceChosen(const QString& source);
    // The microphone meter runs while its row is on screen and nothing records.
    void updateMeter();
    void redraw();
    bool isWindowType() const;

    std::shared_ptr<RecorderController> controller_;
    std::shared_ptr<MethodChannel> channel_;
    ModalRecordType* typePicker_ = nullptr;
    QWidget* windowRow_ = nullptr;
    ModalSelectWindow* windowPicker_ = nullptr;
    RecordSoundPicker* soundPicker_ = nullptr;
    RecordInputOptions* inputOptions_ = nullptr;
    SoundLevelMeter* meter_ = nullptr;
    // The microphone the meter listens to; null while it does not.
    QString meteredMicrophone_;
    QToolButton* refresh_ = nullptr;
    QPushButton* recordButton_ = nullptr;
    QLabel* time_ = nullptr;
    QLabel* overlayNotice_ = nullptr;
    QWidget* busyBox_ = nullptr;
    InterruptedRecordingOffer* interruptedOffer_ = nullptr;
};

}  // namespace tandrel
