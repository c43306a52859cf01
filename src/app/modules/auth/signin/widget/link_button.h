#pragma once

#include <QColor>
#include <QPushButton>

namespace tandrel {

// Tappable text in the primary colour (or another), with a hand cursor and no frame.
class LinkButton : public QPushButton {
    Q_OBJECT
  public:
    explicit LinkButton(const QString& text, QWidget* parent = nullptr,
                        QColor color = QColor::fromRgba(0xFF2D72CB), bool bold = true);
};

}  // namespace tandrel
