#pragma once

#include <QList>
#include <QPointer>
#include <QString>

#include "app/data/model/windows_active.h"
#include "app/modules/main/controllers/upload_tab_controller.h"

class QTimer;

namespace tandrel {

// The "Record Videos" tab: its upload list is kept under "RECORD"; besides it, the recording
// state shared by the tab and the on-recording overlay: the record type, the window to record,
// the file, the countdown before the start and the seconds recorded.
class RecorderController : public UploadTabController {
    Q_OBJECT
    Q_PROPERTY(int countdown READ countdown NOTIFY recordingChanged)
    Q_PROPERTY(int elapsedSeconds READ elapsedSeconds NOTIFY recordingChanged)
    Q_PROPERTY(bool isRecording READ isRecording NOTIFY recordingChanged)
    Q_PROPERTY(bool isAnnonationProccess READ getAnnonationProccess NOTIFY recordingChanged)
    Q_PROPERTY(QString recordType READ getRecordType NOTIFY selectionChanged)
  public:
    static constexpr int kCountdownSeconds = 3;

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

    void setCountdownReady();
    void setIsRecording(bool recording);
    QString formatedTime() const;
    static QString formatedTime(int elapsedSeconds);
    void addWindows(const QList<WindowsActive>& windows);
    void setWindowSelected(const WindowsActive& entry);
    void setRecorderType(const QString& text);
    void setRecorderPath(const QString& path);
    void setIsAnnonationProccess(bool busy);

    void onClose() override;

  signals:
    // Countdown, elapsed seconds, the recording flag or the wait after a stop changed.
    void recordingChanged();
    // The record type, the window list or the selected window changed.
    void selectionChanged();

  private:
    void stopTicking();
    void onCountdownTick();

    QList<WindowsActive> windowList_;
    WindowsActive windowSelected_;
    QString recordType_;
    QString recorderPath_;
    int countdown_ = kCountdownSeconds;
    int elapsedSeconds_ = 0;
    bool isRecording_ = false;
    bool isAnnonationProccess_ = false;
    QPointer<QTimer> tick_;
};

}  // namespace tandrel
