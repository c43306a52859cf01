#pragma once

#include <QComboBox>
#include <vector>

namespace tandrel {

// The capture type picker: a drop-down whose entries show the type's icon, its text and its
// description; "Select screenshoot type" until one is chosen.
class CaptureButton : public QComboBox {
    Q_OBJECT
  public:
    struct Type {
        QString text;
        QString description;
        QString icon;
    };
    // In this order; the position selects the capture mode. Scrolling is disabled, with the
    // reason as its tooltip and description, where the desktop does not allow it.
    static const std::vector<Type>& types();

    explicit CaptureButton(QWidget* parent = nullptr);

    // Shows the type with that text as chosen ("" for none).
    void showType(const QString& text);

  signals:
    void typeChosen(const QString& text);
};

}  // namespace tandrel
