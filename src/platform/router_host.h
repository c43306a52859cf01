#pragma once

#include <QStackedWidget>

namespace tandrel {

// Shows the page on top of the router's stack and deletes pages that leave it.
class RouterHost : public QStackedWidget {
    Q_OBJECT
public:
    explicit RouterHost(QWidget* parent = nullptr);
};

}  // namespace tandrel
