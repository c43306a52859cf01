#pragma once

#include <QColor>
#include <QIcon>
#include <QString>

namespace tandrel {

// The editor's outline icons (":/images/edit/<name>.svg"), tinted: white when usable, grey when
// not.
class EditIcon {
  public:
    static const QColor kEnabled;
    static const QColor kDisabled;

    static QIcon make(const QString& name);
    static QPixmap pixmap(const QString& name, const QColor& color, int size, qreal ratio);
};

}  // namespace tandrel
