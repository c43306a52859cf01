#pragma once

#include <QWidget>
#include <functional>
#include <memory>

#include "app/data/model/response/projects.h"

namespace tandrel {

class PagedList;
class ProjectController;
class SearchField;

// The project list of the project dialog, with its search; tapping a project hands it on.
class ModalSelectProject : public QWidget {
    Q_OBJECT
  public:
    explicit ModalSelectProject(std::function<void(const Projects&)> onChosen,
                                QWidget* parent = nullptr);

    SearchField* searchField() const { return search_; }
    PagedList* list() const { return list_; }

  private:
    std::shared_ptr<ProjectController> controller_;
    SearchField* search_;
    PagedList* list_;
};

}  // namespace tandrel
