#pragma once

#include <QAbstractNativeEventFilter>
#include <QHash>
#include <QKeySequence>
#include <QList>
#include <QObject>
#include <QString>

#include <utility>
#include <vector>

#include "platform/shortcuts/shortcut_state.h"

struct xcb_connection_t;

namespace tandrel {

// Key combinations that reach the program wherever the focus is: passive key grabs on the X
// root window, each also grabbed with Caps Lock and Num Lock on so that those do not break it.
// A combination another client already grabbed is reported, and the others still work.
class X11GlobalShortcuts : public QObject, public QAbstractNativeEventFilter {
    Q_OBJECT

  public:
    explicit X11GlobalShortcuts(QObject* parent = nullptr);
    ~X11GlobalShortcuts() override;

    // False off X11: nothing can be grabbed there.
    bool isAvailable() const { return connection_ != nullptr; }

    // Lets go of the previous grabs and grabs these (name, first chord of the sequence).
    QHash<QString, ShortcutState> grab(const QList<std::pair<QString, QKeySequence>>& shortcuts);
    void releaseAll();

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

  signals:
    void activated(const QString& name);

  private:
    struct Grab {
        QString name;
        quint8 keycode;
        quint16 modifiers;
    };

    ShortcutState grabOne(const QString& name, const QKeySequence& sequence);
    quint8 keycodeFor(quint32 keysym) const;
    quint16 numLockMask() const;
    QList<quint16> lockVariants() const;

    xcb_connection_t* connection_ = nullptr;
    quint32 root_ = 0;
    std::vector<Grab> grabs_;
    QList<quint16> locks_;  // the lock-key states each grab is repeated for
};

}  // namespace tandrel
