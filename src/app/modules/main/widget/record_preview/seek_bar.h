#pragma once

#include <QMetaObject>
#include <QPointer>
#include <QWidget>
#include <array>

class QLabel;
class QSlider;
class QToolButton;

namespace tandrel {

class MediaPlayer;
class SeekSlider;
class TrimHandle;

// The playback strip under a video: play/pause, the position, a slider over the whole clip and
// the duration. It follows the player's playing, position and duration reports and seeks when
// the slider is let go; at its end a mute button and a volume slider for the sound. Two trim
// handles over the track mark the part to keep (the whole clip until moved), and a label says
// how long it is. It does not own the player.
class SeekBar : public QWidget {
    Q_OBJECT
  public:
    explicit SeekBar(MediaPlayer* player, QWidget* parent = nullptr);
    ~SeekBar() override;

    // Minutes and seconds, "MM:SS"; the hours are not shown.
    static QString timeText(qint64 microseconds);

    bool isPlaying() const { return playing_; }
    qint64 position() const { return position_; }
    qint64 duration() const { return duration_; }
    SeekSlider* slider() const { return slider_; }
    QToolButton* playButton() const { return play_; }
    QToolButton* muteButton() const { return mute_; }
    QSlider* volumeSlider() const { return volume_; }
    QString positionText() const;
    QString durationText() const;

    // The part to keep, in microseconds; the start stays before the end.
    qint64 trimStart() const;
    qint64 trimEnd() const;
    // True when the handles keep less than the whole clip.
    bool isTrimmed() const;
    void setTrimStart(qint64 microseconds);
    void setTrimEnd(qint64 microseconds);
    // Back to the whole clip.
    void clearTrim();
    TrimHandle* trimStartHandle() const { return trimStart_; }
    TrimHandle* trimEndHandle() const { return trimEnd_; }
    QString keptText() const;

    // The player's reports, each stored and shown.
    void onPlaying(bool playing);
    void onPosition(qint64 position);
    void onDuration(qint64 duration);
    // A drag shows the time it is at; its end seeks there (both to whole milliseconds).
    void dragTo(double milliseconds);
    void endDrag(double milliseconds);

  signals:
    void trimChanged();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void redraw();
    void showMute(bool muted);
    void seekToSlider(int milliseconds);
    void trimMoved(TrimHandle* handle);
    void showKept();

    QPointer<MediaPlayer> player_;
    bool playing_ = false;
    qint64 position_ = 0;
    qint64 duration_ = 0;
    std::array<QMetaObject::Connection, 3> subscriptions_;
    bool redrawing_ = false;

    QToolButton* play_;
    QLabel* positionLabel_;
    SeekSlider* slider_;
    QLabel* durationLabel_;
    QToolButton* mute_;
    QSlider* volume_;
    TrimHandle* trimStart_;
    TrimHandle* trimEnd_;
    QLabel* keptLabel_;
    bool trimTouched_ = false;
};

}  // namespace tandrel
