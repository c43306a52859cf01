#pragma once

#include <QColor>
#include <QFrame>

namespace tandrel {

// The child on a raised card: background 0xFFFAFBFD, padding 16, radius 8, a soft shadow.
class ElevatedContainer : public QFrame {
    Q_OBJECT
public:
    explicit ElevatedContainer(QWidget* child, QColor background = QColor::fromRgba(0xFFFAFBFD),
                               int padding = 16, int radius = 8, QWidget* parent = nullptr);
};

}  // namespace tandrel
