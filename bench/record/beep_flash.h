#pragma once

#include <QElapsedTimer>
#include <QProcess>
#include <QTimer>
#include <QWidget>

namespace tandrel::bench {

// The picture and the sound of a sync measurement: once a second the window turns white for
// 100 ms while a 1 kHz beep of the same length plays into a sound server output (through
// pacat with a small, steady buffer), silence and black otherwise.
class BeepFlash : public QWidget {
  public:
    BeepFlash(const QRect& geometry, const QString& output);
    ~BeepFlash() override;

    bool isPlaying() const { return player_.state() == QProcess::Running; }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    static constexpr int kRate = 48000;
    void feed();

    QProcess player_;
    QTimer timer_;
    QElapsedTimer clock_;
    qint64 samplesWritten_ = 0;
    bool white_ = false;
};

}  // namespace tandrel::bench
