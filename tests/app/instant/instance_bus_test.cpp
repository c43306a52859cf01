// The running program's bus interface, called from outside the way scripts and desktops do
// (dbus-send), on the test session's private bus.
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QtTest>

#include "app/instant/instance_bus.h"

using tandrel::CaptureMode;
using tandrel::InstanceBus;
using tandrel::InstantRequest;

namespace {

struct Call {
    // -1 stands for a call that did not finish in time, so it cannot be mistaken for success.
    int exitCode = -1;
    QString output;
};

// dbus-send against the interface; the event loop goes on meanwhile so this process answers.
Call send(const QStringList& methodAndArguments) {
    QProcess process;
    // dbus-send prints error replies on stderr. Merging the channels puts them into output, where
    // the tests look for error names and messages.
    process.setProcessChannelMode(QProcess::MergedChannels);
    // With --print-reply the tool waits for the answer and exits non-zero on an error reply;
    // without it the exit code would say nothing about the call.
    process.start("dbus-send", QStringList{"--session", "--print-reply",
                                           "--dest=" + QString::fromLatin1(InstanceBus::kService),
                                           QString::fromLatin1(InstanceBus::kPath)} +
                                   methodAndArguments);
    // The service being called lives in this same process. waitForFinished() would block the event
    // loop, the call would go unanswered and both sides would wait; qWaitFor() keeps handling
    // events for up to 15 seconds.
    if (!QTest::qWaitFor([&] { return process.state() == QProcess::NotRunning; }, 15000)) {
        process.kill();
        // Gives exit code -1 and no output, so a test looking for a certain error text fails as
        // well.
        return {};
    }
    return {process.exitCode(), QString::fromUtf8(process.readAll())};
}

// dbus-send takes the member as one word, the interface name, a dot and the method, so "Show"
// becomes the interface followed by ".Show".
QString method(const char* name) {
    return QString::fromLatin1(InstanceBus::kInterface) + '.' + QString::fromLatin1(name);
}

}  // namespace

class InstanceBusTest : public QObject {
    Q_OBJECT

  private:
    // Filled by the handler given to bus_, in the order the calls arrive.
    QList<InstantRequest> received_;
    // What the handler returns: empty accepts the request, other text refuses it and becomes the
    // error message.
    QString refusal_;
    std::unique_ptr<InstanceBus> bus_;

  private slots:
    void initTestCase() {
        QVERIFY2(QDBusConnection::sessionBus().isConnected(), "needs a session bus");
        // The handler records the request first and then returns refusal_ as it stands at that
        // moment, so a test can set it just before calling.
        bus_ = std::make_unique<InstanceBus>([this](const InstantRequest& request) {
            received_.append(request);
            return refusal_;
        });
        // The rest depends on owning the name: otherwise dbus-send would reach another owner or
        // nobody.
        QCOMPARE(bus_->claim(), InstanceBus::Claim::Owned);
    }

    // Runs before each test and each data row. bus_ is kept, since it is claimed once for the
    // whole class.
    void init() {
        received_.clear();
        refusal_.clear();
    }

    void callsBecomeRequests() {
        // Arguments go by position: target, delay in seconds, copy, upload. The 1.5 must arrive as
        // 1500 ms.
        Call call = send({method("Capture"), "string:region", "double:1.5", "boolean:true",
                          "boolean:false"});
        QCOMPARE(call.exitCode, 0);
        call = send({method("Record"), "string:window"});
        QCOMPARE(call.exitCode, 0);
        call = send({method("Show")});
        QCOMPARE(call.exitCode, 0);
        // send() waits for each reply, so the three requests are in the order they were sent.
        QCOMPARE(received_.size(), 3);
        QCOMPARE(received_[0].action, InstantRequest::Action::Capture);
        QCOMPARE(received_[0].target, CaptureMode::Region);
        QCOMPARE(received_[0].delayMs, 1500);
        QVERIFY(received_[0].copy);
        QVERIFY(!received_[0].upload);
        QCOMPARE(received_[1].action, InstantRequest::Action::Record);
        QCOMPARE(received_[1].target, CaptureMode::Window);
        QCOMPARE(received_[2].action, InstantRequest::Action::Show);
        QVERIFY(!received_[0].readText);
    }

    // An area, the last area again, and the pause reach the recorder as the command line's.
    void recordingWordsBecomeRequests() {
        for (const char* word : {"region", "last-region", "pause"}) {
            const Call call = send({method("Record"), QStringLiteral("string:") + word});
            QCOMPARE(call.exitCode, 0);
        }
        QCOMPARE(received_.size(), 3);
        QCOMPARE(received_[0].target, CaptureMode::Region);
        QVERIFY(!received_[0].sameArea && !received_[0].pause);
        QCOMPARE(received_[1].target, CaptureMode::Region);
        QVERIFY(received_[1].sameArea && !received_[1].pause);
        // Only the flag is compared for a pause; its target is left open here.
        QVERIFY(received_[2].pause);
        for (const InstantRequest& request : received_) {
            QCOMPARE(request.action, InstantRequest::Action::Record);
        }
    }

    // The area's text, not its picture.
    void captureTextIsARegionRead() {
        // Takes no arguments: region, no delay and no picture options are implied by the method
        // itself.
        const Call call = send({method("CaptureText")});
        QCOMPARE(call.exitCode, 0);
        QCOMPARE(received_.size(), 1);
        QCOMPARE(received_[0].action, InstantRequest::Action::Capture);
        QCOMPARE(received_[0].target, CaptureMode::Region);
        QVERIFY(received_[0].readText);
        QVERIFY(!received_[0].copy && !received_[0].upload);
    }

    void badArgumentsAreNamed_data() {
        QTest::addColumn<QStringList>("call");
        QTest::addColumn<QString>("error");
        QTest::newRow("unknown capture target")
            << QStringList{method("Capture"), "string:desk", "double:0", "boolean:false", "boolean:false"}
            << "org.freedesktop.DBus.Error.InvalidArgs: target:";
        QTest::newRow("negative delay")
            << QStringList{method("Capture"), "string:screen", "double:-2", "boolean:false", "boolean:false"}
            << "org.freedesktop.DBus.Error.InvalidArgs: delay_seconds:";
        // A finite number, but 1e300 seconds is 1e303 ms, far beyond an int. Converting such a
        // double to int is undefined in C++, so the range has to be checked before the conversion.
        QTest::newRow("endless delay")
            << QStringList{method("Capture"), "string:screen", "double:1e300", "boolean:false", "boolean:false"}
            << "org.freedesktop.DBus.Error.InvalidArgs: delay_seconds:";
        QTest::newRow("unknown record target")
            << QStringList{method("Record"), "string:desk"}
            << "org.freedesktop.DBus.Error.InvalidArgs: target:";
        // One int32 does not fit the signature of Capture, so the call is turned down as an
        // unknown method, not as a bad argument.
        QTest::newRow("arguments of the wrong type")
            << QStringList{method("Capture"), "int32:3"} << "org.freedesktop.DBus.Error.UnknownMethod";
    }

    void badArgumentsAreNamed() {
        QFETCH(QStringList, call);
        QFETCH(QString, error);
        const Call answer = send(call);
        QVERIFY(answer.exitCode != 0);
        QVERIFY2(answer.output.contains(error), qPrintable(answer.output));
        // Bad arguments must be stopped before the handler; a request that got this far would have
        // been recorded.
        QVERIFY(received_.isEmpty());
    }

    void aRefusedRequestSaysWhy() {
        // The arguments below are valid, so the error can come only from the handler's answer.
        refusal_ = QStringLiteral("A screenshot is already being taken");
        const Call answer = send({method("Capture"), "string:screen", "double:0",
                                  "boolean:false", "boolean:false"});
        QVERIFY(answer.exitCode != 0);
        QVERIFY2(answer.output.contains("Error.Refused: A screenshot is already being taken"),
                 qPrintable(answer.output));
    }

    void isIntrospectable() {
        // Introspect belongs to the standard D-Bus interface, so the full name is written out
        // instead of going through method().
        const Call answer = send({"org.freedesktop.DBus.Introspectable.Introspect"});
        QCOMPARE(answer.exitCode, 0);
        QVERIFY(answer.output.contains("<interface name=\"" + QString::fromLatin1(InstanceBus::kInterface) + "\">"));
        QVERIFY(answer.output.contains("<arg name=\"delay_seconds\" type=\"d\" direction=\"in\"/>"));
        QVERIFY(answer.output.contains("<method name=\"Record\">"));
        // No closing bracket in the fragment: a method without arguments may be written as a
        // self-closing element, while Record above has an argument inside it.
        QVERIFY(answer.output.contains("<method name=\"CaptureText\""));
        QVERIFY(answer.output.contains("<property name=\"Version\" type=\"s\" access=\"read\"/>"));
    }

    // A second program finds the name taken and leaves it to the first.
    void aSecondClaimFindsTheFirst() {
        // A connection of its own has its own identity on the bus, so it can stand for another
        // program although it lives in this process.
        QDBusConnection other = QDBusConnection::connectToBus(QDBusConnection::SessionBus, "second");
        // Its handler is empty, which is fine because it does not get the name and so receives no
        // calls.
        InstanceBus second({}, nullptr);
        QVERIFY(other.isConnected());
        // bus_ stays null from here on. Test slots run in the order they are declared, so tests
        // that need the service must stay above this one.
        bus_.reset();  // the first program ends ...
        // The name can be registered only if the reset gave it up: registerService() does not
        // queue by default and would report failure while someone else held it.
        QCOMPARE(other.interface()->registerService(QString::fromLatin1(InstanceBus::kService)).value(),
                 QDBusConnectionInterface::ServiceRegistered);  // ... another takes its place
        QCOMPARE(second.claim(), InstanceBus::Claim::TakenByAnother);
        other.interface()->unregisterService(QString::fromLatin1(InstanceBus::kService));
        QDBusConnection::disconnectFromBus("second");
    }
};

QTEST_GUILESS_MAIN(InstanceBusTest)
#include "instance_bus_test.moc"
