/*
 * Holds the part of the controller that needs no template: the setters for state and texts, the
 * form of callDataService for tasks without a result, and the choice of what a failure shows. A
 * call runs through the template in the header, which catches what the task or the success
 * callback throws and passes it to handleFailure. Once onClose has set closed_, the setters
 * neither store nor emit.
 */
#include "app/core/base/base_controller.h"

#include "app/network/exceptions/api_exception.h"
#include "app/network/exceptions/app_exception.h"
#include "app/network/exceptions/network_exception.h"
#include "app/network/exceptions/not_found_exception.h"
#include "app/network/exceptions/service_unavailable_exception.h"
#include "app/network/exceptions/timeout_exception.h"
#include "flavors/build_config.h"

namespace tandrel {

BaseController::BaseController(QObject* parent)
    : QObject(parent), logger_(BuildConfig::instance().config().logger) {}

BaseController::~BaseController() = default;

void BaseController::updatePageState(PageState state) {
    // An unchanged state emits nothing, whereas the two text setters below emit even when the same
    // text is set again.
    if (closed_ || state == pageState_) {
        return;
    }
    pageState_ = state;
    emit pageStateChanged(state);
}

void BaseController::showErrorMessage(const QString& text) {
    if (closed_) {
        return;
    }
    errorMessage_ = text;
    emit errorMessageChanged(text);
}

void BaseController::showMessage(const QString& text) {
    if (closed_) {
        return;
    }
    message_ = text;
    emit messageChanged(text);
}

void BaseController::onClose() { closed_ = true; }

QCoro::Task<bool> BaseController::callDataService(QCoro::Task<void> pending,
                                                  std::function<void()> onSuccess,
                                                  ErrorHandler onError, bool withLoadingIndicator) {
    // The task is a parameter and not a capture: a coroutine keeps its parameters in its own
    // frame, while captures would die with this temporary lambda at the end of the statement.
    auto wrapped = [](QCoro::Task<void> task) -> QCoro::Task<bool> {
        co_await std::move(task);
        co_return true;
    }(std::move(pending));
    std::function<void(const bool&)> success;
    // Wrapping an empty onSuccess would make a non-empty callable that throws
    // std::bad_function_call, and the template would treat that as a failed call.
    if (onSuccess) {
        success = [onSuccess](const bool&) { onSuccess(); };
    }
    auto result = co_await callDataService<bool>(std::move(wrapped), std::move(success),
                                                 std::move(onError), withLoadingIndicator);
    // The value inside is always true, so only its presence tells success from a failure or a
    // closed controller.
    co_return result.has_value();
}

void BaseController::handleFailure(std::exception_ptr failure, const ErrorHandler& handler) {
    // A failing error handler must not take the call wrapper down with it.
    const ErrorHandler onError = [this, &handler](const std::exception& error) {
        if (!handler) {
            return;
        }
        try {
            handler(error);
        } catch (const std::exception& broken) {
            logger_->error(QStringLiteral("Controller>>>>>> error handler failed ") +
                           QString::fromUtf8(broken.what()));
        } catch (...) {
            logger_->error(QStringLiteral("Controller>>>>>> error handler failed"));
        }
    };
    // Rethrowing restores the concrete type, and the first matching clause wins: a type derived
    // from another one listed here has to stand above it.
    try {
        std::rethrow_exception(failure);
    } catch (const NotFoundException& error) {
        showErrorMessage(error.message());
        onError(error);
    } catch (const ApiException& error) {
        // The call wrapper has shown it already.
        onError(error);
    } catch (const ServiceUnavailableException& error) {
        showErrorMessage(error.message());
        onError(error);
    } catch (const AppException& error) {
        showErrorMessage(error.message());
        onError(error);
    } catch (const NetworkException& error) {
        showErrorMessage(error.message());
        onError(error);
    } catch (const TimeoutException& error) {
        showErrorMessage(error.message());
        onError(error);
    } catch (const std::exception& error) {
        // Other standard exceptions are logged and not shown. The handler gets their text in an
        // AppException, not the original type.
        const QString text = QString::fromUtf8(error.what());
        logger_->error(QStringLiteral("Controller>>>>>> error ") + text);
        onError(AppException(text));
    } catch (...) {
        // A thrown value outside std::exception, such as an int, carries no text to read, so the
        // handler gets a fixed one.
        const QString text = QStringLiteral("Unknown error");
        logger_->error(QStringLiteral("Controller>>>>>> error ") + text);
        onError(AppException(text));
    }
}

}  // namespace tandrel
