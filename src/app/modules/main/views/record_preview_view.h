#pragma once

#include <QCoro/QCoroTask>
#include <QWidget>
#include <memory>

#include "platform/json.h"
#include "platform/media/media_job.h"

class QFileSystemWatcher;
class QLabel;
class QToolButton;

namespace tandrel {

class MediaJobPanel;
class MediaPlayer;
class SeekBar;
class VideoOutput;

// The first screen of a recording's window: the recording playing in a card under a black bar
// with Upload, Delete, Annotate, Save trimmed and Export GIF, and the seek bar below with its
// trim handles (I and O set them at the position shown). Upload and Delete tell the main
// window and close this one. Save trimmed writes the kept part beside the recording and shows
// it instead (the original stays); Export GIF makes a GIF of the kept part, which can be
// handed to the main window's recordings like the recording. A file that cannot be played is
// named in plain words; Delete stays offered.
class RecordPreviewView : public QWidget {
    Q_OBJECT
  public:
    static constexpr qint64 kKeySeek = 5000000;  // microseconds

    RecordPreviewView(const Json& launchArguments, qint64 windowId, QWidget* parent = nullptr);
    ~RecordPreviewView() override;

    // Empty until the screen starts.
    const QString& recordingPath() const { return recordingPath_; }
    // Always empty: the main window takes the recording alone.
    const QString& annotationPath() const { return annotationPath_; }
    MediaPlayer* player() const { return player_.get(); }
    // Null until made, right after the screen starts.
    VideoOutput* output() const { return output_; }
    SeekBar* seekBar() const { return seekBar_; }
    QToolButton* uploadButton() const { return upload_; }
    QToolButton* deleteButton() const { return delete_; }
    QToolButton* annotateButton() const { return annotate_; }
    QToolButton* saveTrimmedButton() const { return saveTrimmed_; }
    QToolButton* exportGifButton() const { return exportGif_; }
    MediaJobPanel* jobPanel() const { return jobPanel_; }
    // Why the recording is not shown, or empty.
    QString problemText() const;

    QCoro::Task<> upload();
    QCoro::Task<> deleteRecording();
    // Pauses and opens the frame annotation over the frame shown.
    void annotate();
    // Writes the kept part beside the recording, then shows it; nothing while the handles keep
    // the whole recording or their start is not before their end.
    void saveTrimmed();
    // Opens the GIF export for the kept part.
    void exportGif();
    // Hands a GIF made here to the main window's recordings; this window stays.
    QCoro::Task<> uploadGif(const QString& path);

  signals:
    // The player is open on the recording (or has said why it cannot be).
    void started();
    // A trim or an export has ended (shown to the member by then).
    void jobEnded();

  protected:
    void keyPressEvent(QKeyEvent* event) override;

  private:
    QWidget* buildBar();
    QWidget* buildCard();
    void start();
    void watchFile();
    void showProblem(const QString& text);
    void updateActions();
    void seekBy(qint64 offset);
    void showRecording(const QString& path);
    void trimEnded(const MediaJobOutcome& outcome);

    qint64 windowId_;
    Json launchArguments_;
    QString recordingPath_;
    QString annotationPath_;
    std::unique_ptr<MediaPlayer> player_;
    VideoOutput* output_ = nullptr;
    QWidget* card_ = nullptr;
    QLabel* problem_ = nullptr;
    SeekBar* seekBar_ = nullptr;
    QToolButton* upload_ = nullptr;
    QToolButton* delete_ = nullptr;
    QToolButton* annotate_ = nullptr;
    QToolButton* saveTrimmed_ = nullptr;
    QToolButton* exportGif_ = nullptr;
    MediaJobPanel* jobPanel_ = nullptr;
    QFileSystemWatcher* watcher_ = nullptr;
    bool sending_ = false;
};

}  // namespace tandrel
