#include "app/window_ready_sequence.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <QWidget>

#include "app/core/values/app_constanst.h"

namespace tandrel {

int WindowReadySequence::stepDelayMs() {
#ifdef Q_OS_MACOS
    return 500;
#else
    return 100;
#endif
}

WindowReadySequence::WindowReadySequence(QWidget* window) : QObject(window), window_(window) {}

void WindowReadySequence::start(bool hidden) {
    if (!window_ || !firstReady_) {
        return;
    }
    firstReady_ = false;
    hidden_ = hidden;
    if (!hidden_) {
        window_->showMaximized();
    }
    QTimer::singleShot(stepDelayMs(), this, &WindowReadySequence::measure);
}

void WindowReadySequence::measure() {
    if (!window_) {
        return;
    }
    QSize size = window_->size();
    // Window systems without a window manager ignore "maximised"; the screen's usable area is
    // what the maximised window would have covered.
    if (QScreen* screen = window_->screen();
        screen && (hidden_ || size.width() < screen->availableSize().width() / 2)) {
        size = screen->availableSize();
    }
    AppConstanst::size = size;
    emit measured(size);
    QTimer::singleShot(stepDelayMs(), this, &WindowReadySequence::fix);
}

void WindowReadySequence::fix() {
    if (!window_) {
        return;
    }
    const QSize fixed(AppConstanst::kWindowWidth, AppConstanst::kWindowHeight);
    if (!hidden_) {
        window_->showNormal();
    }
    window_->setMinimumSize(fixed);
    window_->setMaximumSize(fixed);
    window_->resize(fixed);
    if (!hidden_) {
        window_->show();
    }
    if (QScreen* screen = window_->screen()) {
        // move() places the frame: its border adds to the width that must fit on the screen.
        const QRect area = screen->availableGeometry();
        const int frameWidth = window_->frameGeometry().width() - window_->width() + fixed.width();
        window_->move(area.right() - frameWidth + 1, area.top());
    }
    emit finished();
}

}  // namespace tandrel
