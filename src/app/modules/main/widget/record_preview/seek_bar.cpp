#include "app/modules/main/widget/record_preview/seek_bar.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QSlider>
#include <QToolButton>
#include <algorithm>
#include <climits>

#include "app/core/values/app_colors.h"
#include "app/modules/main/widget/image_edit/edit_icon.h"
#include "app/modules/main/widget/record_preview/seek_slider.h"
#include "platform/player/media_player.h"

namespace tandrel {

namespace {

constexpr int kOuterGap = 48;
constexpr int kButtonGap = 24;
constexpr int kPlayIconSize = 36;
constexpr int kVolumeIconSize = 24;
constexpr qint64 kMicrosecondsPerMillisecond = 1000;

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
    layout->addSpacing(kButtonGap - layout->spacing());
    layout->addWidget(positionLabel_);
    layout->addWidget(slider_, 1);
    layout->addWidget(durationLabel_);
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
        if (!redrawing_ && !slider_->isDragging()) {
            seekToSlider(value);
        }
    });

    volume_->setValue(player_ ? player_->volume() : 100);
    mute_->setChecked(player_ && player_->isMuted());
    showMute(mute_->isChecked());
    if (player_) {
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
    for (const QMetaObject::Connection& subscription : subscriptions_) {
        disconnect(subscription);
    }
}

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
    if (play_->accessibleName() != action) {
        play_->setIcon(playIcon(playing_ ? QStringLiteral("pause") : QStringLiteral("play")));
        play_->setAccessibleName(action);
        play_->setToolTip(action);
    }
    const int range = int(std::clamp<qint64>(duration_ / kMicrosecondsPerMillisecond, 0, INT_MAX));
    redrawing_ = true;
    slider_->setRange(0, range);
    slider_->setValue(int(std::clamp<qint64>(position_ / kMicrosecondsPerMillisecond, 0, range)));
    redrawing_ = false;
    positionLabel_->setText(timeText(position_));
    positionLabel_->setAccessibleName(QStringLiteral("Position %1").arg(positionLabel_->text()));
    durationLabel_->setText(timeText(duration_));
    durationLabel_->setAccessibleName(QStringLiteral("Duration %1").arg(durationLabel_->text()));
}

}  // namespace tandrel
