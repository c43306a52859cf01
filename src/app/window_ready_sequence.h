#pragma once

#include <QObject>
#include <QPointer>

class QWidget;

namespace tandrel {

// Once the native window exists: maximise it, measure the usable screen into
// AppConstanst.size one step later, then fix the window at 450 x 600 in the top-right corner.
// Started hidden (in the tray), the window is sized and placed the same way but never shown:
// the usable area is then the screen's.
class WindowReadySequence : public QObject {
    Q_OBJECT
public:
    // 500 ms on macOS, 100 ms elsewhere.
    static int stepDelayMs();

    explicit WindowReadySequence(QWidget* window);
    void start(bool hidden = false);

signals:
    void measured(QSize size);
    void finished();

private:
    void measure();
    void fix();

    QPointer<QWidget> window_;
    bool firstReady_ = true;
    bool hidden_ = false;
};

}  // namespace tandrel
