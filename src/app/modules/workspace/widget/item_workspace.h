#pragma once

#include <QWidget>
#include <functional>

#include "app/data/model/response/organizations.h"

namespace tandrel {

// One organization of the list: picture, name and a chevron; tapping it selects it.
class ItemWorkspace : public QWidget {
    Q_OBJECT
  public:
    ItemWorkspace(const Organizations& organization, std::function<void()> onTap,
                  QWidget* parent = nullptr);
};

}  // namespace tandrel
