/*
 * Holds the list, page number and previous-page flag that the workspace selection view shows. The
 * view calls the public methods and redraws on the signals; it reads the list back through
 * workspaceList(), as workspaceListChanged carries no data. The number and the flag change only in
 * setPage().
 */
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "app/core/base/base_controller.h"
#include "app/data/model/response/organizations.h"
#include "app/data/model/response/select_workspace_response.h"
#include "app/data/model/response/signin_user.h"
#include "app/data/repository/auth_repository.h"
#include "app/data/repository/workspace_repository.h"
#include "platform/storage_box.h"

namespace tandrel {

// The workspace list, three organizations a page, and the selection of one.
class SelectWorkspaceController : public BaseController {
    Q_OBJECT
    Q_PROPERTY(int page READ page NOTIFY pageChanged)
    Q_PROPERTY(bool previousEnabled READ previousEnabled NOTIFY previousEnabledChanged)
  public:
    static constexpr int kPerPage = 3;

    SelectWorkspaceController();

    const std::vector<Organizations>& workspaceList() const { return workspaceList_; }
    int page() const { return page_; }
    bool previousEnabled() const { return previousEnabled_; }
    // The user stored at sign-in, if any.
    std::optional<SigninUser> currentUser() const;

    // Requests the given page but leaves page() as it is; next() and prev() set the number first.
    void getWorkspaceList(int page);
    void next();
    void prev();
    void select(const Organizations& organization);
    void logout();

  signals:
    void workspaceListChanged();
    void pageChanged(int page);
    void previousEnabledChanged(bool enabled);

  private:
    void setPage(int page);
    void _handleWorkspaceListResponseSuccess(const GetWorkspaceResponse& response);
    void _handleSelectResponseSuccess(const SelectWorkspaceResponse& response);
    void _handleLogoutResponseSuccess();

    // A reference, so the box has to outlive this controller.
    StorageBox& box_;
    std::shared_ptr<WorkspaceRepository> workspaceRepository_;
    std::shared_ptr<AuthRepository> authRepository_;
    std::vector<Organizations> workspaceList_;
    int page_ = 1;
    // False matches the starting page 1; setPage() keeps it equal to page_ > 1.
    bool previousEnabled_ = false;
};

}  // namespace tandrel
