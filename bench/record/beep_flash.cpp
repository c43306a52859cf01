#include "beep_flash.h"

#include <QPainter>

#include <pulse/error.h>
#include <pulse/simple.h>

#include <cmath>
#include <cstdio>
#include <vector>

namespace tandrel::bench {

namespace {

constexpr qint64 kPeriodSamples = 48000;
constexpr qint64 kBeepSamples = 4800;
constexpr qint64 kChunkSamples = 240;

qint64 nowUs() {
    return std::chrono::duration_cast<std::chrono::microseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

}  // namespace

BeepFlash::BeepFlash(const QRect& geometry, const QString& output)
    : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint) {
    setGeometry(geometry);
    setAttribute(Qt::WA_OpaquePaintEvent);
    const pa_sample_spec spec{PA_SAMPLE_S16LE, kRate, 1};
    // A 40 ms buffer rides out a busy machine without underruns and keeps the beeps crisp.
    pa_buffer_attr attr{};
    attr.maxlength = uint32_t(-1);
    attr.tlength = uint32_t(kRate / 25 * 2);
    attr.prebuf = uint32_t(-1);
    attr.minreq = uint32_t(kChunkSamples * 2);
    attr.fragsize = uint32_t(-1);
    int error = 0;
    const QByteArray device = output.toLocal8Bit();
    stream_ = pa_simple_new(nullptr, "record_bench", PA_STREAM_PLAYBACK, device.constData(), "beeps",
                            &spec, nullptr, &attr, &error);
    if (!stream_) {
        std::fprintf(stderr, "cannot play into %s: %s\n", device.constData(), pa_strerror(error));
        return;
    }
    heardAtUs_ = nowUs();
    writer_ = std::thread([this] { writeLoop(); });
    timer_.setInterval(2);
    timer_.setTimerType(Qt::PreciseTimer);
    connect(&timer_, &QTimer::timeout, this, &BeepFlash::follow);
    timer_.start();
}

BeepFlash::~BeepFlash() {
    stop_ = true;
    if (writer_.joinable()) {
        writer_.join();
    }
    if (stream_) {
        pa_simple_free(stream_);
    }
}

void BeepFlash::writeLoop() {
    std::vector<qint16> chunk(kChunkSamples);
    qint64 written = 0;
    while (!stop_) {
        for (qint64 i = 0; i < kChunkSamples; ++i, ++written) {
            const bool beep = written % kPeriodSamples < kBeepSamples;
            chunk[size_t(i)] =
                beep ? qint16(12000 * std::sin(2 * M_PI * 1000.0 * double(written) / kRate)) : qint16(0);
        }
        int error = 0;
        if (pa_simple_write(stream_, chunk.data(), chunk.size() * sizeof(qint16), &error) < 0) {
            std::fprintf(stderr, "playing the beeps failed: %s\n", pa_strerror(error));
            return;
        }
        const pa_usec_t latency = pa_simple_get_latency(stream_, &error);
        if (latency == pa_usec_t(-1)) {
            continue;
        }
        const std::lock_guard lock(heardLock_);
        heardAtUs_ = nowUs();
        heardSample_ = written - qint64(latency) * kRate / 1000000;
    }
}

void BeepFlash::follow() {
    qint64 heard = 0;
    {
        const std::lock_guard lock(heardLock_);
        heard = heardSample_ + (nowUs() - heardAtUs_) * kRate / 1000000;
    }
    const qint64 phase = heard >= 0 ? heard % kPeriodSamples : kPeriodSamples;
    const int level = phase < kBeepSamples ? int(255 - phase * 200 / kBeepSamples) : 0;
    if (level != level_) {
        level_ = level;
        repaint();
    }
}

void BeepFlash::paintEvent(QPaintEvent*) {
    QPainter(this).fillRect(rect(), QColor(level_, level_, level_));
}

}  // namespace tandrel::bench
