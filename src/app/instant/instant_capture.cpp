/*
 * Takes requests from outside the window and passes them to the controllers. answer() decides what
 * happens to a request: carry it out, refuse it, or keep it in pending_ until sign-in. A kept
 * request leaves pending_ in one of three ways: the main route appears and carryOut() runs it, a
 * newer request replaces it, or the window is hidden and eventFilter() drops it. submit() wraps
 * answer() for callers that cannot wait.
 */
#include "app/instant/instant_capture.h"

#include <QEvent>
#include <QTimer>
#include <QWidget>

#include "app/data/data_layer.h"
#include "app/modules/main/controllers/capture_controller.h"
#include "app/modules/main/controllers/recorder_controller.h"
#include "app/modules/main/controllers/text_capture_controller.h"
#include "app/modules/main/widget/text_reading_panel.h"
#include "platform/capture/screen_capture.h"
#include "platform/notices.h"
#include "platform/router.h"

namespace tandrel {

namespace {

const QString kSignedInRoute = QStringLiteral("/main");

}  // namespace

InstantCapture::InstantCapture(QWidget* window, QObject* parent)
    : QObject(parent), window_(window) {
    // The filter is how this object learns that the window was hidden while a request waits for
    // sign-in.
    if (window_) {
        window_->installEventFilter(this);
    }
    // Esc stops a reading of the screen's text, wherever the focus was.
    auto* panel = new TextReadingPanel(TextCaptureController::instance());
    connect(this, &QObject::destroyed, panel, &QObject::deleteLater);
    connect(&Router::instance(), &Router::stackChanged, this, [this] {
        if (pending_ && signedIn()) {
            // Copied and cleared before the timer is set, so a further stack change cannot start
            // the same request twice. The timer is bound to this object and does nothing once it
            // is destroyed.
            const InstantRequest request = *pending_;
            pending_.reset();
            // After the route's own start-up.
            QTimer::singleShot(0, this, [this, request] { carryOut(request); });
        }
    });
}

// Looks through the whole stack, not just its top, so a page opened above the main route still
// counts as signed in.
bool InstantCapture::signedIn() {
    return Router::instance().stackNames().contains(kSignedInRoute);
}

// The coroutine runs at once up to its first suspension. A refusal found by then is already in the
// shared text; otherwise the text returned is empty. The text is shared because keepAnswer() may
// still write to it after this method has returned.
QString InstantCapture::submit(const InstantRequest& request) {
    auto known = std::make_shared<QString>();
    keepAnswer(request, known);
    return *known;
}

QCoro::Task<> InstantCapture::keepAnswer(InstantRequest request, std::shared_ptr<QString> answer) {
    *answer = co_await this->answer(request);
}

// The order of the checks matters. Show needs nothing else; a busy screen capture refuses before
// pending_ is touched, so a request already waiting survives; reading text comes before the
// sign-in check because it works without an account.
QCoro::Task<QString> InstantCapture::answer(InstantRequest request) {
    if (request.action == InstantRequest::Action::Show) {
        showWindow();
        co_return QString();
    }
    // Also before sign-in: the screen capture is the program's one, whoever took it.
    if (request.action == InstantRequest::Action::Capture &&
        findDataLayer<ScreenCapture>("ScreenCapture")->isBusy()) {
        const QString refusal = QStringLiteral("A screenshot is already being taken");
        Notices::instance().show(QStringLiteral("Cannot take screenshot"), refusal, Notices::kRed);
        co_return refusal;
    }
    if (request.action == InstantRequest::Action::Capture && request.readText) {
        // Nothing leaves the machine: no sign-in needed.
        QCoro::Task<QString> carrying = carryOut(request);
        co_return co_await carrying;
    }
    if (!signedIn()) {
        // The newest request waits; sign-in comes first.
        pending_ = request;
        showWindow();
        Notices::instance().show(QStringLiteral("Sign in first"),
                                 QStringLiteral("Your %1 follows once you are signed in.")
                                     .arg(request.action == InstantRequest::Action::Capture
                                              ? QStringLiteral("screenshot")
                                              : QStringLiteral("recording")),
                                 Notices::kRed);
        // Empty although nothing has started yet, so a bus caller is not held up during sign-in.
        // If the request is dropped later, only the notice and the dropped() signal tell of it.
        co_return QString();
    }
    co_return co_await carryOut(request);
}

// Each branch leaves its answer and a matching title, and the single check at the end shows the
// notice. That notice is the only word of a refusal when the request comes from the timer after
// sign-in or when submit() has already returned.
QCoro::Task<QString> InstantCapture::carryOut(InstantRequest request) {
    ActionAnswer answer;
    QString title;
    if (request.action == InstantRequest::Action::Capture && request.readText) {
        answer.refusal = TextCaptureController::instance().copyTextFromScreen(request.target,
                                                                              request.delayMs);
        title = QStringLiteral("Cannot copy text");
    } else if (request.action == InstantRequest::Action::Capture) {
        const auto controller = findController<CaptureController>();
        // Runs for every screenshot. Without the unique connection, a controller found again would
        // be connected again, and the third screenshot would emit captured() three times.
        connect(controller.get(), &CaptureController::captured, this, &InstantCapture::captured,
                Qt::UniqueConnection);
        CaptureController::Order order;
        order.mode = request.target;
        order.delayMs = request.delayMs;
        order.copy = request.copy;
        order.upload = request.upload;
        answer = controller->takeScreenshot(order);
        title = QStringLiteral("Cannot take screenshot");
    } else if (request.action == InstantRequest::Action::Record) {
        const auto controller = findController<RecorderController>();
        // Not one co_await per branch of a conditional: GCC 12 runs both.
        if (request.pause) {
            auto pausing = controller->togglePause();
            answer = co_await pausing;
        } else {
            auto toggling = controller->toggleRecording(request.target, request.sameArea);
            answer = co_await toggling;
        }
        title = QStringLiteral("Cannot record");
    }
    if (!answer.accepted()) {
        Notices::instance().show(title, answer.refusal, Notices::kRed);
    }
    co_return answer.refusal;
}

// Any hiding of the window drops the waiting request, and clearing it first means a second Hide
// event stays silent. The event is passed on, so the window still handles it. Once the request has
// been taken out for carryOut(), hiding the window no longer affects it.
bool InstantCapture::eventFilter(QObject* watched, QEvent* event) {
    if (watched == window_ && event->type() == QEvent::Hide && pending_) {
        pending_.reset();
        const QString reason =
            QStringLiteral("The request was dropped: the window was closed before sign-in.");
        Notices::instance().show(QStringLiteral("Not signed in"), reason, Notices::kRed);
        emit dropped(reason);
    }
    return QObject::eventFilter(watched, event);
}

void InstantCapture::showWindow() {
    if (!window_) {
        return;
    }
    // show() alone does nothing for a window that is visible but covered, hence the raise and the
    // activation.
    window_->show();
    window_->raise();
    window_->activateWindow();
}

}  // namespace tandrel
