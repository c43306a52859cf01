#pragma once

#include <QObject>
#include <QPointer>

class QWidget;

namespace tandrel {

// Once the native window exists: maximise it, measure the usable screen into
// AppConstanst.size one step later, then fix the window at 450 x 600 in the top-right corner.
class WindowReadySequence : public QObject {
    Q_OBJECT
public:
    // 500 ms on macOS, 100 ms elsewhere.
    static int stepDelayMs();

    explicit WindowReadySequence(QWidget* window);
    void start();

signals:
    void measured(QSize size);
    void finished();

private:
    void measure();
    void fix();

    QPointer<QWidget> window_;
    bool firstReady_ = true;
};

}  // namespace tandrel
