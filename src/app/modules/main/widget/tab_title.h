#pragma once

#include <QWidget>

namespace tandrel {

// The title row of a file tab: an icon and a text.
class TabTitle : public QWidget {
    Q_OBJECT
  public:
    TabTitle(const QString& iconPath, const QString& text, QWidget* parent = nullptr);
};

}  // namespace tandrel
