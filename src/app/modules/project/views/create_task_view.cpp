/*
 * Builds the page that edits the shared task draft and sends it. Typing goes straight into the
 * controller, while the project and section are picked on other routes whose results are stored
 * there too; draftChanged then brings redrawChoice() to update both rows. create() passes the
 * attachment names and keys from the route's arguments to the controller and goes back when the
 * task was created.
 */
#include "app/modules/project/views/create_task_view.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QVBoxLayout>

#include "app/core/widget/custom_app_bar.h"
#include "app/core/widget/custom_button.h"
#include "app/core/widget/tap_row.h"
#include "app/data/data_layer.h"
#include "app/modules/project/controllers/create_task_controller.h"
#include "app/modules/project/views/project_view.h"
#include "app/modules/project/views/section_view.h"
#include "platform/router.h"

namespace tandrel {

namespace {

// The style names the object, so the border applies to this frame alone and not to the labels and
// dividers inside it.
QFrame* box() {
    auto* frame = new QFrame;
    frame->setObjectName(QStringLiteral("taskBox"));
    frame->setStyleSheet(QStringLiteral(
        "#taskBox { background: #FFFFFF; border: 1px solid #E5E7EB; border-radius: 8px; }"));
    return frame;
}

QFrame* boxDivider() {
    auto* line = new QFrame;
    line->setFrameShape(QFrame::HLine);
    line->setStyleSheet(QStringLiteral("color: #E5E7EB;"));
    return line;
}

// A row of the choice box: its name on the left, the chosen value (or the prompt) on the right.
TapRow* choiceRow(const QString& name, QLabel* value) {
    auto* row = new TapRow(name);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(12, 10, 12, 10);
    auto* label = new QLabel(name);
    label->setStyleSheet(QStringLiteral("color: #374151; font-size: 13px; font-weight: 600;"));
    // Both labels let mouse events through, so a click on the text reaches the row beneath.
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    value->setAttribute(Qt::WA_TransparentForMouseEvents);
    layout->addWidget(label, 1);
    layout->addWidget(value);
    return row;
}

// An empty choice shows the prompt in blue; a chosen value shows in grey as a rounded pill.
void showValue(QLabel* value, const QString& chosen, const QString& prompt) {
    value->setText(chosen.isEmpty() ? prompt : chosen);
    value->setStyleSheet(chosen.isEmpty()
                             ? QStringLiteral("color: #2D72CB; font-size: 13px;")
                             : QStringLiteral("color: #374151; background: #E5E7EB;"
                                              " border-radius: 10px; padding: 2px 10px;"));
}

}  // namespace

// The base class is built before controller_, so the controller is looked up for each rather than
// read from a member that isn't set yet. Arguments that lack "filenames" or "keys" simply give
// empty lists.
CreateTaskView::CreateTaskView(const QVariant& arguments, QWidget* parent)
    : BaseView(findController<CreateTaskController>().get(), parent),
      controller_(findController<CreateTaskController>()),
      filenames_(arguments.toMap().value(QStringLiteral("filenames")).toStringList()),
      keys_(arguments.toMap().value(QStringLiteral("keys")).toStringList()) {
    setAccessibleName(QStringLiteral("Create Task"));
    setAppBar(new CustomAppBar(QStringLiteral("Create Task")));
    auto* body = new QWidget;
    body->setStyleSheet(QStringLiteral(
        "QLineEdit, QPlainTextEdit { background: #FFFFFF; border: 1px solid #D1D5DB;"
        " border-radius: 8px; padding: 6px 8px; color: #1F2937; }"));
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(16, 12, 16, 16);
    column->setSpacing(12);

    // Both editors start from the draft, so text typed on an earlier visit comes back. The signals
    // are connected further down, after this filling.
    title_ = new QLineEdit(controller_->title());
    title_->setPlaceholderText(QStringLiteral("Task Title..."));
    title_->setAccessibleName(QStringLiteral("Task Title"));
    column->addWidget(title_);
    description_ = new QPlainTextEdit(controller_->description());
    description_->setPlaceholderText(QStringLiteral("\nDescription..."));
    description_->setAccessibleName(QStringLiteral("Description"));
    // Tab moves on to the next field instead of typing a tab character.
    description_->setTabChangesFocus(true);
    const int line = description_->fontMetrics().lineSpacing();
    // The height stays between two and four lines plus 22 pixels: with a line spacing of 16 that
    // is 54 to 86.
    description_->setMinimumHeight(line * 2 + 22);
    description_->setMaximumHeight(line * 4 + 22);
    column->addWidget(description_);
    column->addWidget(choiceBox());
    column->addWidget(attachmentsBox());
    column->addStretch(1);
    create_ = new CustomButton(QStringLiteral("Create"), -1, 46, QColor::fromRgba(0xFF2D72CB));
    column->addWidget(create_);
    setBody(body);

    // The lambdas hold the controller weakly, so that a connection alone never keeps it alive.
    std::weak_ptr<CreateTaskController> weak = controller_;
    connect(title_, &QLineEdit::textChanged, this, [weak](const QString& text) {
        if (auto shared = weak.lock()) shared->setTitle(text);
    });
    // This signal carries no text, unlike the one of QLineEdit, so the whole text is read from the
    // editor.
    connect(description_, &QPlainTextEdit::textChanged, this, [this, weak] {
        if (auto shared = weak.lock()) shared->setDescription(description_->toPlainText());
    });
    connect(controller_.get(), &CreateTaskController::draftChanged, this,
            &CreateTaskView::redrawChoice);
    // The returned task is dropped here. A QCoro task starts at once and runs on without its
    // handle, which is why create() must guard itself against the view's end.
    connect(create_, &QPushButton::clicked, this, [this] { create(); });
    // The signal reports later changes only, so the rows are filled once by hand.
    redrawChoice();
}

QCoro::Task<void> CreateTaskView::create() {
    // The view may be closed during the await. The QPointer tells whether it was, and the local
    // copy keeps the controller alive until its coroutine is done.
    QPointer<CreateTaskView> self(this);
    auto controller = controller_;
    // Disabled while the request runs, so a second click can't create the task twice.
    create_->setEnabled(false);
    const bool created = co_await controller->createTask(filenames_, keys_);
    // Once the view is gone no member may be touched, and going back would leave a page that isn't
    // this one.
    if (!self) {
        co_return;
    }
    create_->setEnabled(true);
    // After a warning or a failed request the page stays open with its button usable again.
    if (created) {
        Router::instance().back();
    }
}

QWidget* CreateTaskView::choiceBox() {
    QFrame* frame = box();
    auto* column = new QVBoxLayout(frame);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // The value labels are made first because choiceRow() places them in its layout; they are kept
    // as members for redrawChoice() to fill.
    projectValue_ = new QLabel;
    sectionValue_ = new QLabel;
    projectRow_ = choiceRow(QStringLiteral("Projects"), projectValue_);
    sectionRow_ = choiceRow(QStringLiteral("Sections"), sectionValue_);
    column->addWidget(projectRow_);
    column->addWidget(boxDivider());
    column->addWidget(sectionRow_);
    connect(projectRow_, &QAbstractButton::clicked, this, &CreateTaskView::chooseProject);
    connect(sectionRow_, &QAbstractButton::clicked, this, &CreateTaskView::chooseSection);
    return frame;
}

QWidget* CreateTaskView::attachmentsBox() {
    QFrame* frame = box();
    auto* column = new QVBoxLayout(frame);
    column->setContentsMargins(12, 10, 12, 10);
    column->setSpacing(6);
    auto* heading = new QLabel(QStringLiteral("Attachments"));
    heading->setStyleSheet(QStringLiteral("color: #374151; font-size: 13px; font-weight: 600;"));
    column->addWidget(heading);
    // The list is fixed when the page is built. Each name gets a divider above it, the first one
    // too, which sets it off from the heading.
    for (const QString& name : filenames_) {
        column->addWidget(boxDivider());
        auto* label = new QLabel(name);
        label->setWordWrap(true);
        label->setStyleSheet(QStringLiteral("color: #4B5563; font-size: 12px;"));
        column->addWidget(label);
    }
    return frame;
}

void CreateTaskView::redrawChoice() {
    showValue(projectValue_, controller_->getProjectName(), QStringLiteral("Select Project"));
    showValue(sectionValue_, controller_->getSectionName(), QStringLiteral("Select Section"));
    // The accessible name repeats what the row shows, such as "Projects: Select Project" before a
    // choice, so this must follow showValue().
    projectRow_->setAccessibleName(QStringLiteral("Projects: ") + projectValue_->text());
    sectionRow_->setAccessibleName(QStringLiteral("Sections: ") + sectionValue_->text());
}

// The answer comes back after the other page closes, when the controller may be gone, hence the
// weak pointer. A result that holds no project leaves the draft as it was.
void CreateTaskView::chooseProject() {
    std::weak_ptr<CreateTaskController> weak = controller_;
    Router::instance().toNamed(QStringLiteral("/project"), {}, [weak](const QVariant& result) {
        auto shared = weak.lock();
        if (shared && result.canConvert<Projects>()) shared->setProject(result.value<Projects>());
    });
}

void CreateTaskView::chooseSection() {
    std::weak_ptr<CreateTaskController> weak = controller_;
    // The project id goes along as the route's argument, which SectionController::getSectionList()
    // reads to know whose sections to fetch. It is taken at the click, and is empty while no
    // project is chosen.
    Router::instance().toNamed(QStringLiteral("/section"), controller_->getProjectId(),
                               [weak](const QVariant& result) {
                                   auto shared = weak.lock();
                                   if (shared && result.canConvert<Sections>())
                                       shared->setSection(result.value<Sections>());
                               });
}

}  // namespace tandrel
