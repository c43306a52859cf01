#pragma once

#include <QColor>
#include <QPushButton>

namespace tandrel {

// An outlined button: background colour, 1 px primary border, radius 4, an optional white
// icon (14 wide) with an 8 px gap before the label.
class CustomButton : public QPushButton {
    Q_OBJECT
public:
    CustomButton(const QString& label, int width, int height, QColor background,
                 const QString& iconPath = {}, QColor labelColor = Qt::white, QWidget* parent = nullptr);
};

}  // namespace tandrel
