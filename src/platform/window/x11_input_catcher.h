#pragma once

#include <QAbstractNativeEventFilter>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QWindow>

namespace tandrel {

// Catches the pointer where a shaped window shows nothing. A window shaped to its drawn parts
// (no compositing manager) also takes the pointer only there; this invisible input-only window
// lies just beneath it, over the same area, and hands what it catches to the shaped window as
// if it had been there. Does nothing off X11.
class X11InputCatcher : public QObject, public QAbstractNativeEventFilter {
    Q_OBJECT
public:
    explicit X11InputCatcher(QWindow* target, QObject* parent = nullptr);
    ~X11InputCatcher() override;

    // Shown just beneath the target, over its area (in native pixels), or taken away.
    void cover(const QRect& nativeArea);
    void remove();
    bool isCovering() const { return mapped_; }

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

private:
    QPointer<QWindow> target_;
    quint32 window_ = 0;
    bool mapped_ = false;
    Qt::MouseButtons buttons_;
};

}  // namespace tandrel
