/*
 * Runs a scrolling capture as one coroutine loop: wait until the area holds still, hand the grab
 * to the stitcher, report the new height, turn the wheel, repeat. Each way out of the loop sets an
 * end value and leads to release(), which stop() and the destructor also call. The session can be
 * stopped or destroyed while the coroutine is suspended, so after a wait the code checks a
 * QPointer to itself first and only then reads members. The area is fixed before the first grab,
 * because the stitcher needs grabs of one size.
 */
#include "platform/capture/scroll_session.h"

#include <qcoro/qcorotimer.h>
#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QLocale>
#include <QPointer>
#include <QScreen>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cstring>

#include "platform/capture/screen_grabber.h"
#include "platform/capture/scroll_notice.h"
#include "platform/capture/wheel_scroller.h"

namespace tandrel {

namespace {

// The first step, before the lines a click moves are known.
constexpr int kFirstClicks = 3;
constexpr int kMaxClicks = 15;

// A fingerprint of a grab: comparing two grabs needs only one of them held.
QByteArray fingerprint(const QImage& image) {
    QCryptographicHash hash(QCryptographicHash::Md5);
    // Four bytes per pixel, not the scan line's full length, so padding at the end of a row cannot
    // make equal pictures look different.
    const qsizetype bytes = qsizetype(image.width()) * 4;
    for (int y = 0; y < image.height(); ++y) {
        hash.addData(QByteArrayView(reinterpret_cast<const char*>(image.constScanLine(y)), bytes));
    }
    return hash.result();
}

// The union of all screens in root pixels. Only the size is multiplied by the pixel ratio, the top
// left is taken as it is: 1280x720 at ratio 1.5 covers 1920x1080. Without a primary screen the
// result is empty, and run() then rejects the clipped area as too small.
QRect rootBounds() {
    QScreen* primary = QGuiApplication::primaryScreen();
    if (!primary) {
        return {};
    }
    QRect bounds;
    for (QScreen* screen : QGuiApplication::screens()) {
        const QRect logical = screen->geometry();
        bounds |= QRect(logical.topLeft(), logical.size() * screen->devicePixelRatio());
    }
    return bounds;
}

}  // namespace

ScrollSession::ScrollSession(const QRect& area, Options options, QObject* parent)
    : QObject(parent), area_(area), options_(options), stitcher_(options.maxHeight) {}

ScrollSession::~ScrollSession() {
    release();
}

double ScrollSession::stitchMsPerGrab() const {
    return stitched_ > 0 ? stitchNs_ / 1e6 / stitched_ : 0.0;
}

void ScrollSession::stop() {
    stopped_ = true;
    release();
}

// Can run more than once in a session. The notice is dismissed but kept alive, since stop() may be
// running inside a signal the notice itself emitted.
void ScrollSession::release() {
    if (notice_) {
        notice_->dismiss();
    }
    // Puts the pointer back and closes the synthetic-input connection.
    scroller_.reset();
    running_ = false;
}

// Suspends only the coroutine: the event loop goes on, so Esc still gets through during the wait.
QCoro::Task<> ScrollSession::pause(int ms) {
    QTimer timer;
    timer.setSingleShot(true);
    timer.start(std::chrono::milliseconds(ms));
    co_await timer;
}

// Polls until two grabs in a row have the same fingerprint, or the wait is used up; then the
// latest grab is answered even if it still changes. Only the pauses count towards the wait: with
// 1500 and 40 ms there are at most 38. A null image means a stop or a failed grab, and run() tells
// them apart by stopped_.
QCoro::Task<QImage> ScrollSession::settledGrab() {
    QPointer<ScrollSession> self(this);
    const ScreenGrabber grabber;
    QImage last = grabber.grabArea(area_);
    QByteArray lastPrint = fingerprint(last);
    int waited = 0;
    while (!last.isNull() && waited < options_.settleMs) {
        co_await pause(options_.pollMs);
        if (!self || stopped_) {
            co_return QImage();
        }
        if (scroller_ && scroller_->memberClicks()) {
            stop();
            co_return QImage();
        }
        waited += options_.pollMs;
        // Frees the old picture before the next is taken, so two are not held at once.
        last = QImage();
        last = grabber.grabArea(area_);
        const QByteArray print = fingerprint(last);
        if (print == lastPrint) {
            break;
        }
        lastPrint = print;
    }
    co_return last;
}

QCoro::Task<ScrollSession::End> ScrollSession::run() {
    QPointer<ScrollSession> self(this);
    const QString unavailable = WheelScroller::unavailableReason();
    if (!unavailable.isEmpty()) {
        message_ = unavailable;
        co_return End::Failed;
    }
    area_ &= rootBounds();
    if (area_.width() < 16 || area_.height() < 16) {
        message_ = QStringLiteral("The area is too small to scroll.");
        co_return End::Failed;
    }
    scroller_ = std::make_unique<WheelScroller>();
    if (!scroller_->isOpen()) {
        scroller_.reset();
        message_ = QStringLiteral("Scrolling capture cannot reach the X server.");
        co_return End::Failed;
    }
    running_ = true;
    notice_ = std::make_unique<ScrollNotice>();
    connect(notice_.get(), &ScrollNotice::stopRequested, this, &ScrollSession::stop);
    area_ = notice_->open(area_);
    const QPoint inside = area_.center();
    scroller_->moveTo(inside);

    End end = End::Stopped;
    int clicks = kFirstClicks;
    for (;;) {
        const QImage grab = co_await settledGrab();
        if (!self) {
            co_return End::Stopped;
        }
        // Has to come before the null check: a stop also yields a null grab and would otherwise be
        // reported as a failure.
        if (stopped_) {
            end = End::Stopped;
            break;
        }
        if (grab.isNull()) {
            message_ = QStringLiteral("Cannot read the screen.");
            end = End::Failed;
            break;
        }
        QElapsedTimer stitching;
        stitching.start();
        const ScrollStitcher::Step step = stitcher_.add(grab);
        stitchNs_ += stitching.nsecsElapsed();
        ++stitched_;
        if (step == ScrollStitcher::Step::Unchanged) {
            end = End::PageEnd;
            break;
        }
        if (step == ScrollStitcher::Step::Full) {
            end = End::HeightLimit;
            break;
        }
        if (step == ScrollStitcher::Step::NoMatch) {
            message_ = QStringLiteral(
                           "The content changed while it was scrolled: the picture ends at "
                           "%1 px, where it still matched.")
                           .arg(QLocale(QLocale::English).toString(stitcher_.height()));
            end = End::ContentChanged;
            break;
        }
        notice_->setHeight(stitcher_.height());
        emit progressed(stitcher_.height());
        if (stitcher_.lastShift() > 0) {
            // Aim at moving about two fifths of the area a step: a wide overlap to match.
            const double perClick = double(stitcher_.lastShift()) / clicks;
            clicks = std::clamp(int(area_.height() * 0.4 / perClick), 1, kMaxClicks);
        }
        // A slot connected to progressed can have called stop(), which destroys the scroller.
        if (stopped_ || !scroller_) {
            end = End::Stopped;
            break;
        }
        // Repeated each step because the member may have moved the pointer, and the wheel acts on
        // the window under it.
        scroller_->moveTo(inside);
        scroller_->scrollDown(clicks);
    }
    release();
    co_return end;
}

}  // namespace tandrel
