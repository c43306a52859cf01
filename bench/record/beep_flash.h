#pragma once

#include <QTimer>
#include <QWidget>

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>

struct pa_simple;

namespace tandrel::bench {

// The picture and the sound of a sync measurement: once a second a 1 kHz beep of 100 ms plays
// into a sound server output while the window is lit, silence and black otherwise. The window
// dims from white by two levels a millisecond through the beep, so a frame tells to the
// millisecond how long the beep had been playing when it was grabbed. The
// writer blocks on the output, so the output's own consumption paces the beeps, and the
// picture follows the sample the output is playing now (what it has taken minus its latency):
// both come from the output's clock, and neither a late wake-up nor an underrun can move one
// against the other.
class BeepFlash : public QWidget {
  public:
    BeepFlash(const QRect& geometry, const QString& output);
    ~BeepFlash() override;

    bool isPlaying() const { return stream_ != nullptr; }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    static constexpr int kRate = 48000;
    void writeLoop();
    void follow();

    pa_simple* stream_ = nullptr;
    std::thread writer_;
    std::atomic<bool> stop_{false};
    // The sample being played at the moment stamped, as the writer last learnt it.
    std::mutex heardLock_;
    qint64 heardSample_ = 0;
    qint64 heardAtUs_ = 0;
    QTimer timer_;
    int level_ = 0;
};

}  // namespace tandrel::bench
