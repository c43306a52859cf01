#pragma once

#include <QColor>
#include <QList>
#include <QRegion>
#include <QWidget>

namespace tandrel::test {

// The main window as the root application makes it: the router's pages in a top-level window
// that the window manager service drives.
class RecordingWindow : public QWidget {
    Q_OBJECT
  public:
    RecordingWindow();
    ~RecordingWindow() override;

    // The window's X shape of that kind (bounding or input) in window pixels.
    QRegion xShape(bool input) const;
    // The colour the X server shows at a point of the screen (whatever window is on top).
    static QColor screenColorAt(const QPoint& globalPos);
    // A left-button drag by the X server's own pointer (XTest), as a member's hand makes it.
    static void dragOnScreen(const QPoint& from, const QPoint& to);
};

// Every top notice shown while it lives, as "title|text".
class NoticeLog : public QObject {
    Q_OBJECT
  public:
    NoticeLog();
    QStringList notices;
};

}  // namespace tandrel::test
