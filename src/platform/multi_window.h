#pragma once

#include <QCoro/QCoroTask>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <chrono>
#include <functional>

#include "platform/call_outcome.h"
#include "platform/json.h"

class QWidget;

namespace tandrel {

class MultiWindowLink;
class MultiWindowServer;

// The multi-window facility: every preview runs in its own process of this executable.
//
// Main window (id 0):
//   qint64 id = MultiWindow::instance().createWindow(jsonText);  // -1 when it cannot start
//   MultiWindow::instance().setFrame(id, {0, 0, 1280, 720});
//   MultiWindow::instance().center(id);
//   MultiWindow::instance().show(id);
//   MultiWindow::instance().setMethodHandler([](const MethodCall& call, qint64 from) { ... });
// Frame, centre, show and close asked before the window has connected are applied, in order,
// before it first shows itself.
//
// Sub-window (started with "multi_window", id, JSON text):
//   MultiWindow::instance().attachSubWindow(id, topLevelWidget);
//   MultiWindow::instance().show(id);                     // shown once the main window answered
//   CallOutcome outcome = co_await MultiWindow::instance().invokeMethod(0, "onUpload", arguments);
//   MultiWindow::instance().close(id);                    // closes the window, ends the process
// invokeMethod completes when the target's handler has returned, with whether it acted on the
// call; unreachable when the target is gone (the main window closed, a sub-window ended) or
// never existed; timedOut when no answer came within the call deadline. A sub-window whose
// connection failed connects again on its next call. A started window that never connects is
// forgotten after the connect deadline (windowClosed).
//
// The main window listens on a local socket only this user can open; a sub-window proves it was
// started by this main window with a secret for this run, handed over in its environment.
// A peer without it is dropped and logged. A sub-window that ends, however it ends, only
// removes itself.
class MultiWindow : public QObject {
    Q_OBJECT
  public:
    struct MethodCall {
        QString method;
        Json arguments;
    };
    // Returns whether it acted on the call; the caller learns the answer.
    using MethodHandler = std::function<bool(const MethodCall& call, qint64 fromWindowId)>;

    static constexpr const char* kServerVariable = "TANDREL_WINDOW_SERVER";
    static constexpr const char* kSecretVariable = "TANDREL_WINDOW_SECRET";

    static MultiWindow& instance();

    // 0 in the main window.
    qint64 windowId() const { return windowId_; }
    // Makes this process the sub-window `id`, shown in `window`.
    void attachSubWindow(qint64 id, QWidget* window);

    qint64 createWindow(const QString& arguments);
    void setFrame(qint64 id, const QRect& frame);
    void center(qint64 id);
    void show(qint64 id);
    void close(qint64 id);
    QCoro::Task<CallOutcome> invokeMethod(qint64 targetId, QString method, Json arguments);
    // How long a call may wait for its answer, connecting included.
    void setCallDeadline(std::chrono::milliseconds deadline) { callDeadline_ = deadline; }
    std::chrono::milliseconds callDeadline() const { return callDeadline_; }
    // How long a started window has to connect before it is forgotten.
    void setConnectDeadline(std::chrono::milliseconds deadline);
    // One handler per window; a later one replaces the earlier.
    void setMethodHandler(MethodHandler handler);

    // The program sub-windows run; this executable unless set (tests).
    void setExecutable(const QString& path) { executable_ = path; }
    // Whether the sub-window `id` is connected now.
    bool isWindowConnected(qint64 id) const;
    // Where sub-windows connect; empty until the main window listens.
    QString serverName() const;

  signals:
    void windowConnected(qint64 id);
    // A sub-window's connection ended: it closed, crashed or was killed.
    void windowClosed(qint64 id);

  private:
    MultiWindow();
    MultiWindowServer& server();
    void apply(const Json& operation);
    bool handle(const QString& method, const Json& arguments, qint64 fromWindowId);

    qint64 windowId_ = 0;
    qint64 nextId_ = 1;
    QString executable_;
    MethodHandler handler_;
    MultiWindowServer* server_ = nullptr;
    MultiWindowLink* link_ = nullptr;
    QPointer<QWidget> window_;
    bool showWhenSettled_ = false;
    std::chrono::milliseconds callDeadline_ = std::chrono::seconds(30);
    std::chrono::milliseconds connectDeadline_ = std::chrono::minutes(2);
};

}  // namespace tandrel
