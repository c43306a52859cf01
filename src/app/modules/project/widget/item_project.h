#pragma once

#include <functional>

#include "app/core/widget/tap_row.h"
#include "app/data/model/response/projects.h"

namespace tandrel {

// One project of the list: avatar, name and a chevron; tapping hands the project on.
class ItemProject : public TapRow {
    Q_OBJECT
  public:
    ItemProject(const Projects& project, std::function<void(const Projects&)> onTap,
                QWidget* parent = nullptr);
};

}  // namespace tandrel
