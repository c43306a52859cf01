#pragma once

#include <QList>
#include <QWidget>

class QComboBox;

namespace tandrel {

class LevelMeter;

// The sound of a recording: no sound, the microphone, the desktop's sound or both; for the
// microphone a list of the sound server's microphones (the default first) and a live meter,
// so the member sees it works before starting.
class RecordSoundPicker : public QWidget {
    Q_OBJECT
  public:
    struct Microphone {
        QString name;         // the server's name
        QString description;  // what is shown
    };

    explicit RecordSoundPicker(QWidget* parent = nullptr);

    // Shows the choice (a recorder channel name) without announcing it; the microphone row
    // only when the microphone is in it.
    void showSource(const QString& source, bool withMicrophone);
    // Lists the microphones and marks `selected` (the first when empty or not listed).
    void showMicrophones(const QList<Microphone>& microphones, const QString& selected);
    // 0 to 1.
    void showLevel(float level);

    QComboBox* sourceBox() const { return source_; }
    QComboBox* microphoneBox() const { return microphone_; }
    LevelMeter* meter() const { return meter_; }

  signals:
    void sourceChosen(const QString& source);
    void microphoneChosen(const QString& name);

  private:
    QComboBox* source_ = nullptr;
    QWidget* microphoneRow_ = nullptr;
    QComboBox* microphone_ = nullptr;
    LevelMeter* meter_ = nullptr;
};

}  // namespace tandrel
