#pragma once

#include <QWidget>
#include <functional>

class QPushButton;

namespace tandrel {

// The dotted drop zone of the Upload File tab with its "Select File" button.
class CustomDropFile : public QWidget {
    Q_OBJECT
  public:
    explicit CustomDropFile(std::function<void()> onSelect, QWidget* parent = nullptr);

    QPushButton* selectButton() const { return selectButton_; }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    QPushButton* selectButton_;
};

}  // namespace tandrel
