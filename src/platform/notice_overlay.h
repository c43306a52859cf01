#pragma once

#include <QPointer>
#include <QTimer>
#include <QWidget>

class QLabel;

namespace tandrel {

// Draws the notices of Notices over a window: the top notice floats below the window's top
// edge for three seconds, the bottom notice above its bottom edge. A newer notice replaces the
// one shown.
class NoticeOverlay : public QObject {
    Q_OBJECT
public:
    explicit NoticeOverlay(QWidget* window);

    // The widgets, for tests and screenshots.
    QWidget* topCard() const { return top_; }
    QWidget* bottomCard() const { return bottom_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showTop(const QString& title, const QString& message, const QColor& background);
    void showBottom(const QString& message);
    void place();

    QPointer<QWidget> window_;
    QWidget* top_;
    QLabel* topTitle_;
    QLabel* topMessage_;
    QWidget* bottom_;
    QLabel* bottomMessage_;
    QTimer topTimer_;
    QTimer bottomTimer_;
};

}  // namespace tandrel
