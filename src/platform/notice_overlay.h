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

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showTop(const QString& title, const QString& message, const QColor& background);
    void showBottom(const QString& message);
    // The cards are built on the first notice: most sessions never show one, and their fonts
    // and shadows would otherwise be paid for before the window's first paint.
    void ensureCards();
    void place();

    QPointer<QWidget> window_;
    QWidget* top_ = nullptr;
    QLabel* topTitle_ = nullptr;
    QLabel* topMessage_ = nullptr;
    QWidget* bottom_ = nullptr;
    QLabel* bottomMessage_ = nullptr;
    QTimer topTimer_;
    QTimer bottomTimer_;
};

}  // namespace tandrel
