#pragma once

#include <QCoro/QCoroTask>
#include <QObject>
#include <QPointer>
#include <memory>
#include <optional>

#include "app/core/model/instant_request.h"

class QWidget;

namespace tandrel {

// Carries out the requests that reach the running program from outside its window (command
// line, bus, global shortcuts, tray) through the controllers' own entry points, as the tabs
// do: CaptureController::takeScreenshot and RecorderController::toggleRecording. A member who
// is not signed in signs in first; the request waits for that and is dropped when the window is
// closed instead. One screenshot at a time: a second is refused.
class InstantCapture : public QObject {
    Q_OBJECT

  public:
    explicit InstantCapture(QWidget* window, QObject* parent = nullptr);

    // Starts the request, or answers why it is refused (the member is told too). A refusal
    // that comes later (no window to record, found once the windows are listed) is told only.
    QString submit(const InstantRequest& request);
    // The same, once the request is under way or refused: the reason, or an empty text.
    QCoro::Task<QString> answer(InstantRequest request);

  signals:
    // A screenshot of a request was written at the path.
    void captured(const QString& path);
    // A request that waited for sign-in was given up; the reason is for the member.
    void dropped(const QString& reason);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    static bool signedIn();
    QCoro::Task<QString> carryOut(InstantRequest request);
    QCoro::Task<> keepAnswer(InstantRequest request, std::shared_ptr<QString> answer);
    void showWindow();

    QPointer<QWidget> window_;
    std::optional<InstantRequest> pending_;
};

}  // namespace tandrel
