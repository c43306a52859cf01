/*
 * Declares the profile page, a view that shares ownership of its controller and fills its widgets
 * from it.
 */
#pragma once

#include <memory>

#include "app/core/base/base_view.h"

class QLabel;
class QVBoxLayout;

namespace tandrel {

class ProfileController;

// "/profile": the member, "Switch Workspace" and "Sign Out".
class ProfileView : public BaseView {
    Q_OBJECT
  public:
    explicit ProfileView(QWidget* parent = nullptr);

  private:
    ProfileView(std::shared_ptr<ProfileController> controller, QWidget* parent);
    QWidget* buildBody();
    void showUser();

    std::shared_ptr<ProfileController> controller_;
    QVBoxLayout* avatarHolder_ = nullptr;
    // Null until the first showUser(), then deleted and made anew on each call.
    QWidget* avatar_ = nullptr;
    QLabel* name_ = nullptr;
};

}  // namespace tandrel
