#pragma once

#include <QObject>

#include "app/core/utils/sub_window_arguments.h"

class QWidget;

namespace tandrel {

// The application of a sub-window: one top-level window with its router and notices, showing
// the capture preview for "type" "CAPTURE" and the recording preview for anything else. It
// opens no storage box and makes no service calls; what it produces reaches the main window as
// files and one message.
class SubWindowApp : public QObject {
    Q_OBJECT
  public:
    explicit SubWindowApp(SubWindowArguments arguments);
    ~SubWindowApp() override;

    void start();
    QWidget* window() const { return window_; }

  private:
    SubWindowArguments arguments_;
    QWidget* window_;
};

// Runs the sub-window's application; returns its exit code.
int runSubWindow(const SubWindowArguments& arguments);

}  // namespace tandrel
