#include "screenrecorder/sound_level_meter.h"

#include <QFutureWatcher>
#include <QtConcurrent/QtConcurrentRun>

#include "recorder_error.h"
#include "sound_capture.h"

namespace tandrel {

namespace {

struct OpenedCapture {
    std::shared_ptr<SoundCapture> capture;
    QString error;
};

OpenedCapture openCapture(const QByteArray& source) {
    try {
        return OpenedCapture{std::make_shared<SoundCapture>(source), {}};
    } catch (const std::exception& error) {
        return OpenedCapture{nullptr, QString::fromUtf8(error.what())};
    }
}

}  // namespace

SoundLevelMeter::SoundLevelMeter(QObject* parent) : QObject(parent) {
    poll_.setInterval(50);
    connect(&poll_, &QTimer::timeout, this, &SoundLevelMeter::poll);
}

SoundLevelMeter::~SoundLevelMeter() = default;

void SoundLevelMeter::listen(const QString& source) {
    stop();
    const int generation = generation_;
    // A watcher owned by the meter rather than QFuture::then(this, ...): a meter destroyed
    // while the source still opens must simply never hear of it, and then()'s continuation
    // asserts on a context that has gone.
    auto* watcher = new QFutureWatcher<OpenedCapture>(this);
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher, generation] {
        watcher->deleteLater();
        const OpenedCapture opened = watcher->result();
        // A later listen() or stop() has taken over; this one's capture just goes.
        if (generation != generation_) {
            return;
        }
        if (!opened.capture) {
            emit unavailable(opened.error);
            return;
        }
        capture_ = opened.capture;
        poll_.start();
    });
    watcher->setFuture(QtConcurrent::run(&openCapture, source.toUtf8()));
}

void SoundLevelMeter::stop() {
    ++generation_;
    poll_.stop();
    capture_.reset();
}

void SoundLevelMeter::poll() {
    if (!capture_) {
        return;
    }
    capture_->take();  // only the level is wanted
    emit levelChanged(capture_->takePeak());
    if (capture_->lost()) {
        stop();
        emit unavailable(QStringLiteral("the microphone went away"));
    }
}

}  // namespace tandrel
