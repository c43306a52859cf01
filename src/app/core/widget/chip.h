#pragma once

#include <QFrame>
#include <functional>

class QToolButton;

namespace tandrel {

class ElidedLabel;

// A rounded grey tag: an optional leading picture, a text and a close mark.
class Chip : public QFrame {
    Q_OBJECT
  public:
    // `leading` may be null; the close mark runs `onClose`.
    Chip(QWidget* leading, const QString& text, std::function<void()> onClose,
         QWidget* parent = nullptr);

    QString text() const;
    QToolButton* closeButton() const { return close_; }

  private:
    ElidedLabel* label_;
    QToolButton* close_;
};

}  // namespace tandrel
