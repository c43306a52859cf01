#pragma once

#include <QWidget>

class QCheckBox;
class QLabel;

namespace tandrel {

class StorageBox;

// What a recording shows of the member's hands: "Show clicks", "Show keys" and, with keys,
// "Show typing" (off until chosen, with its warning). Each choice is kept in the box as it is
// made.
class RecordInputOptions : public QWidget {
    Q_OBJECT
  public:
    explicit RecordInputOptions(StorageBox& box, QWidget* parent = nullptr);

    // Where other programs' input cannot be read: every choice off and disabled, the reason in
    // their tooltip and accessible description.
    void setUnavailable(const QString& reason);

    QCheckBox* clicksBox() const { return clicks_; }
    QCheckBox* keysBox() const { return keys_; }
    QCheckBox* typingBox() const { return typing_; }
    QLabel* typingWarning() const { return warning_; }

  private:
    void save();
    void redraw();

    StorageBox& box_;
    QCheckBox* clicks_ = nullptr;
    QCheckBox* keys_ = nullptr;
    QCheckBox* typing_ = nullptr;
    QLabel* warning_ = nullptr;
    bool available_ = true;
};

}  // namespace tandrel
