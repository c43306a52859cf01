#pragma once

#include <QCoro/QCoroTask>
#include <QStringList>
#include <QVariant>
#include <memory>

#include "app/core/base/base_view.h"

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace tandrel {

class CreateTaskController;
class TapRow;

// "/createTask": the task draft on a page of its own. The route's argument is a map with the
// "filenames" to attach and their storage "keys"; "Create" creates the task and goes back.
class CreateTaskView : public BaseView {
    Q_OBJECT
  public:
    explicit CreateTaskView(const QVariant& arguments, QWidget* parent = nullptr);

    QLineEdit* titleField() const { return title_; }
    QPlainTextEdit* descriptionField() const { return description_; }
    TapRow* projectRow() const { return projectRow_; }
    TapRow* sectionRow() const { return sectionRow_; }
    QPushButton* createButton() const { return create_; }

  private:
    QWidget* choiceBox();
    QWidget* attachmentsBox();
    void redrawChoice();
    void chooseProject();
    void chooseSection();
    QCoro::Task<void> create();

    std::shared_ptr<CreateTaskController> controller_;
    QStringList filenames_;
    QStringList keys_;
    QLineEdit* title_;
    QPlainTextEdit* description_;
    TapRow* projectRow_;
    TapRow* sectionRow_;
    QLabel* projectValue_;
    QLabel* sectionValue_;
    QPushButton* create_;
};

}  // namespace tandrel
