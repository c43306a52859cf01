/*
 * Turns bursts of kernel network messages into single changed() signals. The notifier calls
 * drain() when messages wait, drain() empties the socket and starts the timer, and the timeout
 * emits the signal. Without a bound socket fd_ stays -1 and no signal ever comes.
 */
#include "platform/net/route_watch.h"

#include <QSocketNotifier>

#ifdef Q_OS_LINUX
#include <linux/netlink.h>
#include <linux/rtnetlink.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#endif

namespace tandrel {

RouteWatch::RouteWatch(QObject* parent) : QObject(parent) {
    settle_.setSingleShot(true);
    settle_.setInterval(kSettleMs);
    connect(&settle_, &QTimer::timeout, this, &RouteWatch::changed);
#ifdef Q_OS_LINUX
    fd_ = ::socket(AF_NETLINK, SOCK_RAW | SOCK_CLOEXEC | SOCK_NONBLOCK, NETLINK_ROUTE);
    if (fd_ < 0) {
        return;
    }
    sockaddr_nl local{};
    local.nl_family = AF_NETLINK;
    local.nl_groups = RTMGRP_LINK | RTMGRP_IPV4_IFADDR | RTMGRP_IPV6_IFADDR | RTMGRP_IPV4_ROUTE |
                      RTMGRP_IPV6_ROUTE;
    if (::bind(fd_, reinterpret_cast<sockaddr*>(&local), sizeof local) != 0) {
        ::close(fd_);
        fd_ = -1;
        return;
    }
    notifier_ = new QSocketNotifier(fd_, QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &RouteWatch::drain);
#endif
}

RouteWatch::~RouteWatch() {
#ifdef Q_OS_LINUX
    if (fd_ >= 0) {
        // The notifier must go before its descriptor is closed; left to the parent's cleanup, it
        // would outlive it.
        delete notifier_;
        ::close(fd_);
    }
#endif
}

void RouteWatch::drain() {
#ifdef Q_OS_LINUX
    // The messages themselves don't matter: the state is read afresh once they settle.
    char buffer[8192];
    bool fromKernel = false;
    // The socket doesn't block, so the loop ends with an error once the queue is empty.
    for (;;) {
        sockaddr_nl sender{};
        socklen_t senderSize = sizeof sender;
        const ssize_t size = ::recvfrom(fd_, buffer, sizeof buffer, 0,
                                        reinterpret_cast<sockaddr*>(&sender), &senderSize);
        if (size < 0) {
            // ENOBUFS: the kernel dropped messages for us; something did change.
            fromKernel = fromKernel || errno == ENOBUFS;
            if (errno == EINTR || errno == ENOBUFS) {
                continue;
            }
            break;
        }
        if (size == 0) {
            break;
        }
        // Port 0 is the kernel; messages from other processes start no timer.
        fromKernel = fromKernel || sender.nl_pid == 0;
    }
    if (fromKernel) {
        // Starting again restarts the wait: messages at 0, 100 and 200 ms give one signal at about
        // 450 ms.
        settle_.start();
    }
#endif
}

}  // namespace tandrel
