#pragma once

#include <QObject>
#include <QString>
#include <QTimer>

#include <memory>

namespace tandrel {

class SoundCapture;

// The live level of one microphone before a recording, so the member sees it works. Opening
// the microphone runs on Qt's thread pool; the level is read on the caller's thread.
class SoundLevelMeter : public QObject {
    Q_OBJECT

  public:
    explicit SoundLevelMeter(QObject* parent = nullptr);
    ~SoundLevelMeter() override;

    // Listens to the source of that server name (empty: the default one), after whatever was
    // listened to before.
    void listen(const QString& source);
    // Lets go of the microphone.
    void stop();

  signals:
    // About twenty times a second: the highest level since the last time, 0 to 1.
    void levelChanged(float level);
    // The microphone could not be opened, or went away; `message` is for logs.
    void unavailable(const QString& message);

  private:
    void poll();

    std::shared_ptr<SoundCapture> capture_;
    QTimer poll_;
    int generation_ = 0;
};

}  // namespace tandrel
