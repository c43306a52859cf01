#pragma once

#include <QWidget>

namespace tandrel {

// The unread count on a notification tab: hidden at 0, "99+" from 99 on.
class NotifBadge : public QWidget {
    Q_OBJECT
  public:
    explicit NotifBadge(QWidget* parent = nullptr);

    // The badge's text for a count; empty when the badge is hidden.
    static QString label(int count);

    void setCount(int count);
    QString text() const { return text_; }
    QSize sizeHint() const override;

  protected:
    void paintEvent(QPaintEvent*) override;

  private:
    QString text_;
};

}  // namespace tandrel
