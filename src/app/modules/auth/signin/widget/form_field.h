#pragma once

#include <QLineEdit>
#include <QWidget>

class QAction;
class QLabel;

namespace tandrel {

// A white text field with its validation text below. A secret field has an eye button at its
// end that asks for the characters to be shown or hidden.
class FormField : public QWidget {
    Q_OBJECT
  public:
    FormField(const QString& purpose, const QString& hint, bool secret, QWidget* parent = nullptr);

    QLineEdit* edit() const { return edit_; }
    QString text() const { return edit_->text(); }
    void setError(const QString& error);
    QString error() const;
    // Shows the characters of a secret field (the eye shows crossed out meanwhile).
    void setRevealed(bool revealed);

  signals:
    void textChanged(const QString& text);
    void toggleRequested();

  private:
    void applyStyle(bool hasError);

    QLineEdit* edit_;
    QLabel* error_;
    QAction* eye_ = nullptr;
};

}  // namespace tandrel
