#pragma once

#include <QMetaType>
#include <memory>

#include "app/core/base/base_view.h"
#include "app/data/model/response/sections.h"

Q_DECLARE_METATYPE(tandrel::Sections)

namespace tandrel {

class PagedList;
class SectionController;

// "/section": the sections of the project given as the route's argument; tapping one goes back
// with it as the route's result.
class SectionView : public BaseView {
    Q_OBJECT
  public:
    explicit SectionView(QWidget* parent = nullptr);

    PagedList* list() const { return list_; }

  private:
    std::shared_ptr<SectionController> controller_;
    PagedList* list_;
};

}  // namespace tandrel
