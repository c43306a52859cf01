#pragma once

#include <QCoro/QCoroTask>
#include <QStringList>
#include <memory>

#include "app/core/base/base_controller.h"
#include "app/data/model/response/projects.h"
#include "app/data/model/response/sections.h"
#include "app/data/repository/project_repository.h"

namespace tandrel {

// The task draft shared by the whole main window: project, section, title and description,
// and the creation of the task with a tab's stored files attached.
class CreateTaskController : public BaseController {
    Q_OBJECT
    Q_PROPERTY(QString title READ title WRITE setTitle NOTIFY titleChanged)
    Q_PROPERTY(QString description READ description WRITE setDescription NOTIFY descriptionChanged)
  public:
    CreateTaskController();

    // A project or section with empty "id" and "name" stands for none chosen.
    static Projects placeholderProject();
    static Sections placeholderSection();

    const Projects& selectedProject() const { return project_; }
    const Sections& selectedSection() const { return section_; }
    void setProject(const Projects& project);
    void setSection(const Sections& section);
    QString getProjectId() const { return project_.id; }
    QString getProjectName() const { return project_.name; }
    QString getSectionName() const { return section_.name; }

    const QString& title() const { return title_; }
    void setTitle(const QString& text);
    const QString& description() const { return description_; }
    void setDescription(const QString& text);

    void reset();

    // Checks the draft, then creates the task; answers whether the service created it.
    QCoro::Task<bool> createTask(QStringList filenames, QStringList fileIds);

  signals:
    // The project or the section changed, or the draft was reset. Typing does not tell.
    void draftChanged();
    void titleChanged(const QString& text);
    void descriptionChanged(const QString& text);

  private:
    // The warning to show before sending, or nothing when the draft can be sent.
    QString validationMessage() const;
    void _handleCreateTaskResponseSuccess();

    std::shared_ptr<ProjectRepository> repository_;
    Projects project_;
    Sections section_;
    QString title_;
    QString description_;
};

}  // namespace tandrel
