#include "beep_flash.h"

#include <QPainter>

#include <cmath>
#include <vector>

namespace tandrel::bench {

namespace {

constexpr qint64 kPeriodMs = 1000;
constexpr qint64 kBeepMs = 100;
// Written ahead of the clock: pacat's buffer stays this full, so a beep's delay is steady.
constexpr qint64 kAheadMs = 20;

}  // namespace

BeepFlash::BeepFlash(const QRect& geometry, const QString& output)
    : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint) {
    setGeometry(geometry);
    setAttribute(Qt::WA_OpaquePaintEvent);
    player_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    player_.start("pacat", {"--playback", "--raw", "--format=s16le", "--rate=48000",
                            "--channels=1", "--latency-msec=10", "-d", output});
    player_.waitForStarted();
    clock_.start();
    timer_.setInterval(5);
    timer_.setTimerType(Qt::PreciseTimer);
    connect(&timer_, &QTimer::timeout, this, &BeepFlash::feed);
    timer_.start();
}

BeepFlash::~BeepFlash() {
    player_.kill();
    player_.waitForFinished();
}

void BeepFlash::feed() {
    const qint64 due = (clock_.elapsed() + kAheadMs) * kRate / 1000;
    std::vector<qint16> samples;
    for (; samplesWritten_ < due; ++samplesWritten_) {
        const qint64 inPeriod = samplesWritten_ % (kPeriodMs * kRate / 1000);
        const bool beep = inPeriod < kBeepMs * kRate / 1000;
        samples.push_back(beep ? qint16(12000 * std::sin(2 * M_PI * 1000.0 * double(samplesWritten_) / kRate))
                               : qint16(0));
    }
    player_.write(reinterpret_cast<const char*>(samples.data()), qint64(samples.size() * 2));
    // The picture follows what is being heard now, the buffer's worth behind the writing.
    const qint64 heard = clock_.elapsed() % kPeriodMs;
    const bool white = heard < kBeepMs;
    if (white != white_) {
        white_ = white;
        repaint();
    }
}

void BeepFlash::paintEvent(QPaintEvent*) {
    QPainter(this).fillRect(rect(), white_ ? Qt::white : Qt::black);
}

}  // namespace tandrel::bench
