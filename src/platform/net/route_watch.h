#pragma once

#include <QObject>
#include <QTimer>

class QSocketNotifier;

namespace tandrel {

// Tells when the kernel's links, addresses or routes change (rtnetlink), after the burst of
// messages one change sends has settled. Only the kernel is listened to.
class RouteWatch : public QObject {
    Q_OBJECT
public:
    explicit RouteWatch(QObject* parent = nullptr);
    ~RouteWatch() override;

    // False where the socket could not be opened (no netlink in this sandbox, say).
    bool isWatching() const { return fd_ >= 0; }

    static constexpr int kSettleMs = 250;

signals:
    void changed();

private:
    void drain();

    int fd_ = -1;
    QSocketNotifier* notifier_ = nullptr;
    QTimer settle_;
};

}  // namespace tandrel
