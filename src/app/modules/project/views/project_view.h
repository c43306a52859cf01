#pragma once

#include <QMetaType>
#include <memory>

#include "app/core/base/base_view.h"
#include "app/data/model/response/projects.h"

Q_DECLARE_METATYPE(tandrel::Projects)

namespace tandrel {

class PagedList;
class ProjectController;

// "/project": the project list; tapping a project goes back with it as the route's result.
class ProjectView : public BaseView {
    Q_OBJECT
  public:
    explicit ProjectView(QWidget* parent = nullptr);

    PagedList* list() const { return list_; }

  private:
    std::shared_ptr<ProjectController> controller_;
    PagedList* list_;
};

}  // namespace tandrel
