#pragma once

#include <QObject>
#include <QString>

#include "platform/player/mpv_core.h"
#include "platform/player/player_state.h"

namespace tandrel {

// Plays one local media file with libmpv. mpv's events arrive on mpv's threads and cross to the
// thread of this object only by queued calls, so every signal is emitted there. Times are
// microseconds. Video frames reach the screen through a VideoOutput bound to the player; the
// output must go before the player (its render context belongs to this core).
class MediaPlayer : public QObject {
    Q_OBJECT
  public:
    enum class SeekMode { Exact, Keyframe };

    explicit MediaPlayer(QObject* parent = nullptr);
    ~MediaPlayer() override;

    // Plays the file at once (a playlist of one item, at index 0). Only the local file of that
    // name is opened, whatever its text looks like.
    void open(const QString& path);
    void play();
    void pause();
    void playOrPause();
    // A target past the end lands on the last frame.
    void seek(qint64 position, SeekMode mode = SeekMode::Exact);
    // The sound: a volume of 0 to 100 (percent of the file's own level) and a mute that keeps
    // the volume for later.
    void setVolume(int percent);
    void setMuted(bool muted);
    int volume() const { return volume_; }
    bool isMuted() const { return muted_; }

    const PlayerState& state() const { return state_; }
    bool isPlaying() const { return state_.playing; }
    qint64 position() const { return state_.position; }
    qint64 duration() const { return state_.duration; }
    QSize videoSize() const { return state_.videoSize; }
    // True once a file has opened with a moving picture (not sound only, not a still image).
    bool hasVideo() const { return hasVideo_; }
    // Frames dropped by the decoder and by the output so far.
    qint64 droppedFrames() const;
    // The last failure, in plain words; empty while all is well.
    const QString& errorString() const { return error_; }

    MpvCore& core() { return core_; }

  signals:
    void playingChanged(bool playing);
    void positionChanged(qint64 position);
    void durationChanged(qint64 duration);
    void videoSizeChanged(QSize size);
    // The file has opened; hasVideo() is known.
    void loaded();
    void endOfFile();
    void errorOccurred(const QString& message);
    // The player is going: outputs bound to it let go of its core now.
    void closing();

  private:
    void drainEvents();
    void applyProperty(const mpv_event_property& property);
    void fileLoaded();
    void fileEnded(const mpv_event_end_file& end);
    void fail(const QString& message);

    MpvCore core_;
    PlayerState state_;
    bool hasVideo_ = false;
    bool paused_ = true;
    bool idle_ = true;
    int volume_ = 100;
    bool muted_ = false;
    QString error_;
};

}  // namespace tandrel
