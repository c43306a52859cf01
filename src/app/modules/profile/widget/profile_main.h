#pragma once

#include <QWidget>
#include <memory>

class QHBoxLayout;
class QLabel;

namespace tandrel {

class ProfileController;

// The member in the header: picture, name and e-mail, and the member's type.
class ProfileMain : public QWidget {
    Q_OBJECT
  public:
    static constexpr int kTextWidth = 170;

    explicit ProfileMain(QWidget* parent = nullptr);

  private:
    void showUser();

    std::shared_ptr<ProfileController> controller_;
    QHBoxLayout* row_;
    QWidget* avatar_ = nullptr;
    QLabel* name_;
    QLabel* email_;
    QLabel* type_;
};

}  // namespace tandrel
