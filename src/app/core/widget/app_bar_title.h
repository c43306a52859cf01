#pragma once

#include <QLabel>

namespace tandrel {

// A centred white title, size 18, weight 500.
class AppBarTitle : public QLabel {
    Q_OBJECT
public:
    explicit AppBarTitle(const QString& text, QWidget* parent = nullptr);
};

}  // namespace tandrel
