// Asking the desktop portal whether it is there and what it offers: a portal that takes longer
// than a moment to answer (starting up, busy) is waited for while the event loop goes on, and
// its answer is taken, not mistaken for a missing portal.
#include <QCoro/QCoroTask>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QDBusVirtualObject>
#include <QSemaphore>
#include <QThread>
#include <QTimer>
#include <QtTest>

#include "portal/desktop_portal.h"

using namespace tandrel;

namespace {

// Answers Properties.Get on the portal's path after `delayMs`, from a thread of its own, so
// that it answers whatever the test's thread does meanwhile.
class LatePortalObject : public QDBusVirtualObject {
  public:
    LatePortalObject(int delayMs, uint sources) : delayMs_(delayMs), sources_(sources) {}

    QString introspect(const QString&) const override { return {}; }

    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override {
        if (message.interface() != QLatin1String("org.freedesktop.DBus.Properties") ||
            message.member() != QLatin1String("Get")) {
            return false;
        }
        QDBusMessage reply = message.createReply(QVariant::fromValue(QDBusVariant(sources_)));
        QDBusConnection bus = connection;
        // Queued into this object's thread, whichever thread hands the call over.
        QMetaObject::invokeMethod(
            this,
            [this, reply, bus]() mutable {
                QTimer::singleShot(delayMs_, this, [reply, bus]() mutable { bus.send(reply); });
            },
            Qt::QueuedConnection);
        return true;
    }

  private:
    int delayMs_;
    uint sources_;
};

class LatePortal {
  public:
    LatePortal(int delayMs, uint sources) {
        thread_.start();
        object_ = new LatePortalObject(delayMs, sources);
        object_->moveToThread(&thread_);
        QSemaphore ready;
        QMetaObject::invokeMethod(object_, [this, &ready] {
            QDBusConnection bus =
                QDBusConnection::connectToBus(QDBusConnection::SessionBus, kConnection);
            registered_ = bus.registerVirtualObject(QString::fromLatin1(portal::kPath), object_) &&
                          bus.registerService(QString::fromLatin1(portal::kService));
            ready.release();
        });
        ready.acquire();
    }
    ~LatePortal() {
        QMetaObject::invokeMethod(object_, [this] {
            QDBusConnection bus(kConnection);
            bus.unregisterService(QString::fromLatin1(portal::kService));
            bus.unregisterObject(QString::fromLatin1(portal::kPath));
            delete object_;
        }, Qt::BlockingQueuedConnection);
        QDBusConnection::disconnectFromBus(kConnection);
        thread_.quit();
        thread_.wait();
    }
    bool isRegistered() const { return registered_; }

  private:
    static inline const QString kConnection = QStringLiteral("late-portal");
    QThread thread_;
    LatePortalObject* object_ = nullptr;
    bool registered_ = false;
};

}  // namespace

class DesktopPortalTest : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase() {
        QVERIFY2(QDBusConnection::sessionBus().isConnected(), "needs a session bus");
    }

    // Longer than a blocking call was ever allowed to take.
    void aSlowPortalIsWaitedForWhileTheLoopRuns() {
        LatePortal portal(4000, 3);
        QVERIFY(portal.isRegistered());
        int ticks = 0;
        QTimer tick;
        tick.setInterval(100);
        connect(&tick, &QTimer::timeout, this, [&ticks] { ++ticks; });
        tick.start();

        std::optional<bool> available;
        std::optional<QVariant> sources;
        // The closure outlives the coroutine that reads its captures.
        const auto ask = [&]() -> QCoro::Task<> {
            available = co_await portal::isAvailable();
            sources = co_await portal::property(QString::fromLatin1(portal::kScreenCast),
                                                QStringLiteral("AvailableSourceTypes"));
        };
        auto asking = ask();
        const int ticksAtStart = ticks;
        QTRY_VERIFY_WITH_TIMEOUT(sources.has_value(), 20000);
        QCOMPARE(available, std::optional<bool>(true));
        QVERIFY(sources->isValid());
        QCOMPARE(sources->toUInt(), 3u);
        // The window would have gone on redrawing all along.
        QVERIFY2(ticks - ticksAtStart >= 20, qPrintable(QString::number(ticks - ticksAtStart)));
    }
};

QTEST_GUILESS_MAIN(DesktopPortalTest)
#include "tst_desktop_portal.moc"
