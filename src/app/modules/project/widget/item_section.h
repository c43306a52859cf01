#pragma once

#include <functional>

#include "app/core/widget/tap_row.h"
#include "app/data/model/response/sections.h"

namespace tandrel {

// One section of a project; tapping hands the section on.
class ItemSection : public TapRow {
    Q_OBJECT
  public:
    ItemSection(const Sections& section, std::function<void(const Sections&)> onTap,
                QWidget* parent = nullptr);
};

}  // namespace tandrel
