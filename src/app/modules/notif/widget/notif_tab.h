#pragma once

#include <QAbstractButton>
#include <QPixmap>

namespace tandrel {

class NotifBadge;

// One tab of the notification screen: an icon (an image, or a text such as "@") with the unread
// badge, and the selection indicator under it when it is the shown tab.
class NotifTab : public QAbstractButton {
    Q_OBJECT
  public:
    // `image` empty: `symbol` is drawn as the icon.
    NotifTab(const QString& name, const QString& image, const QString& symbol,
             QWidget* parent = nullptr);

    void setCount(int count);
    // Coloured in the primary colour, or grey.
    void setHighlighted(bool highlighted);
    bool isHighlighted() const { return highlighted_; }
    NotifBadge* badge() const { return badge_; }

    QSize sizeHint() const override;

  protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;

  private:
    QRect iconRect() const;
    void placeBadge();

    QString name_;
    QString image_;
    QString symbol_;
    QPixmap highlightedIcon_;
    QPixmap greyIcon_;
    bool highlighted_ = false;
    NotifBadge* badge_;
};

}  // namespace tandrel
