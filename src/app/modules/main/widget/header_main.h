#pragma once

#include <QWidget>

#include "app/data/model/response/organization.h"

namespace tandrel {

// The bar at the top of the main screen: the member, notifications, settings and the
// workspace's picture (which leads to the workspace list).
class HeaderMain : public QWidget {
    Q_OBJECT
  public:
    static constexpr int kHeight = 72;

    explicit HeaderMain(const Organization& organization, QWidget* parent = nullptr);

  protected:
    void paintEvent(QPaintEvent*) override;
};

}  // namespace tandrel
