#pragma once

#include <QComboBox>

namespace tandrel {

// The record type picker: a drop-down with the hint "Select record type" listing the offered
// types with their icons, a divider after the first.
class ModalRecordType : public QComboBox {
    Q_OBJECT
  public:
    explicit ModalRecordType(QWidget* parent = nullptr);

    // The texts offered, in order.
    QStringList offeredTexts() const;
    // Shows the chosen type's text (none when empty) without announcing a choice.
    void showType(const QString& text);

  signals:
    void typeChosen(const QString& text);
};

}  // namespace tandrel
