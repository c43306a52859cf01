#pragma once

#include <QWidget>

class QComboBox;
class QLineEdit;

namespace tandrel {

// Settings for text from the screen: the language to read (installed data only; a note names
// the package when none is there), the member's own words to look for, and the style of the
// redactions "Redact selected" lays.
class TextRecognitionSettings : public QWidget {
    Q_OBJECT
  public:
    explicit TextRecognitionSettings(QWidget* parent = nullptr);

    QComboBox* languageBox() const { return language_; }
    QLineEdit* wordsEdit() const { return words_; }
    QComboBox* styleBox() const { return style_; }

  private:
    QComboBox* language_;
    QLineEdit* words_;
    QComboBox* style_;
};

}  // namespace tandrel
