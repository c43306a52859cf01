/*
 * Keeps one of two pages in the dialog, chosen by whether the draft has a project id. The pages do
 * not switch each other: they change the draft through the controller, its draftChanged signal
 * runs showPage, and that replaces the page if the other kind is now due. Errors of the three
 * controllers in use are forwarded to the dialog.
 */
#include "app/modules/project/widget/modal_project.h"

#include <QPointer>
#include <QVBoxLayout>

#include "app/core/widget/picker_dialog.h"
#include "app/data/data_layer.h"
#include "app/modules/project/controllers/create_task_controller.h"
#include "app/modules/project/controllers/project_controller.h"
#include "app/modules/project/controllers/section_controller.h"
#include "app/modules/project/widget/modal_create_task.h"
#include "app/modules/project/widget/modal_select_project.h"

namespace tandrel {

ModalProject::ModalProject(std::shared_ptr<CreateTaskController> controller, QWidget* parent)
    : QDialog(parent), controller_(std::move(controller)) {
    PickerDialog::dress(this, QStringLiteral("Select Project"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 16, 16, 8);
    column->addWidget(PickerDialog::titleBar(this));
    PickerDialog::forwardErrors(this, controller_.get());
    PickerDialog::forwardErrors(this, findOrRegisterController<ProjectController>().get());
    PickerDialog::forwardErrors(this, findOrRegisterController<SectionController>().get());
    connect(controller_.get(), &CreateTaskController::draftChanged, this, &ModalProject::showPage);
    showPage();
}

void ModalProject::showPage() {
    const bool chooseProject = controller_->getProjectId().isEmpty();
    // With the same kind of page due the widget stays, and with it cursor and focus. The null
    // check makes the first call build a page even when projectPage_ and chooseProject are both
    // false.
    if (page_ && chooseProject == projectPage_) {
        return;
    }
    // Only the page in use stays in the dialog (and in the accessibility tree).
    if (page_) {
        // The call can come from a click inside this very page, so deletion waits for the event
        // loop; hide() takes it off the screen at once.
        page_->hide();
        page_->deleteLater();
    }
    projectPage_ = chooseProject;
    std::weak_ptr<CreateTaskController> weak = controller_;
    if (chooseProject) {
        page_ = new ModalSelectProject([weak](const Projects& project) {
            if (auto shared = weak.lock()) shared->setProject(project);
        });
    } else {
        QPointer<ModalProject> self(this);
        page_ = new ModalCreateTask(controller_, [self] {
            if (self) self->close();
        });
    }
    layout()->addWidget(page_);
    page_->setFocus();
}

ModalProject* ModalProject::showOver(QWidget* parent,
                                     std::shared_ptr<CreateTaskController> controller) {
    auto* dialog = new ModalProject(std::move(controller), parent);
    PickerDialog::open(dialog, parent);
    return dialog;
}

}  // namespace tandrel
