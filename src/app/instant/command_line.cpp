/*
 * Turns the program's arguments into a Result: an outcome, the request to carry out and a text for
 * help, version or error. QCommandLineParser separates options from words, and the checks after it
 * decide which of them may be combined. The first check that fails returns at once, so their order
 * determines which message the user sees. Nothing is printed or started here; the caller acts on
 * the Result.
 */
#include "app/instant/command_line.h"

#include <QCommandLineParser>

namespace tandrel {

namespace {

// Builds a fresh Result, so whatever parse had already written into its own request is discarded.
CommandLine::Result failure(const QString& text) {
    return {CommandLine::Outcome::Error, {}, text};
}

}  // namespace

// The list must begin with the program name, as QCoreApplication::arguments() does, because
// QCommandLineParser skips the first entry.
CommandLine::Result CommandLine::parse(const QStringList& arguments) {
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Tandrel: capture, record and share with your team.\n\n"
                       "Commands (sent to the running program when there is one):\n"
                       "  (none)                          show the window\n"
                       "  capture region|window|screen    take a screenshot\n"
                       "  capture scroll                  scroll a window or area and take it "
                       "whole (X11)\n"
                       "  record screen|window|region     start a recording, or stop the "
                       "running one\n"
                       "  record last-region              record the last area of these "
                       "monitors again\n"
                       "  record pause                    pause the running recording, or "
                       "resume it"));
    // Makes "-copy" mean "--copy"; the default mode would read it as the short options c, o, p and
    // y.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")},
                                  QStringLiteral("Shows this help."));
    const QCommandLineOption version({QStringLiteral("v"), QStringLiteral("version")},
                                     QStringLiteral("Shows the version."));
    const QCommandLineOption delay(QStringLiteral("delay"),
                                   QStringLiteral("capture: waits this many seconds (0 to %1) "
                                                  "before the screen is taken.")
                                       .arg(InstantRequest::kMaxDelaySeconds),
                                   QStringLiteral("SECONDS"));
    const QCommandLineOption copy(QStringLiteral("copy"),
                                  QStringLiteral("capture: puts the screenshot on the clipboard "
                                                 "instead of opening its preview."));
    const QCommandLineOption upload(QStringLiteral("upload"),
                                    QStringLiteral("capture: uploads the screenshot at once "
                                                   "instead of opening its preview."));
    const QCommandLineOption text(QStringLiteral("text"),
                                  QStringLiteral("capture: reads the text in it and puts that on "
                                                 "the clipboard; no picture is kept."));
    const QCommandLineOption hidden(QStringLiteral("hidden"),
                                    QStringLiteral("Starts in the tray, the window hidden."));
    parser.addOptions({help, version, hidden, delay, copy, upload, text});
    // The positional arguments are declared for the help text: the parser does not enforce them,
    // so their number and spelling are checked below.
    parser.addPositionalArgument(QStringLiteral("command"), QStringLiteral("capture or record"),
                                 QStringLiteral("[capture|record]"));
    parser.addPositionalArgument(QStringLiteral("target"),
                                 QStringLiteral("region, window or screen"),
                                 QStringLiteral("[target]"));

    // Unlike process(), parse() neither prints nor exits on an error such as an unknown option or
    // a missing value, so the failure can be returned.
    if (!parser.parse(arguments)) {
        return failure(parser.errorText());
    }
    // Help and version come before the other checks, so "record --help" shows the help and not a
    // complaint about the missing target.
    if (parser.isSet(help)) {
        return {Outcome::Help, {}, parser.helpText()};
    }
    if (parser.isSet(version)) {
        return {Outcome::Version, {}, QStringLiteral("Tandrel %1").arg(TANDREL_VERSION)};
    }

    Result result;
    InstantRequest& request = result.request;
    const QStringList words = parser.positionalArguments();
    const bool captureOptions = parser.isSet(delay) || parser.isSet(copy) || parser.isSet(upload);
    const bool textOutsideCapture =
        parser.isSet(text) && (words.isEmpty() || words.first() != QLatin1String("capture"));
    // Skipped when another capture option is present, since every such path fails further down:
    // "--text --copy" without a command gets the message about --copy instead.
    if (textOutsideCapture && !captureOptions) {
        return failure(QStringLiteral("--text goes with capture"));
    }
    result.hidden = parser.isSet(hidden);
    // No command is a valid call: the result keeps its default request and carries the hidden
    // flag.
    if (words.isEmpty()) {
        if (captureOptions) {
            return failure(QStringLiteral("--delay, --copy and --upload go with capture"));
        }
        return result;
    }
    // Reached just when there is a command word; "--hidden" by itself has already returned above.
    if (result.hidden) {
        return failure(QStringLiteral("--hidden goes alone"));
    }
    const QString command = words.first();
    if (command != QLatin1String("capture") && command != QLatin1String("record")) {
        return failure(QStringLiteral("Unknown command '%1': use capture or record").arg(command));
    }
    const bool capturing = command == QLatin1String("capture");
    const QString choices =
        capturing ? QStringLiteral("region, window or screen")
                  : QStringLiteral("screen, window, region, last-region or pause");
    // After this check and the next exactly two words remain, which keeps words.at(1) in range
    // below.
    if (words.size() < 2) {
        return failure(QStringLiteral("%1 needs what to take: %2").arg(command, choices));
    }
    if (words.size() > 2) {
        return failure(QStringLiteral("Unexpected argument '%1'").arg(words.at(2)));
    }
    // readRecordWord fills the request itself. It runs before the option check, so "record foo
    // --copy" complains about foo first.
    if (!capturing) {
        if (!InstantRequest::readRecordWord(words.at(1), request)) {
            return failure(QStringLiteral("Unknown %1 target '%2': use %3")
                               .arg(command, words.at(1), choices));
        }
        if (captureOptions) {
            return failure(QStringLiteral("--delay, --copy and --upload go with capture"));
        }
        return result;
    }
    const auto target = InstantRequest::captureTarget(words.at(1));
    if (!target) {
        return failure(
            QStringLiteral("Unknown %1 target '%2': use %3").arg(command, words.at(1), choices));
    }
    request.target = *target;
    request.action = InstantRequest::Action::Capture;
    // Without --delay, delayMs keeps its default. An empty string from delayProblem means the
    // value is accepted; text that is not a number is not passed to it.
    if (parser.isSet(delay)) {
        bool number = false;
        const QString given = parser.value(delay);
        const double seconds = given.toDouble(&number);
        const QString problem =
            number ? InstantRequest::delayProblem(seconds) : QStringLiteral("not a number");
        if (!problem.isEmpty()) {
            return failure(QStringLiteral("Bad value '%1' for --delay: %2").arg(given, problem));
        }
        // Fractions of a second count: "1.5" gives 1500 ms, and "0.0004" rounds to 0.
        request.delayMs = qRound(seconds * 1000);
    }
    request.copy = parser.isSet(copy);
    request.upload = parser.isSet(upload);
    request.readText = parser.isSet(text);
    // --copy and --upload may be given together, and --text may be given with --delay; just the
    // mix of --text with either of the first two is refused.
    if (request.readText && (request.copy || request.upload)) {
        return failure(QStringLiteral("--text goes without --copy and --upload: it copies the "
                                      "text, not the picture"));
    }
    return result;
}

}  // namespace tandrel
