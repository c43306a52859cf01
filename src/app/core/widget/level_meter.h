#pragma once

#include <QProgressBar>

namespace tandrel {

// A slim sound level bar on a decibel scale (60 dB below full scale to full scale), where
// speech shows as well as a loud tone.
class LevelMeter : public QProgressBar {
    Q_OBJECT
  public:
    explicit LevelMeter(const QString& accessibleName, QWidget* parent = nullptr);

    // A sample level, 0 to 1.
    void showLevel(float level);
};

}  // namespace tandrel
