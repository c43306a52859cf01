/*
 * Edits the task draft held by CreateTaskController and lists the sections of its project. Text
 * typed in the title and description goes into the draft at each change, so there is no separate
 * save step here. The section list comes from SectionController: reload asks for the sections of
 * the draft's current project, and the search field passes its text to the same controller.
 * Tapping a section writes it to the draft and then runs onDone.
 */
#include "app/modules/project/widget/modal_create_task.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/core/utils/app_images.h"
#include "app/core/widget/avatar.h"
#include "app/core/widget/elided_label.h"
#include "app/core/widget/paged_list.h"
#include "app/core/widget/search_field.h"
#include "app/data/data_layer.h"
#include "app/modules/project/controllers/create_task_controller.h"
#include "app/modules/project/controllers/section_controller.h"
#include "app/modules/project/widget/item_section.h"

namespace tandrel {

namespace {

// Set on the whole page and applied to its children; a type selector also matches subclasses, so
// the search field, a QLineEdit, is covered too.
const char* kFieldStyle =
    "QLineEdit, QPlainTextEdit { background: #FFFFFF; border: 1px solid #D1D5DB;"
    " border-radius: 8px; padding: 6px 8px; color: #1F2937; }"
    "QLineEdit:focus, QPlainTextEdit:focus { border-color: #2D72CB; }";

// The buddy must exist first, which is why each field is created before its label although the
// label stands above it.
QLabel* fieldLabel(const QString& text, QWidget* buddy) {
    auto* label = new QLabel(text);
    label->setStyleSheet(QStringLiteral("color: #374151; font-size: 13px; font-weight: 600;"));
    label->setBuddy(buddy);
    return label;
}

}  // namespace

ModalCreateTask::ModalCreateTask(std::shared_ptr<CreateTaskController> controller,
                                 std::function<void()> onDone, QWidget* parent)
    : QWidget(parent),
      controller_(std::move(controller)),
      sections_(findOrRegisterController<SectionController>()) {
    setAccessibleName(QStringLiteral("Create Task"));
    setStyleSheet(QString::fromLatin1(kFieldStyle));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);

    // Filled from the draft before textChanged is connected, so the initial text is not written
    // back.
    title_ = new QLineEdit(controller_->title());
    title_->setPlaceholderText(QStringLiteral("Task title"));
    title_->setAccessibleName(QStringLiteral("Task title"));
    column->addWidget(fieldLabel(QStringLiteral("Task title"), title_));
    column->addWidget(title_);

    description_ = new QPlainTextEdit(controller_->description());
    description_->setPlaceholderText(QStringLiteral("\nDescription..."));
    description_->setAccessibleName(QStringLiteral("Description"));
    description_->setTabChangesFocus(true);
    // Two text lines plus 22 px: with a line spacing of 17 the height is 17 * 2 + 22 = 56.
    description_->setFixedHeight(description_->fontMetrics().lineSpacing() * 2 + 22);
    column->addWidget(fieldLabel(QStringLiteral("Description"), description_));
    column->addWidget(description_);

    column->addWidget(header());

    search_ = new SearchField(sections_->searchText());
    column->addWidget(search_);
    // The callbacks below hold weak pointers and so do not prolong the life of either controller.
    std::weak_ptr<SectionController> weakSections = sections_;
    std::weak_ptr<CreateTaskController> weakTask = controller_;
    // The section is stored before onDone, which may close the dialog this page sits in.
    auto choose = [weakTask, onDone = std::move(onDone)](const Sections& section) {
        if (auto shared = weakTask.lock()) shared->setSection(section);
        if (onDone) onDone();
    };
    // Reads the project id at each call, not once when the page is built.
    auto reload = [weakSections, weakTask] {
        auto sections = weakSections.lock();
        auto task = weakTask.lock();
        if (sections && task) sections->getSectionListModal(task->getProjectId());
    };
    list_ = PagedList::of<ItemSection>(sections_, &SectionController::sectionList,
                                       std::function<void(const Sections&)>(choose),
                                       QStringLiteral("No sections"), reload,
                                       // The whole list arrives in one answer.
                                       [] {});
    list_->setAccessibleName(QStringLiteral("Sections"));
    list_->setFieldAbove(search_);
    // ModalProject calls setFocus() on the page; the proxy sends it to the title.
    setFocusProxy(title_);
    column->addWidget(list_, 1);

    connect(title_, &QLineEdit::textChanged, this, [weakTask](const QString& text) {
        if (auto shared = weakTask.lock()) shared->setTitle(text);
    });
    // This signal carries no text, hence the read from the widget through this.
    connect(description_, &QPlainTextEdit::textChanged, this, [this, weakTask] {
        if (auto shared = weakTask.lock()) shared->setDescription(description_->toPlainText());
    });
    connect(search_, &QLineEdit::textChanged, this, [weakSections](const QString& text) {
        if (auto shared = weakSections.lock()) shared->search(text);
    });
    reload();
}

// Shows the project as it is when the page is built; going back to the list and choosing again
// builds a new page with a new header.
QWidget* ModalCreateTask::header() {
    auto* header = new QWidget;
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(0, 4, 0, 4);
    row->setSpacing(8);
    back_ = new QToolButton;
    back_->setAccessibleName(QStringLiteral("Back to projects"));
    back_->setToolTip(back_->accessibleName());
    back_->setIcon(AppImages::icon(QStringLiteral(":/images/ic_chevron_left.svg")));
    back_->setIconSize(QSize(22, 22));
    back_->setAutoRaise(true);
    std::weak_ptr<CreateTaskController> weak = controller_;
    // Back to the list: the section and the texts stay.
    connect(back_, &QToolButton::clicked, this, [weak] {
        if (auto shared = weak.lock()) shared->setProject(CreateTaskController::placeholderProject());
    });
    row->addWidget(back_);
    const Projects& project = controller_->selectedProject();
    row->addWidget(new Avatar(project.avatar.value_or(QString()), project.colorLabel.value_or(QString()),
                              project.initialName.value_or(QString()), SIZE::SMALL));
    auto* name = new ElidedLabel(project.name);
    name->setStyleSheet(QStringLiteral("color: #1F2937; font-size: 14px; font-weight: 600;"));
    row->addWidget(name, 1);
    return header;
}

}  // namespace tandrel
