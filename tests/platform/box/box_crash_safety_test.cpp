// The box survives being killed at any moment: a writer process saving consistent states in
// bursts is killed (SIGKILL) at random moments, many times over the same folder. After each kill
// the box must load the last state reported saved or the one after it (saved but not yet
// reported), never an empty or mixed one, and the backup must hold that state or the one before.
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtTest>
#include <csignal>

#include "platform/json_parse.h"
#include "platform/storage_box.h"

using namespace tandrel;

namespace {

constexpr int kRounds = 40;

// The state number of a box's contents, or -1 when its keys disagree (a mixed state).
qint64 stateOf(const Json& contents) {
    if (contents.empty()) {
        return 0;
    }
    const auto counter = contents.find("counter");
    const auto profile = contents.find("profile");
    const auto list = contents.find("CAPTURE");
    if (counter == contents.end() || profile == contents.end() || list == contents.end() ||
        !counter->is_number_integer() || !list->is_string()) {
        return -1;
    }
    const qint64 n = counter->get<qint64>();
    if (profile->value("state", qint64(-1)) != n) {
        return -1;
    }
    const Json records = Json::parse(list->get<std::string>(), nullptr, false);
    if (!records.is_array() || qint64(records.size()) != n % 7) {
        return -1;
    }
    for (const auto& record : records) {
        if (record.value("state", qint64(-1)) != n) {
            return -1;
        }
    }
    return n;
}

// The state a file holds as the box would read it: -2 when it is missing or unreadable.
qint64 fileState(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return -2;
    }
    const QByteArray bytes = file.readAll();
    const Json parsed = parseJson(std::string_view(bytes.constData(), size_t(bytes.size())));
    return parsed.is_object() ? stateOf(parsed) : -2;
}

// The numbers after "<word> " in the writer's output, in order.
QList<qint64> reported(const QByteArray& output, const QByteArray& word) {
    QList<qint64> numbers;
    for (const QByteArray& line : output.split('\n')) {
        if (line.startsWith(word + ' ')) {
            numbers << line.mid(word.size() + 1).toLongLong();
        }
    }
    return numbers;
}

}  // namespace

class BoxCrashSafetyTest : public QObject {
    Q_OBJECT
  private slots:
    void killedWriterLeavesLastOrPreviousState();
};

void BoxCrashSafetyTest::killedWriterLeavesLastOrPreviousState() {
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    StorageBox probe(QStringLiteral("Tandrel.prod"), folder.path());
    QRandomGenerator random(QRandomGenerator::global()->generate());
    qint64 expectedLoad = 0;
    int killsWhileSaving = 0;
    for (int round = 0; round < kRounds; ++round) {
        QProcess writer;
        writer.start(QStringLiteral(BOX_BURST_WRITER), {folder.path()});
        QVERIFY2(writer.waitForStarted(), qPrintable(writer.errorString()));
        // Some kills land before or during the load, most amid the bursts of saves.
        QTest::qWait(int(random.bounded(0, 300)));
        ::kill(pid_t(writer.processId()), SIGKILL);
        QVERIFY(writer.waitForFinished(10000));
        const QByteArray output = writer.readAllStandardOutput();
        const QList<qint64> loaded = reported(output, "loaded");
        const QList<qint64> saved = reported(output, "saved");
        QVERIFY(loaded.size() <= 1);
        if (!loaded.isEmpty()) {
            QCOMPARE(loaded.first(), expectedLoad);
        }
        const qint64 lastSaved = saved.isEmpty() ? expectedLoad : saved.last();

        const qint64 mainState = fileState(probe.mainPath());
        const qint64 backupState = fileState(probe.backupPath());
        // A main file caught mid-save is never visible: the old one stays until the new one is
        // complete.
        QVERIFY2(mainState == lastSaved || mainState == lastSaved + 1 || lastSaved == 0,
                 qPrintable(QStringLiteral("round %1: main holds %2, last saved %3")
                                .arg(round).arg(mainState).arg(lastSaved)));
        if (lastSaved > 0) {
            QVERIFY2(backupState == mainState || backupState == mainState - 1,
                     qPrintable(QStringLiteral("round %1: backup holds %2, main %3")
                                    .arg(round).arg(backupState).arg(mainState)));
        }
        if (mainState == lastSaved + 1) {
            ++killsWhileSaving;
        }

        probe.load();
        const qint64 state = stateOf(probe.contents());
        QVERIFY2(state >= 0, qPrintable(QStringLiteral("round %1: mixed state").arg(round)));
        QVERIFY(state == lastSaved || state == lastSaved + 1);
        expectedLoad = state;
    }
    QVERIFY2(expectedLoad > 0, "the writer never saved");
    qInfo("%d rounds, final state %lld, %d kills between a save and its report", kRounds,
          static_cast<long long>(expectedLoad), killsWhileSaving);
}

QTEST_GUILESS_MAIN(BoxCrashSafetyTest)
#include "box_crash_safety_test.moc"
