/*
 * Ties a row of controls to a player that may be null or go away first. Player reports and slider
 * drags store their value and call redraw(), which rewrites the play button, labels, slider and
 * trim handles from the fields. Play, seek, mute and volume go the other way, straight to the
 * player. Times are microseconds in the fields and milliseconds on the sliders. redrawing_ marks
 * value changes made by the code itself, so they are not taken for a seek or a trim by the user.
 */
#include "app/modules/main/widget/record_preview/seek_bar.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QSlider>
#include <QToolButton>
#include <algorithm>
#include <climits>

#include "app/core/values/app_colors.h"
#include "app/modules/main/widget/image_edit/edit_icon.h"
#include "app/modules/main/widget/record_preview/seek_slider.h"
#include "app/modules/main/widget/record_preview/trim_handle.h"
#include "platform/player/media_player.h"

namespace tandrel {

namespace {

constexpr int kOuterGap = 48;
constexpr int kButtonGap = 24;
constexpr int kPlayIconSize = 36;
constexpr int kVolumeIconSize = 24;
constexpr qint64 kMicrosecondsPerMillisecond = 1000;
// The shortest part the handles keep.
constexpr int kShortestKept = 100;  // milliseconds

// Holds a pixmap for normal and for double pixel density, so the icon stays sharp on both.
QIcon playIcon(const QString& name, int size = kPlayIconSize) {
    QIcon icon;
    for (qreal ratio : {1.0, 2.0}) {
        icon.addPixmap(EditIcon::pixmap(name, AppColors::primary, size, ratio));
    }
    return icon;
}

}  // namespace

SeekBar::SeekBar(MediaPlayer* player, QWidget* parent) : QWidget(parent), player_(player) {
    setObjectName(QStringLiteral("seekBar"));
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral(
        "#seekBar { background: white; }"
        "QLabel { color: #1F2937; font-size: 14px; }"
        "QToolButton { border: none; border-radius: 8px; background: transparent; }"
        "QToolButton:hover, QToolButton:focus { background: rgba(45, 114, 203, 30); }"));
    setFixedHeight(64);

    play_ = new QToolButton;
    play_->setObjectName(QStringLiteral("playPause"));
    play_->setIconSize(QSize(kPlayIconSize, kPlayIconSize));
    play_->setFocusPolicy(Qt::StrongFocus);
    positionLabel_ = new QLabel;
    positionLabel_->setObjectName(QStringLiteral("positionText"));
    slider_ = new SeekSlider;
    durationLabel_ = new QLabel;
    durationLabel_->setObjectName(QStringLiteral("durationText"));
    // The handles are children of the slider and not in the layout, so nothing moves them when the
    // slider changes size; eventFilter() does that.
    trimStart_ = new TrimHandle(TrimHandle::Side::Start, slider_);
    trimEnd_ = new TrimHandle(TrimHandle::Side::End, slider_);
    keptLabel_ = new QLabel;
    keptLabel_->setObjectName(QStringLiteral("keptText"));
    slider_->installEventFilter(this);

    mute_ = new QToolButton;
    mute_->setObjectName(QStringLiteral("mute"));
    mute_->setCheckable(true);
    mute_->setIconSize(QSize(kVolumeIconSize, kVolumeIconSize));
    mute_->setFocusPolicy(Qt::StrongFocus);
    volume_ = new QSlider(Qt::Horizontal);
    volume_->setObjectName(QStringLiteral("volume"));
    volume_->setAccessibleName(QStringLiteral("Volume"));
    volume_->setRange(0, 100);
    volume_->setPageStep(10);
    volume_->setFixedWidth(80);
    volume_->setFocusPolicy(Qt::StrongFocus);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(kOuterGap, 0, kOuterGap, 0);
    layout->setSpacing(12);
    layout->addWidget(play_);
    // The layout adds its own 12 px between the two widgets, so 12 more make up the 24.
    layout->addSpacing(kButtonGap - layout->spacing());
    layout->addWidget(positionLabel_);
    layout->addWidget(slider_, 1);
    layout->addWidget(durationLabel_);
    layout->addWidget(keptLabel_);
    layout->addWidget(mute_);
    layout->addWidget(volume_);

    connect(play_, &QToolButton::clicked, this, [this] {
        if (player_) {
            player_->playOrPause();
        }
    });
    // Acting on the state, not the click: keys and assistive tools toggle it too.
    connect(mute_, &QToolButton::toggled, this, [this](bool muted) {
        showMute(muted);
        if (player_) {
            player_->setMuted(muted);
        }
    });
    connect(volume_, &QSlider::valueChanged, this, [this](int percent) {
        if (player_) {
            player_->setVolume(percent);
        }
    });
    connect(slider_, &SeekSlider::dragMoved, this, &SeekBar::dragTo);
    connect(slider_, &SeekSlider::dragEnded, this, &SeekBar::endDrag);
    // Keys and assistive tools set the value directly.
    connect(slider_, &QSlider::valueChanged, this, [this](int value) {
        // A drag seeks once, in endDrag(), and redraw() only mirrors the player; seeking on either
        // would send the player needless or circular requests.
        if (!redrawing_ && !slider_->isDragging()) {
            seekToSlider(value);
        }
    });

    for (TrimHandle* handle : {trimStart_, trimEnd_}) {
        connect(handle, &QAbstractSlider::valueChanged, this, [this, handle] { trimMoved(handle); });
    }

    volume_->setValue(player_ ? player_->volume() : 100);
    mute_->setChecked(player_ && player_->isMuted());
    // setChecked(false) on an unchecked button emits nothing, so the icon is drawn here for the
    // unmuted start.
    showMute(mute_->isChecked());
    if (player_) {
        // Taken over at once, so a bar made in the middle of playback is right before the first
        // report.
        const PlayerState& state = player_->state();
        playing_ = state.playing;
        position_ = state.position;
        duration_ = state.duration;
        subscriptions_ = {
            connect(player_, &MediaPlayer::playingChanged, this, &SeekBar::onPlaying),
            connect(player_, &MediaPlayer::positionChanged, this, &SeekBar::onPosition),
            connect(player_, &MediaPlayer::durationChanged, this, &SeekBar::onDuration),
        };
    }
    redraw();
}

SeekBar::~SeekBar() {
    // Qt would drop these connections only in the QObject destructor, after this class's own
    // members are gone. Cutting them here keeps a late report from reaching a half-destroyed bar.
    for (const QMetaObject::Connection& subscription : subscriptions_) {
        disconnect(subscription);
    }
}

// Negative times show as 00:00. An hour, two minutes and five seconds is 3725 seconds: 62 minutes
// wrap to 2, giving 02:05.
QString SeekBar::timeText(qint64 microseconds) {
    const qint64 seconds = std::max<qint64>(microseconds, 0) / 1000000;
    return QStringLiteral("%1:%2")
        .arg(seconds / 60 % 60, 2, 10, QLatin1Char('0'))
        .arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

QString SeekBar::positionText() const {
    return positionLabel_->text();
}

QString SeekBar::durationText() const {
    return durationLabel_->text();
}

qint64 SeekBar::trimStart() const {
    return qint64(trimStart_->value()) * kMicrosecondsPerMillisecond;
}

// At its maximum the handle stands for the exact duration, not its rounded value. A clip of
// 10,000,400 microseconds has a maximum of 10,000 ms; converting that back would lose 400 and make
// isTrimmed() true for an untouched clip.
qint64 SeekBar::trimEnd() const {
    // Untouched, the end follows the clip's (a recording's duration is known late).
    if (!trimTouched_ || trimEnd_->value() >= trimEnd_->maximum()) {
        return duration_;
    }
    return qint64(trimEnd_->value()) * kMicrosecondsPerMillisecond;
}

bool SeekBar::isTrimmed() const {
    return trimStart() > 0 || trimEnd() < duration_;
}

// The change passes through trimMoved(), which holds it against the end handle as it is now. To
// move both beyond the old end, set the end first; to move both before the old start, set the
// start first.
void SeekBar::setTrimStart(qint64 microseconds) {
    trimStart_->setValue(int(std::clamp<qint64>(microseconds / kMicrosecondsPerMillisecond, 0,
                                                trimStart_->maximum())));
}

void SeekBar::setTrimEnd(qint64 microseconds) {
    trimEnd_->setValue(int(std::clamp<qint64>(microseconds / kMicrosecondsPerMillisecond, 0,
                                              trimEnd_->maximum())));
}

void SeekBar::clearTrim() {
    trimTouched_ = false;
    // Keeps trimMoved() out of both changes, which would set trimTouched_ again and announce a
    // half-reset trim.
    redrawing_ = true;
    trimStart_->setValue(0);
    trimEnd_->setValue(trimEnd_->maximum());
    redrawing_ = false;
    showKept();
    emit trimChanged();
}

QString SeekBar::keptText() const {
    return keptLabel_->text();
}

void SeekBar::trimMoved(TrimHandle* handle) {
    if (redrawing_) {
        return;
    }
    trimTouched_ = true;
    // A handle pushed past the other stops just before it.
    redrawing_ = true;
    if (handle == trimStart_ && trimStart_->value() > trimEnd_->value() - kShortestKept) {
        // With the end at 5000, a start pushed to 4950 goes back to 4900. In a clip shorter than
        // 100 ms the limits win, so the handles return to 0 and the clip's end.
        trimStart_->setValue(std::max(0, trimEnd_->value() - kShortestKept));
    } else if (handle == trimEnd_ && trimEnd_->value() < trimStart_->value() + kShortestKept) {
        trimEnd_->setValue(std::min(trimEnd_->maximum(), trimStart_->value() + kShortestKept));
    }
    redrawing_ = false;
    showKept();
    emit trimChanged();
}

void SeekBar::showKept() {
    const qint64 kept = std::max<qint64>(trimEnd() - trimStart(), 0);
    // Tenths of a second: 12,340,000 microseconds give 123, whose last digit makes the text Kept
    // 00:12.3.
    const qint64 tenths = kept / 100000;
    keptLabel_->setText(QStringLiteral("Kept %1.%2").arg(timeText(kept)).arg(tenths % 10));
    // mid(5) cuts off the leading word and its space, leaving only the time.
    keptLabel_->setAccessibleName(QStringLiteral("Kept length %1").arg(keptLabel_->text().mid(5)));
    keptLabel_->setVisible(isTrimmed());
}

bool SeekBar::eventFilter(QObject* watched, QEvent* event) {
    if (watched == slider_ && (event->type() == QEvent::Resize || event->type() == QEvent::Show)) {
        trimStart_->place();
        trimEnd_->place();
    }
    // Passed on to the base class, so the slider still gets its own resize and show events.
    return QWidget::eventFilter(watched, event);
}

void SeekBar::onPlaying(bool playing) {
    playing_ = playing;
    redraw();
}

void SeekBar::onPosition(qint64 position) {
    position_ = position;
    redraw();
}

void SeekBar::onDuration(qint64 duration) {
    duration_ = duration;
    redraw();
}

void SeekBar::dragTo(double milliseconds) {
    // The fraction is cut before scaling, so the time shown is the one endDrag() seeks to: 1500.7
    // becomes 1,500,000 microseconds in both.
    position_ = qint64(milliseconds) * kMicrosecondsPerMillisecond;
    redraw();
}

void SeekBar::endDrag(double milliseconds) {
    dragTo(milliseconds);
    seekToSlider(int(milliseconds));
}

void SeekBar::seekToSlider(int milliseconds) {
    if (player_) {
        player_->seek(qint64(milliseconds) * kMicrosecondsPerMillisecond);
    }
}

void SeekBar::showMute(bool muted) {
    mute_->setIcon(playIcon(muted ? QStringLiteral("volume_off") : QStringLiteral("volume"),
                            kVolumeIconSize));
    // The name stays the action; the checked state says whether it is on.
    mute_->setAccessibleName(QStringLiteral("Mute"));
    mute_->setToolTip(muted ? QStringLiteral("Unmute") : QStringLiteral("Mute"));
}

void SeekBar::redraw() {
    const QString action = playing_ ? QStringLiteral("Pause") : QStringLiteral("Play");
    // The accessible name doubles as a record of the icon last drawn, which spares rebuilding it
    // on every position report.
    if (play_->accessibleName() != action) {
        play_->setIcon(playIcon(playing_ ? QStringLiteral("pause") : QStringLiteral("play")));
        play_->setAccessibleName(action);
        play_->setToolTip(action);
    }
    const int range = int(std::clamp<qint64>(duration_ / kMicrosecondsPerMillisecond, 0, INT_MAX));
    // The range and value calls below emit valueChanged, which would otherwise seek the player and
    // mark the trim as touched.
    redrawing_ = true;
    slider_->setRange(0, range);
    slider_->setValue(int(std::clamp<qint64>(position_ / kMicrosecondsPerMillisecond, 0, range)));
    // Read before the ranges change. If the duration grows from 5000 to 8000 ms, an end at 5000 is
    // no longer at the maximum afterwards and would look like a trim; read here, it moves along to
    // 8000.
    const bool wholeEnd = !trimTouched_ || trimEnd_->value() >= trimEnd_->maximum();
    trimStart_->setRange(0, range);
    trimEnd_->setRange(0, range);
    if (wholeEnd) {
        trimEnd_->setValue(range);
    }
    redrawing_ = false;
    showKept();
    positionLabel_->setText(timeText(position_));
    positionLabel_->setAccessibleName(QStringLiteral("Position %1").arg(positionLabel_->text()));
    durationLabel_->setText(timeText(duration_));
    durationLabel_->setAccessibleName(QStringLiteral("Duration %1").arg(durationLabel_->text()));
}

}  // namespace tandrel
