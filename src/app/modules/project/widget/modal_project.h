#pragma once

#include <QDialog>
#include <memory>

namespace tandrel {

class CreateTaskController;

// The project dialog: the project list while no project is chosen, then the task fields and
// the project's sections. It follows the draft's project as soon as it changes.
class ModalProject : public QDialog {
    Q_OBJECT
  public:
    explicit ModalProject(std::shared_ptr<CreateTaskController> controller,
                          QWidget* parent = nullptr);

    static ModalProject* showOver(QWidget* parent, std::shared_ptr<CreateTaskController> controller);

    // The page shown now: a ModalSelectProject or a ModalCreateTask.
    QWidget* page() const { return page_; }

  private:
    void showPage();

    std::shared_ptr<CreateTaskController> controller_;
    QWidget* page_ = nullptr;
    bool projectPage_ = false;
};

}  // namespace tandrel
