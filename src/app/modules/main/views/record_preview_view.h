#pragma once

#include <QCoro/QCoroTask>
#include <QWidget>
#include <memory>

#include "platform/json.h"

class QFileSystemWatcher;
class QLabel;
class QToolButton;

namespace tandrel {

class MediaPlayer;
class SeekBar;
class VideoOutput;

// The first screen of a recording's window: the recording playing in a card under a black bar
// with Upload, Delete and Annotate, and the seek bar below. Upload and Delete tell the main
// window and close this one. A file that cannot be played is named in plain words; Delete
// stays offered.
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
    // Why the recording is not shown, or empty.
    QString problemText() const;

    QCoro::Task<> upload();
    QCoro::Task<> deleteRecording();
    // Pauses and opens the frame annotation over the frame shown.
    void annotate();

  signals:
    // The player is open on the recording (or has said why it cannot be).
    void started();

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
    QFileSystemWatcher* watcher_ = nullptr;
    bool sending_ = false;
};

}  // namespace tandrel
