#pragma once

#include <QWidget>
#include <functional>
#include <memory>

class QLineEdit;
class QPlainTextEdit;
class QToolButton;

namespace tandrel {

class CreateTaskController;
class PagedList;
class SearchField;
class SectionController;

// The second page of the project dialog: title and description of the task, the chosen
// project with a way back to the list, and the project's sections. Tapping a section chooses
// it and runs `onDone`.
class ModalCreateTask : public QWidget {
    Q_OBJECT
  public:
    ModalCreateTask(std::shared_ptr<CreateTaskController> controller, std::function<void()> onDone,
                    QWidget* parent = nullptr);

    QLineEdit* titleField() const { return title_; }
    QPlainTextEdit* descriptionField() const { return description_; }
    QToolButton* backButton() const { return back_; }
    SearchField* searchField() const { return search_; }
    PagedList* list() const { return list_; }

  private:
    QWidget* header();

    std::shared_ptr<CreateTaskController> controller_;
    std::shared_ptr<SectionController> sections_;
    QLineEdit* title_;
    QPlainTextEdit* description_;
    QToolButton* back_ = nullptr;
    SearchField* search_;
    PagedList* list_;
};

}  // namespace tandrel
