/*
 * Loads the workspace list page by page, stores the chosen workspace and signs the user out. Each
 * request goes through callDataService, and its success callback hands the answer to a matching
 * handler. The callbacks hold a QPointer, so an answer that comes after the controller is gone is
 * dropped. The stored user, workspace and initial page all go through the same StorageBox.
 */
#include "app/modules/workspace/controllers/select_workspace_controller.h"

#include "app/core/helper/session_reset.h"
#include "app/data/data_layer.h"
#include "app/data/local/initial_page.h"
#include "platform/router.h"

namespace tandrel {

SelectWorkspaceController::SelectWorkspaceController()
    : box_(StorageBox::open()),
      workspaceRepository_(findDataLayer<WorkspaceRepository>("WorkspaceRepository")),
      authRepository_(findDataLayer<AuthRepository>("AuthRepository")) {}

// Gives nullopt for a missing entry, for one that is not an object, and for one that fromJson
// rejects with an exception; only the last is logged.
std::optional<SigninUser> SelectWorkspaceController::currentUser() const {
    const auto stored = box_.read(QStringLiteral("user"));
    if (!stored || !stored->is_object()) {
        return std::nullopt;
    }
    try {
        return SigninUser::fromJson(*stored);
    } catch (const std::exception& error) {
        logger_->error(QStringLiteral("Stored user unreadable: ") +
                       QString::fromUtf8(error.what()));
        return std::nullopt;
    }
}

// Each signal is sent only on a real change. From page 1 to 2 both go out, pageChanged(2) and
// previousEnabledChanged(true); from 2 to 3 only pageChanged(3).
void SelectWorkspaceController::setPage(int page) {
    if (page != page_) {
        page_ = page;
        emit pageChanged(page_);
    }
    const bool enabled = page_ > 1;
    if (enabled != previousEnabled_) {
        previousEnabled_ = enabled;
        emit previousEnabledChanged(enabled);
    }
}

void SelectWorkspaceController::getWorkspaceList(int page) {
    QPointer<SelectWorkspaceController> guard(this);
    callDataService<GetWorkspaceResponse>(
        workspaceRepository_->getWorkspace(GetWorkspaceParams{page, kPerPage}),
        [guard](const GetWorkspaceResponse& response) {
            if (guard) {
                guard->_handleWorkspaceListResponseSuccess(response);
            }
        });
}

void SelectWorkspaceController::_handleWorkspaceListResponseSuccess(
    const GetWorkspaceResponse& response) {
    workspaceList_ = response.organizations;
    emit workspaceListChanged();
}

void SelectWorkspaceController::next() {
    setPage(page_ + 1);
    getWorkspaceList(page_);
}

void SelectWorkspaceController::prev() {
    // On page 1 the number stays 1 and no signal is sent, but the page is still requested again.
    setPage(page_ > 1 ? page_ - 1 : page_);
    getWorkspaceList(page_);
}

void SelectWorkspaceController::select(const Organizations& organization) {
    // An organization without an id cannot be selected; the check also covers the dereference
    // below.
    if (!organization.id || organization.id->isEmpty()) {
        return;
    }
    QPointer<SelectWorkspaceController> guard(this);
    callDataService<SelectWorkspaceResponse>(
        workspaceRepository_->selectWorkspace(SelectWorkspaceParams{*organization.id}),
        [guard](const SelectWorkspaceResponse& response) {
            if (guard) {
                guard->_handleSelectResponseSuccess(response);
            }
        });
}

// An answer without an organization stores JSON null under "workspace".
void SelectWorkspaceController::_handleSelectResponseSuccess(
    const SelectWorkspaceResponse& response) {
    // Stored before the main screen is built: its header shows the stored workspace. The
    // stack change comes last, as it closes this controller.
    box_.write(QStringLiteral("workspace"),
               response.organization ? response.organization->toJson() : Json(nullptr));
    SessionReset::storeInitialPage(box_, toString(INITIALPAGE::AUTHORIZED));
    Router::instance().offAllNamed(QStringLiteral("/main"));
}

void SelectWorkspaceController::logout() {
    QPointer<SelectWorkspaceController> guard(this);
    callDataService<LogoutResponse>(authRepository_->logout(), [guard](const LogoutResponse&) {
        if (guard) {
            guard->_handleLogoutResponseSuccess();
        }
    });
}

void SelectWorkspaceController::_handleLogoutResponseSuccess() {
    SessionReset::signOut(box_);
}

}  // namespace tandrel
