#pragma once

#include <QLineEdit>

namespace tandrel {

// The "Search" field of the pickers, with a search icon before the text.
class SearchField : public QLineEdit {
    Q_OBJECT
  public:
    explicit SearchField(const QString& text = {}, QWidget* parent = nullptr);
};

}  // namespace tandrel
