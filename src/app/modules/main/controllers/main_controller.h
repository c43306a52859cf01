#pragma once

#include <QString>
#include <memory>

#include "app/core/base/base_controller.h"
#include "app/data/model/response/check_update_response.h"
#include "app/data/model/response/organization.h"
#include "app/data/repository/app_repository.h"
#include "app/data/repository/auth_repository.h"
#include "platform/storage_box.h"

namespace tandrel {

// The main and settings screens' logic: the update check, the stored workspace, sign-out.
class MainController : public BaseController {
    Q_OBJECT
    Q_PROPERTY(bool updateAvailable READ updateAvailable NOTIFY updateAvailableChanged)
  public:
    MainController();

    bool updateAvailable() const { return updateAvailable_; }
    // The build's own version, e.g. "1.4.0".
    QString getVersionApp() const;

    void checkUpdate();
    // Like checkUpdate, with the loading overlay, and asks for the update dialog when a newer
    // version exists.
    void checkUpdateWithDialog();
    // The organization stored under "workspace", or an empty one.
    Organization getWorkspaceSelected() const;
    void logout();

  signals:
    void updateAvailableChanged(bool available);
    // The screens redraw.
    void refreshRequested();
    // The main screen shows the update dialog.
    void updateDialogRequested();

  private:
    void runCheck(bool withDialog);
    // Applies the comparison; false when it could not be made (the flag is then kept).
    bool applyVersion(const CheckUpdateResponse& response);

    StorageBox& box_;
    std::shared_ptr<AuthRepository> authRepository_;
    std::shared_ptr<AppRepository> appRepository_;
    bool updateAvailable_ = false;
};

}  // namespace tandrel
