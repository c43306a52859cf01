/*
 * Feeds argument lists to CommandLine::parse() and checks the outcome, the request built and the
 * text for the user. Most checks are table driven: a _data function fills rows, and the function
 * of the same name runs once for each. Good input must give the Run outcome with the expected
 * request fields, bad input an Error whose text contains a given fragment. Text and record
 * requests are also turned back into words, since describe() has to agree with what was typed.
 */
#include <QtTest>

#include "app/instant/command_line.h"

using tandrel::CaptureMode;
using tandrel::CommandLine;
using tandrel::InstantRequest;

// QTest columns hold their values as QVariant, so an enum used as a column has to be declared as a
// metatype. The macro belongs at global scope, outside any namespace.
Q_DECLARE_METATYPE(CommandLine::Outcome)
Q_DECLARE_METATYPE(InstantRequest::Action)
Q_DECLARE_METATYPE(CaptureMode)

class CommandLineTest : public QObject {
    Q_OBJECT

  private slots:
    void requests_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<InstantRequest::Action>("action");
        QTest::addColumn<CaptureMode>("target");
        QTest::addColumn<int>("delayMs");
        QTest::addColumn<bool>("copy");
        QTest::addColumn<bool>("upload");
        using A = InstantRequest::Action;
        // Screen only fills the column here; requests() does not compare the target of a Show.
        QTest::newRow("nothing shows the window") << QStringList{} << A::Show << CaptureMode::Screen << 0 << false << false;
        QTest::newRow("capture region") << QStringList{"capture", "region"} << A::Capture << CaptureMode::Region << 0 << false << false;
        QTest::newRow("capture window --copy") << QStringList{"capture", "window", "--copy"} << A::Capture << CaptureMode::Window << 0 << true << false;
        // Options may come before the command, and a delay may be fractional: 2.5 seconds becomes
        // 2500 ms.
        QTest::newRow("options before the command") << QStringList{"--upload", "--delay", "2.5", "capture", "screen"} << A::Capture << CaptureMode::Screen << 2500 << false << true;
        // The value may be joined to the option by an equals sign, and zero, the low end of the
        // range, is accepted.
        QTest::newRow("--delay=S form") << QStringList{"capture", "region", "--delay=0"} << A::Capture << CaptureMode::Region << 0 << false << false;
        QTest::newRow("copy and upload together") << QStringList{"capture", "screen", "--copy", "--upload"} << A::Capture << CaptureMode::Screen << 0 << true << true;
        QTest::newRow("record screen") << QStringList{"record", "screen"} << A::Record << CaptureMode::Screen << 0 << false << false;
        QTest::newRow("record window") << QStringList{"record", "window"} << A::Record << CaptureMode::Window << 0 << false << false;
    }

    void requests() {
        QFETCH(QStringList, arguments);
        QFETCH(InstantRequest::Action, action);
        QFETCH(CaptureMode, target);
        QFETCH(int, delayMs);
        QFETCH(bool, copy);
        QFETCH(bool, upload);
        // The program's name goes first, as in argv; parse() is given it in every call here, so
        // the words of the row start at index 1.
        const auto result = CommandLine::parse(QStringList{"tandrel"} + arguments);
        // Checked before the fields, so that a rejected row prints the parser's own message
        // instead of a puzzling field mismatch.
        QVERIFY2(result.outcome == CommandLine::Outcome::Run, qPrintable(result.text));
        QCOMPARE(result.request.action, action);
        // Showing the window has no target, so the value left in that field is not part of the
        // contract.
        if (action != InstantRequest::Action::Show) {
            QCOMPARE(result.request.target, target);
        }
        QCOMPARE(result.request.delayMs, delayMs);
        QCOMPARE(result.request.copy, copy);
        QCOMPARE(result.request.upload, upload);
    }

    // --text reads the area's words onto the clipboard, and says so when the request is shown.
    void textRequests_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<CaptureMode>("target");
        QTest::addColumn<int>("delayMs");
        QTest::newRow("region") << QStringList{"capture", "region", "--text"} << CaptureMode::Region << 0;
        // The option stands first here to show that its place does not matter; the delay of 1
        // second becomes 1000 ms.
        QTest::newRow("screen after a delay") << QStringList{"--text", "capture", "screen", "--delay", "1"} << CaptureMode::Screen << 1000;
    }
    void textRequests() {
        QFETCH(QStringList, arguments);
        QFETCH(CaptureMode, target);
        QFETCH(int, delayMs);
        const auto result = CommandLine::parse(QStringList{"tandrel"} + arguments);
        QVERIFY2(result.outcome == CommandLine::Outcome::Run, qPrintable(result.text));
        QCOMPARE(result.request.action, InstantRequest::Action::Capture);
        QCOMPARE(result.request.target, target);
        QCOMPARE(result.request.delayMs, delayMs);
        QVERIFY(result.request.readText);
        // Although the words end up on the clipboard, copy stays false: that flag belongs to the
        // picture, and badInput_data() has the two options refused together.
        QVERIFY(!result.request.copy && !result.request.upload);
        // The description puts the option last wherever it was typed, as in the second row, where
        // it came first. The leading space makes sure it is a word of its own.
        QVERIFY2(result.request.describe().endsWith(" --text"), qPrintable(result.request.describe()));
        // A plain capture must leave the flag off, or each region capture would turn into a text
        // read.
        QVERIFY(!CommandLine::parse({"tandrel", "capture", "region"}).request.readText);
    }

    // The recording's own words: an area (framed, or the last one again) and the pause; each
    // reads back as it was typed, as the running program is sent it.
    void recordRequests_data() {
        QTest::addColumn<QString>("word");
        QTest::addColumn<CaptureMode>("target");
        QTest::addColumn<bool>("sameArea");
        QTest::addColumn<bool>("pause");
        QTest::newRow("region") << "region" << CaptureMode::Region << false << false;
        // There is no separate target for the last area: it is Region with sameArea set.
        QTest::newRow("last region") << "last-region" << CaptureMode::Region << true << false;
        // Pausing takes no area, and the target stays Screen. The pause flag alone separates this
        // row from the next one.
        QTest::newRow("pause") << "pause" << CaptureMode::Screen << false << true;
        QTest::newRow("screen") << "screen" << CaptureMode::Screen << false << false;
    }
    void recordRequests() {
        QFETCH(QString, word);
        QFETCH(CaptureMode, target);
        QFETCH(bool, sameArea);
        QFETCH(bool, pause);
        const auto result = CommandLine::parse({"tandrel", "record", word});
        QVERIFY2(result.outcome == CommandLine::Outcome::Run, qPrintable(result.text));
        QCOMPARE(result.request.action, InstantRequest::Action::Record);
        QCOMPARE(result.request.target, target);
        QCOMPARE(result.request.sameArea, sameArea);
        QCOMPARE(result.request.pause, pause);
        // The way back cannot go by target alone: "pause" and "screen" both have Screen, "region"
        // and "last-region" both have Region, so recordWord() must take the two flags into
        // account.
        QCOMPARE(result.request.recordWord(), word);
        QCOMPARE(result.request.describe(), "record " + word);
    }

    void badInput_data() {
        QTest::addColumn<QStringList>("arguments");
        // A fragment the error text must contain, not the whole text, so rows can name just the
        // part that matters to them.
        QTest::addColumn<QString>("message");
        QTest::newRow("unknown option") << QStringList{"--bogus"} << "Unknown option 'bogus'";
        QTest::newRow("unknown command") << QStringList{"shoot"} << "Unknown command 'shoot'";
        QTest::newRow("capture without a target") << QStringList{"capture"} << "capture needs what to take: region, window or screen";
        QTest::newRow("unknown capture target") << QStringList{"capture", "desk"} << "Unknown capture target 'desk'";
        QTest::newRow("unknown record target") << QStringList{"record", "desk"} << "Unknown record target 'desk': use screen, window, region, last-region or pause";
        // The error must quote the word as typed, so the user sees which one was refused.
        QTest::newRow("record cannot scroll") << QStringList{"record", "scroll"} << "Unknown record target 'scroll'";
        QTest::newRow("an argument too many") << QStringList{"capture", "screen", "now"} << "Unexpected argument 'now'";
        QTest::newRow("delay without a value") << QStringList{"capture", "screen", "--delay"} << "Missing value after '--delay'";
        QTest::newRow("delay not a number") << QStringList{"capture", "screen", "--delay", "soon"} << "Bad value 'soon' for --delay: not a number";
        // The -1 has to be taken as the value of --delay, not as an option of its own, for this
        // message to appear.
        QTest::newRow("negative delay") << QStringList{"capture", "screen", "--delay", "-1"} << "Bad value '-1' for --delay";
        // One second past the limit; the fragment checks that the message tells the allowed range.
        QTest::newRow("delay beyond a minute") << QStringList{"capture", "screen", "--delay", "61"} << "from 0 to 60";
        // "nan" can convert to a double, and then both nan < 0 and nan > 60 are false. A plain
        // test for values outside the range would let it through, so it needs its own row.
        QTest::newRow("delay that is not finite") << QStringList{"capture", "screen", "--delay", "nan"} << "Bad value 'nan' for --delay";
        // Without a command the request would be to show the window, where these options have no
        // meaning; they are refused rather than ignored.
        QTest::newRow("capture options without capture") << QStringList{"--copy"} << "--delay, --copy and --upload go with capture";
        QTest::newRow("hidden with a command") << QStringList{"--hidden", "capture", "screen"} << "--hidden goes alone";
        QTest::newRow("capture options on record") << QStringList{"record", "screen", "--upload"} << "--delay, --copy and --upload go with capture";
        QTest::newRow("text alone") << QStringList{"--text"} << "--text goes with capture";
        QTest::newRow("text on record") << QStringList{"record", "window", "--text"} << "--text goes with capture";
        // Reading text excludes the picture options, which is why textRequests() can expect both
        // of them off.
        QTest::newRow("text with copy") << QStringList{"capture", "region", "--text", "--copy"} << "--text goes without --copy and --upload";
    }

    void badInput() {
        QFETCH(QStringList, arguments);
        QFETCH(QString, message);
        const auto result = CommandLine::parse(QStringList{"tandrel"} + arguments);
        QCOMPARE(result.outcome, CommandLine::Outcome::Error);
        // On failure the full message is printed, which shows how the wording differs from the
        // fragment.
        QVERIFY2(result.text.contains(message), qPrintable(result.text));
    }

    void hiddenStartsInTheTray() {
        const auto hidden = CommandLine::parse({"tandrel", "--hidden"});
        QCOMPARE(hidden.outcome, CommandLine::Outcome::Run);
        // The flag sits on the result, not in the request: the action is still Show, so a caller
        // that looks at the request alone would open the window.
        QVERIFY(hidden.hidden);
        QCOMPARE(hidden.request.action, InstantRequest::Action::Show);
        QVERIFY(!CommandLine::parse({"tandrel"}).hidden);
    }

    void helpAndVersion() {
        const auto help = CommandLine::parse({"tandrel", "--help"});
        QCOMPARE(help.outcome, CommandLine::Outcome::Help);
        // The help text is compared by fragments, so these two usage forms must stay spelled
        // exactly like this.
        QVERIFY(help.text.contains("capture region|window|screen"));
        QVERIFY(help.text.contains("--delay <SECONDS>"));
        const auto version = CommandLine::parse({"tandrel", "--version"});
        QCOMPARE(version.outcome, CommandLine::Outcome::Version);
        // Adjacent literals are joined at compile time, so TANDREL_VERSION has to expand to a
        // string literal. With a version of 1.2 the text would be "Tandrel 1.2".
        QCOMPARE(version.text, QStringLiteral("Tandrel " TANDREL_VERSION));
    }
};

// Parsing needs no windows, so a QCoreApplication is enough and the test runs without a display.
QTEST_GUILESS_MAIN(CommandLineTest)
#include "command_line_test.moc"
