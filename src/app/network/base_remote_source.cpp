#include "app/network/base_remote_source.h"

#include <QScopeGuard>
#include <stdexcept>

#include "app/network/error_handlers.h"
#include "app/network/exceptions/app_exception.h"
#include "app/network/exceptions/base_exception.h"
#include "app/network/exceptions/session_ended_exception.h"
#include "platform/credential_store.h"
#include "platform/notices.h"
#include "platform/router.h"

namespace tandrel {

BaseRemoteSource::BaseRemoteSource() : box_(StorageBox::open()), logger_(AppLogger::current()) {}

QCoro::Task<HttpResponse> BaseRemoteSource::callApiWithErrorParser(
    QCoro::Task<HttpResponse> pending, bool isLogin) {
    // Nothing of `this` is touched after the await: the source may be gone by then.
    const std::shared_ptr<AppLogger> logger = logger_;
    // A sign-out erases the box; answers to what was asked before it are not wanted.
    auto sessionEnded = std::make_shared<bool>(false);
    const QMetaObject::Connection erasure = QObject::connect(
        &StorageBox::open(), &StorageBox::erased, [sessionEnded] { *sessionEnded = true; });
    const auto stopWatching = qScopeGuard([erasure] { QObject::disconnect(erasure); });
    const auto ended = [sessionEnded] { return *sessionEnded; };
    std::optional<MappedException> mapped;
    QString unexpected;
    try {
        HttpResponse response = co_await std::move(pending);
        if (ended()) {
            // The member signed out while this was on the way: nothing of it may reach the
            // box or the screen of whoever signs in next.
            throw SessionEndedException();
        }
        if (response.statusCode == 200 && !response.data().is_object()) {
            throw std::runtime_error("The service answered with a body that is not a JSON object");
        }
        if (isLogin) {
            const std::optional<QString> token = response.firstHeader("token");
            if (!token || token->isEmpty()) {
                throw std::runtime_error("The sign-in response carries no access token");
            }
            // A sign-in whose token can't be kept would end with the next request.
            if (!co_await CredentialStore::instance().writeToken(*token)) {
                throw AppException(QStringLiteral(
                    "The keyring could not store your sign-in. Unlock or set up the desktop "
                    "keyring (Secret Service) and try again."));
            }
        }
        co_return response;
    } catch (const SessionEndedException&) {
        throw;
    } catch (const HttpFailure& failure) {
        if (ended()) {
            throw SessionEndedException();
        }
        mapped = handleDioError(failure);
    } catch (const BaseException& error) {
        logger->error(QStringLiteral("Generic error: >>>>>>> ") + error.message());
        throw;
    } catch (const std::exception& error) {
        unexpected = QString::fromUtf8(error.what());
    } catch (...) {
        unexpected = QStringLiteral("Unknown error");
    }

    if (mapped) {
        logger->error(QStringLiteral("Throwing error from repository: >>>>>>> ") +
                      mapped->typeName() + QStringLiteral(" : ") + mapped->message());
        Notices::instance().show(QStringLiteral("Error"), mapped->message(), Notices::kErrorRed);
        if (mapped->message().toLower().contains(QLatin1String("auth"))) {
            signOut(logger);
        }
        mapped->raise();
    }
    logger->error(QStringLiteral("Generic error: >>>>>>> ") + unexpected);
    throw handleError(unexpected);
}

void BaseRemoteSource::signOut(const std::shared_ptr<AppLogger>& logger) {
    StorageBox& box = StorageBox::open();
    box.erase();
    try {
        Router& router = Router::instance();
        if (router.hasRoute(QStringLiteral("/signin"))) {
            router.offAllNamed(QStringLiteral("/signin"));
        } else {
            logger->info(QStringLiteral("Sign-out without a \"/signin\" route"));
        }
    } catch (const std::exception& error) {
        // The member is signed out either way; the next start opens the sign-in screen.
        logger->error(QStringLiteral("Opening \"/signin\" failed: ") +
                      QString::fromUtf8(error.what()));
    }
    box.write(QStringLiteral("initialPage"), Json("INITIALPAGE.NO_AUTH"));
}

}  // namespace tandrel
