/*
 * Gives both kinds of process one entry point for preview windows: the main window starts them and
 * steers them by id, and a sub-window steers itself. A request for the process's own id goes
 * straight to `apply` or `handle`, while one for another id goes through `server_` in the main
 * window. A sub-window has a `link_` instead, whose incoming operations and calls end in the same
 * `apply` and `handle`. `windowId_` decides between these paths, so a sub-window must call
 * `attachSubWindow` before `setMethodHandler`, which otherwise still sees id 0 and starts a
 * server.
 */
#include "platform/multi_window.h"

#include <QApplication>
#include <QLoggingCategory>
#include <QProcess>
#include <QScreen>
#include <QTimer>
#include <QWidget>

#include "platform/multi_window_link.h"
#include "platform/multi_window_server.h"

namespace tandrel {

Q_DECLARE_LOGGING_CATEGORY(lcWindowChannel)

namespace {

// A window still waiting for the main window shows itself after this long anyway.
constexpr int kShowWaitMs = 3000;

Json operation(const char* name) {
    return Json{{"op", name}};
}

// A missing key or a value that is not a number reads as 0, and a fraction is cut: 12.7 gives 12.
// For a width or height, 0 makes `apply` ignore the whole frame.
int intField(const Json& object, const char* key) {
    const auto found = object.find(key);
    return found != object.end() && found->is_number() ? found->get<int>() : 0;
}

}  // namespace

MultiWindow& MultiWindow::instance() {
    // Owned by the application, so the socket file goes with it.
    static QPointer<MultiWindow> facility;
    // The pointer turns null when the application deletes the facility, so a later application in
    // the same process gets a new one.
    if (!facility) {
        facility = new MultiWindow;
        facility->setParent(QCoreApplication::instance());
    }
    return *facility;
}

MultiWindow::MultiWindow() = default;

// Created on first use, so a process that never needs a server opens no socket. The handler and
// signals are in place before listening starts. A failed listen is not reported here;
// `createWindow` tries again and checks.
MultiWindowServer& MultiWindow::server() {
    if (!server_) {
        server_ = new MultiWindowServer(this);
        server_->setConnectDeadline(connectDeadline_);
        server_->setCallHandler([this](const QString& method, const Json& arguments, qint64 from) {
            return handle(method, arguments, from);
        });
        connect(server_, &MultiWindowServer::windowConnected, this, &MultiWindow::windowConnected);
        connect(server_, &MultiWindowServer::windowClosed, this, &MultiWindow::windowClosed);
        server_->listen();
    }
    return *server_;
}

void MultiWindow::attachSubWindow(qint64 id, QWidget* window) {
    windowId_ = id;
    window_ = window;
    showWhenSettled_ = false;
    // Attached again (tests): a fresh link for the window it now is.
    delete link_;
    link_ = new MultiWindowLink(this);
    link_->setCallHandler(
        [this](const QString& method, const Json& arguments) { return handle(method, arguments, 0); });
    connect(link_, &MultiWindowLink::operationReceived, this, &MultiWindow::apply);
    // The result is ignored on purpose: a window whose connection failed must still appear.
    connect(link_, &MultiWindowLink::settled, this, [this](bool) {
        if (showWhenSettled_ && window_) {
            showWhenSettled_ = false;
            window_->show();
        }
    });
    // Comes last because the link may settle inside this call, when the environment names no
    // server, and the slots above must already be connected.
    link_->connectToMainWindow(id);
}

qint64 MultiWindow::createWindow(const QString& arguments) {
    MultiWindowServer& windows = server();
    // Returns at once when already listening, and otherwise gives an earlier failure a second
    // chance. Without a socket the new process would have nowhere to connect.
    if (!windows.listen()) {
        return -1;
    }
    // The number is used up even when the start fails below, so an id is never given out twice.
    const qint64 id = nextId_++;
    QProcess process;
    process.setProgram(executable_.isEmpty() ? QCoreApplication::applicationFilePath()
                                             : executable_);
    process.setArguments({QStringLiteral("multi_window"), QString::number(id), arguments});
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(kServerVariable), windows.serverName());
    environment.insert(QString::fromLatin1(kSecretVariable), QString::fromLatin1(windows.secret()));
    process.setProcessEnvironment(environment);
    qint64 pid = 0;
    // Detached: a preview outlives the main window and keeps its file.
    if (!process.startDetached(&pid)) {
        qCWarning(lcWindowChannel).noquote()
            << "cannot start a window:" << process.program() << process.errorString();
        return -1;
    }
    // The new process may already be connecting, but the server accepts only from the event loop,
    // so the entry is there before its hello is read.
    windows.expect(id, pid);
    return id;
}

void MultiWindow::setFrame(qint64 id, const QRect& frame) {
    Json frameOperation = operation("frame");
    frameOperation["left"] = frame.x();
    frameOperation["top"] = frame.y();
    frameOperation["width"] = frame.width();
    frameOperation["height"] = frame.height();
    if (id == windowId_) {
        apply(frameOperation);
    } else if (server_) {
        server_->sendOperation(id, std::move(frameOperation));
    }
}

void MultiWindow::center(qint64 id) {
    if (id == windowId_) {
        apply(operation("centre"));
    } else if (server_) {
        server_->sendOperation(id, operation("centre"));
    }
}

void MultiWindow::show(qint64 id) {
    if (id == windowId_) {
        apply(operation("show"));
    } else if (server_) {
        server_->sendOperation(id, operation("show"));
    }
}

void MultiWindow::close(qint64 id) {
    if (id == windowId_) {
        apply(operation("close"));
    } else if (server_) {
        server_->sendOperation(id, operation("close"));
        // Must follow the send, since the server ignores operations for an id it has forgotten. A
        // window that has not connected yet never gets the queued operation; `forget` ends its
        // process instead.
        server_->forget(id);
    }
}

QString MultiWindow::serverName() const {
    return server_ ? server_->serverName() : QString();
}

bool MultiWindow::isWindowConnected(qint64 id) const {
    return server_ && server_->isConnected(id);
}

// The method and arguments are taken by value, so they stay alive in the coroutine while it is
// suspended. A call to the own id runs the handler directly, with no deadline.
QCoro::Task<CallOutcome> MultiWindow::invokeMethod(qint64 targetId, QString method,
                                                   Json arguments) {
    if (targetId == windowId_) {
        co_return handle(method, arguments, windowId_) ? CallOutcome::handled
                                                       : CallOutcome::unhandled;
    }
    if (link_) {
        // A sub-window speaks only with the main window.
        if (targetId != 0) {
            co_return CallOutcome::unreachable;
        }
        co_return co_await link_->call(std::move(method), std::move(arguments), callDeadline_);
    }
    if (server_) {
        co_return co_await server_->call(targetId, std::move(method), std::move(arguments),
                                         callDeadline_);
    }
    co_return CallOutcome::unreachable;
}

void MultiWindow::setConnectDeadline(std::chrono::milliseconds deadline) {
    connectDeadline_ = deadline;
    // Windows already started keep the deadline they were started with; the new one counts from
    // the next `createWindow`.
    if (server_) {
        server_->setConnectDeadline(deadline);
    }
}

void MultiWindow::setMethodHandler(MethodHandler handler) {
    handler_ = std::move(handler);
    if (windowId_ == 0) {
        // The main window is reachable from the moment it can hear.
        server();
    }
}

bool MultiWindow::handle(const QString& method, const Json& arguments, qint64 fromWindowId) {
    return handler_ && handler_(MethodCall{method, arguments}, fromWindowId);
}

// Runs operations from this process and from the link alike. An unknown name is ignored, as is
// everything once the window has been destroyed or when none was attached.
void MultiWindow::apply(const Json& message) {
    const auto name = message.find("op");
    if (name == message.end() || !name->is_string() || !window_) {
        return;
    }
    const std::string op = name->get<std::string>();
    if (op == "frame") {
        const int width = intField(message, "width");
        const int height = intField(message, "height");
        if (width > 0 && height > 0) {
            window_->setGeometry(intField(message, "left"), intField(message, "top"), width, height);
        }
    } else if (op == "centre") {
        QScreen* screen = window_->screen() ? window_->screen() : QGuiApplication::primaryScreen();
        if (screen) {
            QRect frame = window_->geometry();
            // For a 1280x720 window on a free area of 1920x1040 at 0,0, the centre is 959,519 and
            // the top left corner becomes 320,160.
            frame.moveCenter(screen->availableGeometry().center());
            window_->move(frame.topLeft());
        }
    } else if (op == "show") {
        // Shown once whatever the main window asked before has been applied.
        if (link_ && link_->state() == MultiWindowLink::State::connecting) {
            showWhenSettled_ = true;
            // A busy main window must not keep the preview hidden.
            QTimer::singleShot(kShowWaitMs, this, [this] {
                // The flag is cleared by whichever comes first, the link settling or this timer,
                // so the other does not show the window a second time.
                if (showWhenSettled_ && window_) {
                    showWhenSettled_ = false;
                    window_->show();
                }
            });
        } else {
            window_->show();
        }
    } else if (op == "close") {
        window_->close();
        // Only a sub-window's process ends with its window.
        if (windowId_ != 0) {
            QCoreApplication::quit();
        }
    }
}

}  // namespace tandrel
