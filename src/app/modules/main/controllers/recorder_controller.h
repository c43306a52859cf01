#pragma once

#include <QCoro/QCoroTask>
#include <QList>
#include <QPointer>
#include <QRect>
#include <QString>
#include <memory>
#include <optional>

#include "app/data/model/windows_active.h"
#include "app/modules/main/controllers/action_answer.h"
#include "app/modules/main/controllers/upload_tab_controller.h"
#include "platform/capture/capture_mode.h"
#include "screenrecorder/screen_recorder_channel.h"

class QTimer;

namespace tandrel {

class MethodChannel;
class RegionMarker;

// The "Record Videos" tab: its upload list is kept under "RECORD"; besides it, the recording
// state shared by the tab and the on-recording overlay: the record type, the window to record,
// the file, the countdown before the start and the seconds recorded. Recordings are started and
// stopped here only, whoever asks: the tab's button, the tray, a shortcut or the bus.
class RecorderController : public UploadTabController {
    Q_OBJECT
    Q_PROPERTY(int countdown READ countdown NOTIFY recordingChanged)
    Q_PROPERTY(int elapsedSeconds READ elapsedSeconds NOTIFY recordingChanged)
    Q_PROPERTY(bool isRecording READ isRecording NOTIFY recordingChanged)
    Q_PROPERTY(bool isPaused READ isPaused NOTIFY recordingChanged)
    Q_PROPERTY(bool isAnnonationProccess READ getAnnonationProccess NOTIFY recordingChanged)
    Q_PROPERTY(QString recordType READ getRecordType NOTIFY selectionChanged)
    Q_PROPERTY(QString soundSource READ soundSource NOTIFY soundChanged)
    Q_PROPERTY(QString soundMicrophone READ soundMicrophone NOTIFY soundChanged)
    Q_PROPERTY(float soundLevel READ soundLevel NOTIFY soundLevelChanged)
  public:
    static constexpr int kCountdownSeconds = 3;
    static constexpr int kStartDelayMs = 3000;
    static constexpr int kFileWaitMs = 3000;
    static constexpr int kCountdownWindowSide = 150;

    explicit RecorderController(QObject* parent = nullptr);
    ~RecorderController() override;

    const QList<WindowsActive>& windowList() const { return windowList_; }
    const WindowsActive& windowSelected() const { return windowSelected_; }
    QString getRecordType() const { return recordType_; }
    const QString& recorderPath() const { return recorderPath_; }
    int countdown() const { return countdown_; }
    int elapsedSeconds() const { return elapsedSeconds_; }
    bool isRecording() const { return isRecording_; }
    bool getAnnonationProccess() const { return isAnnonationProccess_; }
    // From a start until its file was looked for, or until the start failed.
    bool isUnderWay() const { return underWay_; }

    // Stops the running recording, or starts one of the chosen type; with a target, of that
    // kind (a window recording takes the first window listed; an area is framed on the frozen
    // screens, or with `sameArea` the last one of this monitor layout is taken again). Answers
    // once the recording is starting or stopping, or why nothing happens (a start counting
    // down, the last file still being looked for, nothing chosen to record, an area too small).
    QCoro::Task<ActionAnswer> toggleRecording(std::optional<CaptureMode> target = std::nullopt,
                                              bool sameArea = false);
    // Pauses the running recording, or resumes the paused one; answers why not when none runs.
    QCoro::Task<ActionAnswer> togglePause();
    bool isPaused() const { return paused_; }
    // The area being recorded, in the screens' physical pixels; empty unless a region is.
    QRect recordedArea() const { return area_; }

    // What the overlay's Stop does: the window comes back, the recorder stops and, once the
    // file is there, its preview opens. Nothing unless a recording runs.
    void stopRecording();
    // The recorder ended the running recording by itself (its picture ended, or it could not
    // go on): the tab and the overlay end as after a Stop, the member is told why, and the
    // kept file opens in its preview.
    void onRecordingEnded(ScreenRecorderChannel::EndReason reason, const QString& path,
                          const QString& message);
    // Opens a finished recording in its preview window, as after a stop.
    QCoro::Task<> openRecording(QString path);
    // Asks the recorder for the windows it can record and takes them (addWindows).
    QCoro::Task<> getWindowList();

    // The preview window's frame for a video of `video` pixels on `screen`: the video's own
    // proportions, fitted inside 80 % of the screen (never enlarged), centred.
    static QRect previewFrame(const QSize& video, const QRect& screen);
    // Where the last recording's preview went.
    QRect lastPreviewFrame() const { return previewFrame_; }

    // Starts the countdown. With the overlay, the window turns into it when the countdown ends;
    // without (a desktop that cannot keep it above the others) the window stays as it is.
    void setCountdownReady(bool withOverlay = true);
    bool recordsWithOverlay() const { return withOverlay_; }
    void setIsRecording(bool recording);
    QString formatedTime() const;
    static QString formatedTime(int elapsedSeconds);
    void addWindows(const QList<WindowsActive>& windows);
    void setWindowSelected(const WindowsActive& entry);
    void setRecorderType(const QString& text);
    void setRecorderPath(const QString& path);
    void setIsAnnonationProccess(bool busy);

    // The sound recorded with the picture (kept in the box): the recorder channel's name of
    // the source ("none", "microphone", "desktop", "both") and the microphone's server name
    // (empty: the default one).
    QString soundSource() const { return soundSource_; }
    QString soundMicrophone() const { return soundMicrophone_; }
    bool recordsMicrophone() const;
    void setSoundSource(const QString& source);
    void setSoundMicrophone(const QString& microphone);
    // The running recording's sound level, 0 to 1, for the overlay's meter.
    float soundLevel() const { return soundLevel_; }
    void setSoundLevel(float level);

    void onClose() override;

  signals:
    // Countdown, elapsed seconds, the recording flag or the wait after a stop changed.
    void recordingChanged();
    // The record type, the window list or the selected window changed.
    void selectionChanged();
    void soundChanged();
    void soundLevelChanged();
    // A stop ended with its file looked for: found or not, a new recording may start.
    void recordingSettled();
    // A preview window was asked for the recording at the path.
    void previewOpened(qint64 windowId, const QString& path);

  private:
    void stopTicking();
    void onCountdownTick();
    std::shared_ptr<MethodChannel> channel() const;
    bool isWindowType() const;
    bool isRegionType() const;
    void setPaused(bool paused);
    void clearArea();
    ActionAnswer busyRefusal() const;
    void setUnderWay(bool underWay);
    QCoro::Task<> startScreenRecord();
    void startNativeRecording();
    QCoro::Task<> callStart();
    void onOverlayClosed();
    void endOverlay();
    void restoreWindow();
    QCoro::Task<> stopScreenRecord();
    QCoro::Task<> showRecording(QString path);

    QList<WindowsActive> windowList_;
    WindowsActive windowSelected_;
    QString recordType_;
    QString recorderPath_;
    int countdown_ = kCountdownSeconds;
    int elapsedSeconds_ = 0;
    bool isRecording_ = false;
    bool isAnnonationProccess_ = false;
    bool withOverlay_ = true;
    QPointer<QTimer> tick_;
    QPointer<QTimer> startTimer_;
    bool underWay_ = false;
    // From the Stop until the file was looked for.
    bool stopping_ = false;
    QRect previewFrame_;
    QString soundSource_;
    QString soundMicrophone_;
    float soundLevel_ = 0;
    QRect area_;
    bool paused_ = false;
    QPointer<RegionMarker> marker_;
};

}  // namespace tandrel
