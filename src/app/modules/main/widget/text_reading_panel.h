#pragma once

#include <QWidget>

class QPushButton;

namespace tandrel {

class TextCaptureController;

// A small window on top while text is read off the screen: says so, and Esc or its Cancel
// button stops the reading. Shows and hides itself with the controller's reading.
class TextReadingPanel : public QWidget {
    Q_OBJECT
  public:
    explicit TextReadingPanel(TextCaptureController& controller);

  private:
    void follow(bool reading);

    TextCaptureController& controller_;
    QPushButton* cancel_;
};

}  // namespace tandrel
