#pragma once

#include <QCoro/QCoroTask>
#include <QObject>
#include <QPointer>
#include <exception>
#include <functional>
#include <memory>
#include <optional>

#include "app/core/model/page_state.h"
#include "flavors/app_logger.h"
#include "platform/container.h"

namespace tandrel {

// Base of every controller: runs data calls through callDataService, keeps the page state and
// the error text to show. Controllers reach the screen only through platform services.
class BaseController : public QObject, public Closable {
    Q_OBJECT
    Q_PROPERTY(tandrel::PageState pageState READ pageState NOTIFY pageStateChanged)
    Q_PROPERTY(QString errorMessage READ errorMessage NOTIFY errorMessageChanged)
    Q_PROPERTY(QString message READ message NOTIFY messageChanged)
public:
    using ErrorHandler = std::function<void(const std::exception& error)>;

    explicit BaseController(QObject* parent = nullptr);
    ~BaseController() override;

    PageState pageState() const { return pageState_; }
    void updatePageState(PageState state);
    void resetPageState() { updatePageState(PageState::DEFAULT); }

    const QString& errorMessage() const { return errorMessage_; }
    void showErrorMessage(const QString& text);

    const QString& message() const { return message_; }
    void showMessage(const QString& text);

    bool isClosed() const { return closed_; }
    void onClose() override;

    // Runs a data call: shows the loading state (optionally), hands the result to `onSuccess`,
    // and turns every failure into a shown message and a call of `onError`. Never throws.
    // Returns the result, or nothing when the call failed or the controller went away.
    template <class T>
    QCoro::Task<std::optional<T>> callDataService(QCoro::Task<T> pending,
                                                  std::function<void(const T&)> onSuccess = {},
                                                  ErrorHandler onError = {},
                                                  bool withLoadingIndicator = true) {
        QPointer<BaseController> guard(this);
        if (withLoadingIndicator) {
            updatePageState(PageState::LOADING);
        }
        std::exception_ptr failure;
        std::optional<T> result;
        try {
            result.emplace(co_await std::move(pending));
        } catch (...) {
            failure = std::current_exception();
        }
        if (!guard || guard->closed_) {
            co_return std::nullopt;
        }
        if (!failure) {
            try {
                if (onSuccess) {
                    onSuccess(*result);
                }
            } catch (...) {
                failure = std::current_exception();
            }
        }
        if (!guard || guard->closed_) {
            co_return failure ? std::nullopt : std::move(result);
        }
        if (failure) {
            handleFailure(failure, onError);
            if (guard && !guard->closed_) {
                updatePageState(PageState::DEFAULT);
            }
            co_return std::nullopt;
        }
        updatePageState(PageState::DEFAULT);
        co_return result;
    }

    // The same for calls without a result; answers whether the call succeeded.
    QCoro::Task<bool> callDataService(QCoro::Task<void> pending, std::function<void()> onSuccess = {},
                                      ErrorHandler onError = {}, bool withLoadingIndicator = true);

signals:
    void pageStateChanged(tandrel::PageState state);
    void errorMessageChanged(const QString& text);
    void messageChanged(const QString& text);

protected:
    std::shared_ptr<AppLogger> logger_;

private:
    // Shows the failure's message as the table of failures says and runs the error handler.
    void handleFailure(std::exception_ptr failure, const ErrorHandler& onError);

    PageState pageState_ = PageState::DEFAULT;
    QString errorMessage_;
    QString message_;
    bool closed_ = false;
};

}  // namespace tandrel
