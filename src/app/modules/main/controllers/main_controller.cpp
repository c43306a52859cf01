/*
 * Sends requests through callDataService and handles the answers in callbacks holding a QPointer,
 * since an answer may come after the controller is gone. A version answer passes through
 * applyVersion, which keeps the update flag; only one that can be compared leads on to the dialog
 * and refresh signals. The stored workspace is read afresh at each call.
 */
#include "app/modules/main/controllers/main_controller.h"

#include <QTimer>

#include "app/core/helper/session_reset.h"
#include "app/core/helper/version_compare.h"
#include "app/data/data_layer.h"
#include "flavors/settings.h"

namespace tandrel {

MainController::MainController()
    : box_(StorageBox::open()),
      authRepository_(findDataLayer<AuthRepository>("AuthRepository")),
      appRepository_(findDataLayer<AppRepository>("AppRepository")) {}

QString MainController::getVersionApp() const {
    return Settings::current().version;
}

void MainController::checkUpdate() {
    runCheck(false);
}

void MainController::checkUpdateWithDialog() {
    runCheck(true);
}

void MainController::runCheck(bool withDialog) {
    QPointer<MainController> guard(this);
    callDataService<CheckUpdateResponse>(
        appRepository_->checkUpdate(),
        [guard, withDialog](const CheckUpdateResponse& response) {
            // An unreadable version ends here, with neither dialog nor refresh.
            if (!guard || !guard->applyVersion(response)) {
                return;
            }
            if (withDialog && guard->updateAvailable_) {
                // After the current frame, as the screen finishes drawing.
                QTimer::singleShot(0, guard.data(), [guard] {
                    // Checked again: the screen may have closed since the shot was queued.
                    if (guard && !guard->isClosed()) {
                        emit guard->updateDialogRequested();
                    }
                });
            }
            emit guard->refreshRequested();
        },
        {}, /*withLoadingIndicator=*/withDialog);
}

bool MainController::applyVersion(const CheckUpdateResponse& response) {
    // A missing version is compared as an empty string; an empty result means no comparison was
    // possible.
    const auto available =
        VersionCompare::isUpdateAvailable(response.version.value_or(QString()), getVersionApp());
    if (!available) {
        logger_->info(QStringLiteral("Version check skipped: unreadable version"));
        return false;
    }
    // Signals only a change, so a repeated check with the same outcome emits nothing here.
    if (*available != updateAvailable_) {
        updateAvailable_ = *available;
        emit updateAvailableChanged(updateAvailable_);
    }
    return true;
}

Organization MainController::getWorkspaceSelected() const {
    const auto stored = box_.read(QStringLiteral("workspace"));
    // Nothing stored, or anything but an object, gives an empty organization without an error in
    // the log.
    if (!stored || !stored->is_object()) {
        return Organization{};
    }
    try {
        return Organization::fromJson(*stored);
    } catch (const std::exception& error) {
        logger_->error(QStringLiteral("Stored workspace unreadable: ") +
                       QString::fromUtf8(error.what()));
        return Organization{};
    }
}

void MainController::logout() {
    QPointer<MainController> guard(this);
    StorageBox* box = &box_;
    callDataService<LogoutResponse>(authRepository_->logout(), [guard, box](const LogoutResponse&) {
        if (guard) {
            SessionReset::signOut(*box);
        }
    });
}

}  // namespace tandrel
