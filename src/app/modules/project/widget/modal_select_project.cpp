/*
 * Builds the list page of the project dialog: a search field that forwards each edit to
 * ProjectController and ItemProject rows that pass a tap straight to onChosen.
 */
#include "app/modules/project/widget/modal_select_project.h"

#include <QVBoxLayout>

#include "app/core/widget/paged_list.h"
#include "app/core/widget/search_field.h"
#include "app/data/data_layer.h"
#include "app/modules/project/controllers/project_controller.h"
#include "app/modules/project/widget/item_project.h"

namespace tandrel {

ModalSelectProject::ModalSelectProject(std::function<void(const Projects&)> onChosen,
                                       QWidget* parent)
    : QWidget(parent), controller_(findOrRegisterController<ProjectController>()) {
    setAccessibleName(QStringLiteral("Select Project"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    // Starts with the search text the controller already holds, so an earlier search shows again
    // if the controller outlived the page.
    search_ = new SearchField(controller_->searchText());
    column->addWidget(search_);
    list_ = PagedList::of<ItemProject>(controller_, &ProjectController::projectList,
                                       std::move(onChosen), QStringLiteral("No projects"));
    std::weak_ptr<ProjectController> weak = controller_;
    list_->setAccessibleName(QStringLiteral("Projects"));
    list_->setFieldAbove(search_);
    // Focus given to the page goes to the search field, so the user can type at once.
    setFocusProxy(search_);
    column->addWidget(list_, 1);
    connect(search_, &QLineEdit::textChanged, this, [weak](const QString& text) {
        if (auto shared = weak.lock()) shared->search(text);
    });
    controller_->getProjectList();
}

}  // namespace tandrel
