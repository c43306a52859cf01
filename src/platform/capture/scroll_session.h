#pragma once

#include <qcoro/qcorotask.h>
#include <QImage>
#include <QObject>
#include <QRect>

#include <memory>

#include "platform/capture/scroll_stitcher.h"

namespace tandrel {

class ScrollNotice;
class WheelScroller;

// One scrolling capture of an area of the screen: puts the pointer in it, scrolls it down a
// few lines at a time, grabs it once it stops changing and stitches the grabs, until the page
// ends, the height limit is reached, the content no longer fits, or the member stops it (Esc,
// a click). The pointer and the keyboard are given back as soon as it stops.
class ScrollSession : public QObject {
    Q_OBJECT

  public:
    enum class End { PageEnd, HeightLimit, Stopped, ContentChanged, Failed };

    struct Options {
        int maxHeight = 20000;
        int settleMs = 1500;  // the longest wait for the area to stop changing
        int pollMs = 40;
    };

    // area: root-window pixels.
    ScrollSession(const QRect& area, Options options, QObject* parent = nullptr);
    ~ScrollSession() override;

    QCoro::Task<End> run();
    const ScrollStitcher& stitcher() const { return stitcher_; }
    // What to tell the member about how it ended (a failure, content that changed); empty
    // when there is nothing to say.
    QString message() const { return message_; }
    // Whether it holds the keyboard or moves the pointer now.
    bool isRunning() const { return running_; }
    // The time stitching took for each grab, on average, in milliseconds.
    double stitchMsPerGrab() const;

  public slots:
    // Stops after the grab under way; what was stitched stays.
    void stop();

  signals:
    void progressed(int height);

  private:
    QCoro::Task<QImage> settledGrab();
    QCoro::Task<> pause(int ms);
    void release();

    QRect area_;
    Options options_;
    ScrollStitcher stitcher_;
    std::unique_ptr<ScrollNotice> notice_;
    std::unique_ptr<WheelScroller> scroller_;
    QString message_;
    qint64 stitchNs_ = 0;
    int stitched_ = 0;
    bool running_ = false;
    bool stopped_ = false;
};

}  // namespace tandrel
