#pragma once

#include <QProcess>
#include <QString>
#include <QTemporaryDir>

#include <memory>
#include <optional>
#include <vector>

namespace tandrel::test {

// A private PulseAudio server without a sound card: an output "speakers" (a null sink, whose
// monitor is the desktop's sound) and a microphone "mic" playing a 440 Hz sine. This process talks
// to it through PULSE_SERVER while the object lives.
class SoundServer {
  public:
    static constexpr int kMicrophoneHz = 440;

    SoundServer();
    ~SoundServer();

    bool isRunning() const { return ready_; }
    // Runs pactl against the server; answers its output, or nothing when it failed.
    std::optional<QString> pactl(const QStringList& arguments) const;
    // Plays a sine of `hertz` on the speakers; answers the module's index.
    std::optional<QString> playOnSpeakers(int hertz) const;
    // Plugs in a microphone "headset" playing a sine of `hertz`; answers its modules, the
    // one that unplugs it first.
    std::optional<QStringList> plugHeadset(int hertz);
    // Interleaved stereo float samples read straight from a source with parec.
    std::vector<float> read(const QString& source, int milliseconds) const;

  private:
    QProcessEnvironment environment() const;
    // Keeps a reader on the source. Outputs without a card run in blocks of seconds while
    // nobody reads them at a low latency, and take that long to change; a sound card is
    // always quick.
    void keepQuick(const QString& source);

    QTemporaryDir dir_;
    QProcess server_;
    std::vector<std::unique_ptr<QProcess>> readers_;
    QByteArray previousServer_;
    bool ready_ = false;
};

}  // namespace tandrel::test
