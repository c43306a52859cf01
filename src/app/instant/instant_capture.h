#pragma once

#include <QCoro/QCoroTask>
#include <QObject>
#include <QPointer>
#include <optional>

#include "app/core/model/instant_request.h"

class QWidget;

namespace tandrel {

// Carries out the requests that reach the running program from outside its window (command
// line, bus, global shortcuts, tray). A screenshot is written like the Screenshoot tab's and
// then opens its preview, or goes to the clipboard (copy) or straight to the upload (upload).
// A member who is not signed in signs in first; the request waits for that and is dropped
// when the window is closed instead. One screenshot at a time: a second is refused.
class InstantCapture : public QObject {
    Q_OBJECT

  public:
    explicit InstantCapture(QWidget* window, QObject* parent = nullptr);

    // Starts the request, or answers why it is refused (the member is told too).
    QString submit(const InstantRequest& request);

  signals:
    // A screenshot of a request was written at the path.
    void captured(const QString& path);
    // A request that waited for sign-in was given up; the reason is for the member.
    void dropped(const QString& reason);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    static bool signedIn();
    void carryOut(const InstantRequest& request);
    void showWindow();
    QCoro::Task<> capture(InstantRequest request);
    QCoro::Task<> record(InstantRequest request);

    QPointer<QWidget> window_;
    std::optional<InstantRequest> pending_;
    bool capturing_ = false;
};

}  // namespace tandrel
