/*
 * Holds the draft of a task and sends it to the project repository. Setters store a value and
 * signal the change; createTask() checks the draft, copies it into a request and awaits the
 * answer. The success callback clears the draft, so a request that fails leaves the input in
 * place.
 */
#include "app/modules/project/controllers/create_task_controller.h"

#include "app/core/values/attachment_type.h"
#include "app/data/data_layer.h"
#include "platform/notices.h"

namespace tandrel {

CreateTaskController::CreateTaskController()
    : repository_(findDataLayer<ProjectRepository>("ProjectRepository")),
      project_(placeholderProject()),
      section_(placeholderSection()) {}

Projects CreateTaskController::placeholderProject() { return Projects{}; }

Sections CreateTaskController::placeholderSection() {
    Sections section;
    // The id is optional; here it holds an empty string, and validationMessage() treats that and
    // an unset id alike.
    section.id = QString();
    return section;
}

void CreateTaskController::setProject(const Projects& project) {
    project_ = project;
    emit draftChanged();
}

void CreateTaskController::setSection(const Sections& section) {
    section_ = section;
    emit draftChanged();
}

void CreateTaskController::setTitle(const QString& text) {
    // Setting the same text again sends no signal, so an editor bound both ways doesn't loop.
    if (text != title_) {
        title_ = text;
        emit titleChanged(text);
    }
}

void CreateTaskController::setDescription(const QString& text) {
    if (text != description_) {
        description_ = text;
        emit descriptionChanged(text);
    }
}

void CreateTaskController::reset() {
    project_ = placeholderProject();
    section_ = placeholderSection();
    // Going through the setters tells listeners of titleChanged and descriptionChanged that the
    // texts are now empty.
    setTitle(QString());
    setDescription(QString());
    emit draftChanged();
}

// The first gap found wins: a draft with neither title nor project gives "Task Title Required!".
QString CreateTaskController::validationMessage() const {
    if (title_.isEmpty()) {
        return QStringLiteral("Task Title Required!");
    }
    if (project_.id.isEmpty()) {
        return QStringLiteral("Project Required!");
    }
    if (section_.id.value_or(QString()).isEmpty()) {
        return QStringLiteral("Section Required!");
    }
    return {};
}

QCoro::Task<bool> CreateTaskController::createTask(QStringList filenames, QStringList fileIds) {
    const QString problem = validationMessage();
    if (!problem.isEmpty()) {
        Notices::instance().show(QStringLiteral("Warning"), problem, Notices::kRed);
        co_return false;
    }
    CreateTaskParams params;
    // Names and ids belong together by index, and the shorter list sets the count: 3 names with 2
    // ids give 2 attachments.
    for (qsizetype i = 0; i < filenames.size() && i < fileIds.size(); ++i) {
        params.task.attachmentsAttributes.push_back(
            AttachmentAttr{fileIds[i], AttachmentType::of(filenames[i]), filenames[i]});
    }
    params.task.name = title_;
    params.task.detail = description_;
    params.task.projectId = project_.id;
    params.task.sectionId = section_.id.value_or(QString());
    // The controller may be destroyed while the request is under way, so the callback checks
    // before it touches the draft.
    QPointer<CreateTaskController> guard(this);
    std::function<void()> onSuccess = [guard] {
        if (guard) {
            guard->_handleCreateTaskResponseSuccess();
        }
    };
    co_return co_await callDataService(repository_->createTask(std::move(params)),
                                       std::move(onSuccess));
}

void CreateTaskController::_handleCreateTaskResponseSuccess() {
    reset();
    Notices::instance().show(QStringLiteral("Success"), QStringLiteral("Create Task Success"),
                             Notices::kGreen);
}

}  // namespace tandrel
