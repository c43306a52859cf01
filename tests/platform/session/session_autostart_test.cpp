// The autostart entry: written so that the session starts exactly the given executable with
// "--hidden" (checked by desktop-file-validate and by reading the Exec line back the way the
// desktop entry rules read it), removed again, and a change that cannot be made leaves an error.
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include "platform/session/session_autostart.h"

using namespace tandrel;

namespace {

// Names the entry file and is also expected as its Icon value.
const QString kId = QStringLiteral("app.tandrel.Desktop");

// The value of `key` with the string escapes undone.
QString entryValue(const QString& text, const QString& key) {
    for (const QString& line : text.split(QLatin1Char('\n'))) {
        // The key has to start the line and be followed directly by '=', so asking for Exec does
        // not match the TryExec line. The first match wins, whatever group it is in.
        if (!line.startsWith(key + QLatin1Char('='))) continue;
        QString value;
        const QString raw = line.mid(key.size() + 1);
        for (int i = 0; i < raw.size(); ++i) {
            // Undoes only the string layer: \s, \n and \t become their characters, and any other
            // escaped character stands for itself. The quoting of Exec is a second layer, left to
            // execArguments. Four backslashes in the file become two here and one there. A lone
            // backslash at the very end is kept.
            if (raw[i] == QLatin1Char('\\') && i + 1 < raw.size()) {
                const QChar next = raw[++i];
                value += next == QLatin1Char('s')   ? QChar(' ')
                         : next == QLatin1Char('n') ? QChar('\n')
                         : next == QLatin1Char('t') ? QChar('\t')
                                                    : next;
            } else {
                value += raw[i];
            }
        }
        return value;
    }
    return {};
}

// The arguments of an Exec value: spaces separate, double quotes group, and inside them a
// backslash takes the next '"', '`', '$' or '\' literally; "%%" is a percent sign.
QStringList execArguments(const QString& exec) {
    QStringList arguments;
    QString current;
    // started tells an argument that is empty but quoted from no argument at all: "" adds an empty
    // string, while several spaces in a row add nothing.
    bool quoted = false, started = false;
    for (int i = 0; i < exec.size(); ++i) {
        const QChar c = exec[i];
        if (quoted) {
            // Before any other character the backslash is ordinary text and is kept, through the
            // last branch.
            if (c == QLatin1Char('\\') && i + 1 < exec.size() &&
                QStringLiteral("\"`$\\").contains(exec[i + 1])) {
                current += exec[++i];
            } else if (c == QLatin1Char('"')) {
                quoted = false;
            } else {
                current += c;
            }
        } else if (c == QLatin1Char(' ')) {
            if (started) arguments << current;
            current.clear();
            started = false;
        } else if (c == QLatin1Char('"')) {
            // Quotes do not end an argument, so a quoted part joins the text right beside it: a"b
            // c"d is the single argument ab cd.
            quoted = started = true;
        } else {
            current += c;
            started = true;
        }
    }
    // The last argument has no space after it to close it.
    if (started) arguments << current;
    // Done after splitting, on finished arguments: 100%%u becomes 100%u.
    for (QString& argument : arguments) argument.replace(QStringLiteral("%%"), QStringLiteral("%"));
    return arguments;
}

// A file that cannot be opened reads as empty, so the comparisons in the test fail instead of this
// helper.
QString readAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

}  // namespace

class SessionAutostartTest : public QObject {
    Q_OBJECT
  private:
    // Replaced by init for every test function and data row, which also deletes the folder of the
    // previous one.
    std::unique_ptr<QTemporaryDir> config_;

    static SessionAutostart entry(const QString& executable = QStringLiteral("/usr/bin/tandrel")) {
        return SessionAutostart(kId, QStringLiteral("Tandrel"), executable,
                                {QStringLiteral("--hidden")});
    }

  private slots:
    void init() {
        config_ = std::make_unique<QTemporaryDir>();
        // Points the autostart folder into the temporary one, so the tests never touch the user's
        // own entries. It has to be set before a SessionAutostart is asked for its path.
        qputenv("XDG_CONFIG_HOME", config_->path().toUtf8());
    }

    void offUntilWritten() {
        SessionAutostart autostart = entry();
        QCOMPARE(autostart.entryPath(), config_->path() + "/autostart/" + kId + ".desktop");
        QVERIFY(!autostart.isEnabled());
        // Switching off what was never on succeeds and leaves no file behind.
        QVERIFY(autostart.setEnabled(false));
        QVERIFY(!QFile::exists(autostart.entryPath()));
    }

    // Each path carries characters that one of the layers treats specially: spaces split
    // arguments, quotes, '$', '`' and backslashes need escaping inside quotes, and '%' introduces
    // a field code.
    void entryStartsTheExecutableHidden_data() {
        QTest::addColumn<QString>("executable");
        QTest::newRow("plain") << "/usr/bin/tandrel";
        QTest::newRow("space") << "/home/sam lee/Tandrel build/tandrel";
        QTest::newRow("quotes") << "/opt/it's \"ours\"/tandrel";
        QTest::newRow("shell characters") << "/opt/$HOME;`id`|&(x)/tandrel";
        // The C++ literal holds a single backslash in the path.
        QTest::newRow("backslash") << "/opt/back\\slash/tandrel";
        QTest::newRow("percent") << "/opt/100%u/tandrel";
        QTest::newRow("non-ASCII") << QStringLiteral("/home/zo\u00EB/\u30BF\u30F3/tandrel");
    }

    void entryStartsTheExecutableHidden() {
        QFETCH(QString, executable);
        SessionAutostart autostart = entry(executable);
        QVERIFY2(autostart.setEnabled(true), qPrintable(autostart.error()));
        QVERIFY(autostart.isEnabled());

        QProcess validate;
        validate.start(QStringLiteral("desktop-file-validate"), {autostart.entryPath()});
        // This also fails when the program could not be started.
        QVERIFY2(validate.waitForFinished(), "desktop-file-validate is not installed");
        QVERIFY2(validate.exitCode() == 0, validate.readAllStandardOutput().constData());

        const QString text = readAll(autostart.entryPath());
        // Exactly two arguments must come back: a path split at its space, or a character lost or
        // added by escaping, shows up as a different list.
        QCOMPARE(execArguments(entryValue(text, QStringLiteral("Exec"))),
                 (QStringList{executable, QStringLiteral("--hidden")}));
        // TryExec is a plain path and not a command line, so it is compared after the string layer
        // alone: no quotes around it and no doubled percent sign.
        QCOMPARE(entryValue(text, QStringLiteral("TryExec")), executable);
        QCOMPARE(entryValue(text, QStringLiteral("Icon")), kId);

        // Switching off deletes the entry instead of marking it as hidden.
        QVERIFY(autostart.setEnabled(false));
        QVERIFY(!QFile::exists(autostart.entryPath()));
        QVERIFY(!autostart.isEnabled());
    }

    // The desktop's own session settings switch an entry off without removing it.
    void entrySwitchedOffByTheDesktop_data() {
        QTest::addColumn<QString>("line");
        QTest::addColumn<bool>("enabled");
        QTest::newRow("Hidden") << "Hidden=true" << false;
        QTest::newRow("GNOME off") << "X-GNOME-Autostart-enabled=false" << false;
        // The key is the same as in the row before, so its value has to decide and not its mere
        // presence.
        QTest::newRow("GNOME on") << "X-GNOME-Autostart-enabled=true" << true;
    }

    void entrySwitchedOffByTheDesktop() {
        QFETCH(QString, line);
        QFETCH(bool, enabled);
        SessionAutostart autostart = entry();
        // The entry is written by hand here, without setEnabled, so the folder has to be made
        // first.
        QVERIFY(QDir().mkpath(SessionAutostart::folder()));
        QFile file(autostart.entryPath());
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(("[Desktop Entry]\nType=Application\nName=Tandrel\nExec=tandrel --hidden\n" +
                    line + "\n")
                       .toUtf8());
        // Closed before the check, so that the buffered text is on disk when isEnabled reads it.
        file.close();
        QCOMPARE(autostart.isEnabled(), enabled);
    }

    void unwritableEntryIsAnError_data() {
        QTest::addColumn<QString>("executable");
        QTest::addColumn<bool>("folderIsAFile");
        QTest::newRow("folder is a file") << "/usr/bin/tandrel" << true;
        // Written as it is, the text after the break would become a line of its own in the entry,
        // so such a path is refused.
        QTest::newRow("line break in the path") << "/opt/a\nTerminal=true/tandrel" << false;
        // Refused because it does not say which executable is meant: the result would depend on
        // the search path of the session.
        QTest::newRow("relative path") << "tandrel" << false;
    }

    void unwritableEntryIsAnError() {
        QFETCH(QString, executable);
        QFETCH(bool, folderIsAFile);
        if (folderIsAFile) {
            // A plain file where the autostart folder belongs keeps the folder from being created,
            // and so the entry from being written.
            QFile blocker(SessionAutostart::folder());
            QVERIFY(blocker.open(QIODevice::WriteOnly));
        }
        SessionAutostart autostart = entry(executable);
        QVERIFY(!autostart.setEnabled(true));
        QVERIFY(!autostart.error().isEmpty());
        // A refused change must leave nothing behind, not even a partly written entry.
        QVERIFY(!QFileInfo(autostart.entryPath()).exists());
        QVERIFY(!autostart.isEnabled());
    }
};

QTEST_GUILESS_MAIN(SessionAutostartTest)
#include "session_autostart_test.moc"
