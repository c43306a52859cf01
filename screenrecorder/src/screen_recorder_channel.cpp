/*
 * Turns named method calls into operations on one recording session at a time and reports through
 * signals how a recording ended. Arguments are checked first and gathered in a RecordingRequest;
 * blocking work (listing, opening, finishing) then runs on the thread pool while a coroutine waits
 * for it. Start, stop and the handling of a recording that ended by itself queue up through
 * takeTurn() and endTurn(), so no two of them change session_ and endedResult_ at once. The
 * channel may be destroyed during a wait, so these coroutines check a QPointer to it before
 * touching members again.
 */
#include "screenrecorder/screen_recorder_channel.h"

#include <qcoro/qcorofuture.h>
#include <QPointer>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>

#include <cmath>
#include <limits>

#include "recordable_window.h"
#include "recorder_error.h"
#include "recording_session.h"
#include "screenrecorder/recorder_error_codes.h"
#include "screenrecorder/recorder_messages.h"
#include "sound_source_list.h"
#include "window_list.h"

namespace tandrel {

namespace {

// What the pool task hands back from a start: session is null exactly when result is a failure.
struct StartOutcome {
    std::shared_ptr<RecordingSession> session;
    MethodResult result;
};

MethodResult failureOf(const RecorderError& error) {
    return MethodResult::failure(error.code(), error.message());
}

// Anything else thrown (out of memory, no thread to be had) must still come back as an error
// result, not as an exception out of the call.
MethodResult unexpected(const std::exception& error) {
    return MethodResult::failure(recorder_error::kRecordingFailed, QString::fromUtf8(error.what()));
}

MethodResult closedChannel() {
    return MethodResult::failure(recorder_error::kChannelClosed,
                                 "the screen recorder was closed during the call");
}

MethodResult invalidArgument(const QString& message) {
    return MethodResult::failure(recorder_error::kInvalidArguments, message);
}

// A whole number as the standard codec may carry it (any integer type, or a whole double),
// within [low, high].
std::optional<double> wholeNumberOf(const QVariant& value, double low, double high) {
    switch (value.typeId()) {
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::Long:
        case QMetaType::ULong:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
        case QMetaType::Double:
            break;
        default:
            return std::nullopt;
    }
    bool ok = false;
    const double number = value.toDouble(&ok);
    // 3.0 passes and 3.5 does not. NaN fails the comparison with its own floor, and the infinities
    // fall to the range check.
    if (!ok || number != std::floor(number) || number < low || number > high) {
        return std::nullopt;
    }
    return number;
}

std::optional<quint32> windowIdOf(const QVariant& value) {
    // The lower bound of 1 refuses 0 as a window id. The upper bound makes the cast below
    // lossless, as a double holds every 32-bit integer exactly.
    const std::optional<double> number =
        wholeNumberOf(value, 1, std::numeric_limits<quint32>::max());
    if (!number) {
        return std::nullopt;
    }
    return static_cast<quint32>(*number);
}

std::optional<int> intOf(const QVariant& value) {
    const std::optional<double> number = wholeNumberOf(value, std::numeric_limits<int>::min(),
                                                       std::numeric_limits<int>::max());
    if (!number) {
        return std::nullopt;
    }
    return int(*number);
}

// The area of a region start, its sides rounded down to even numbers for the encoder (so it
// never grows past the screen); an error text when it is not a usable area.
std::optional<QString> readRegion(const QVariantMap& arguments, QRect& region) {
    const std::optional<int> x = intOf(arguments.value(recorder_key::kX));
    const std::optional<int> y = intOf(arguments.value(recorder_key::kY));
    const std::optional<int> width = intOf(arguments.value(recorder_key::kWidth));
    const std::optional<int> height = intOf(arguments.value(recorder_key::kHeight));
    if (!x || !y || !width || !height) {
        return QString("\"x\", \"y\", \"width\" and \"height\" must be whole numbers");
    }
    if (*x < 0 || *y < 0) {
        return QString("the area must lie on the screen");
    }
    if (*width < recorder_region::kMinSide || *height < recorder_region::kMinSide) {
        return QString("the area is smaller than %1 x %1 pixels").arg(recorder_region::kMinSide);
    }
    // Clearing the lowest bit does the rounding: 641 becomes 640, while 480 stays. x and y are
    // kept even when odd. The region is written only here, so a refused area leaves it untouched.
    region = QRect(*x, *y, *width & ~1, *height & ~1);
    return std::nullopt;
}

// The presses asked to be drawn; an error text when one of them is not a boolean.
std::optional<QString> readInputShown(const QVariantMap& arguments, InputShown& shown) {
    // Returns false only for a value of the wrong type. A missing or null entry is accepted and
    // leaves the default in shown as it was.
    const auto flag = [&](const char* key, bool& value) {
        const QVariant given = arguments.value(key);
        if (!given.isValid() || given.isNull()) {
            return true;
        }
        if (given.typeId() != QMetaType::Bool) {
            return false;
        }
        value = given.toBool();
        return true;
    };
    if (!flag(recorder_key::kShowClicks, shown.clicks) || !flag(recorder_key::kShowKeys, shown.keys) ||
        !flag(recorder_key::kShowTyping, shown.typing)) {
        return QString("\"%1\", \"%2\" and \"%3\" must be booleans")
            .arg(recorder_key::kShowClicks, recorder_key::kShowKeys, recorder_key::kShowTyping);
    }
    // Typing is a kind of key shown.
    shown.typing = shown.typing && shown.keys;
    return std::nullopt;
}

// The blocking halves of the calls, run on the thread pool. (Plain functions rather than
// lambdas inside co_await expressions, whose temporaries GCC 12 destroys unreliably.)

MethodResult listWindows(const QString& display) {
    try {
        return MethodResult::success(windowListToJson(WindowList::query(display)));
    } catch (const RecorderError& error) {
        return failureOf(error);
    } catch (const std::exception& error) {
        return unexpected(error);
    }
}

MethodResult listMicrophones() {
    try {
        return MethodResult::success(soundSourcesToJson(listSoundSources()));
    } catch (const RecorderError& error) {
        return failureOf(error);
    } catch (const std::exception& error) {
        return unexpected(error);
    }
}

StartOutcome startSession(const RecordingRequest& request) {
    try {
        // The unique_ptr becomes a shared_ptr here, so that the channel, a waiting coroutine and a
        // pool task can each keep the session alive.
        return StartOutcome{RecordingSession::start(request), MethodResult::success(true)};
    } catch (const RecorderError& error) {
        return StartOutcome{nullptr, failureOf(error)};
    } catch (const std::exception& error) {
        return StartOutcome{nullptr, unexpected(error)};
    }
}

MethodResult finishSession(const std::shared_ptr<RecordingSession>& session) {
    try {
        session->finish();
        return MethodResult::success(true);
    } catch (const RecorderError& error) {
        return failureOf(error);
    } catch (const std::exception& error) {
        return unexpected(error);
    }
}

struct Ending {
    ScreenRecorderChannel::EndReason reason;
    QString path;  // empty when no file was kept
    QString message;
};

// Must be called after finish(), which settles failure(). The order of the checks matters: an
// error from finish() means there is no file, so the path stays empty; a failure during the
// recording still left a file, so its path is given along with the message; only then is a closed
// source told apart from an ordinary stop.
Ending endingOf(const RecordingSession& session, const MethodResult& finished) {
    using Reason = ScreenRecorderChannel::EndReason;
    if (finished.isError()) {
        return {Reason::Failed, QString(), finished.error().message};
    }
    if (const std::optional<RecorderError> failure = session.failure()) {
        return {Reason::Failed, session.path(), failure->message()};
    }
    return {session.sourceEnded() ? Reason::SourceEnded : Reason::Stopped, session.path(),
            QString()};
}

// A recording nobody can stop any more: it is thrown away on the pool, so the caller's thread
// neither waits for its file nor finds one left behind.
void discardSession(const std::shared_ptr<RecordingSession>& session) {
    session->discard();
}

}  // namespace

ScreenRecorderChannel::ScreenRecorderChannel(QObject* parent)
    : ScreenRecorderChannel(QString(), parent) {}

ScreenRecorderChannel::ScreenRecorderChannel(QString display, QObject* parent)
    : MethodChannel(kChannelName, parent), display_(std::move(display)) {
    // Ten times a second; each tick takes the highest level since the tick before, so short peaks
    // between ticks are not missed.
    soundWatch_.setInterval(100);
    connect(&soundWatch_, &QTimer::timeout, this, &ScreenRecorderChannel::watchSound);
    // The watcher delivers the end of the recording thread as a signal on the channel's own
    // thread, so the handler can use the members without a lock.
    connect(&sessionWatch_, &QFutureWatcher<void>::finished, this,
            &ScreenRecorderChannel::onSessionThreadDone);
}

void ScreenRecorderChannel::onSessionThreadDone() {
    // The recording thread also ends when it is asked to stop, which endedByItself() filters out.
    // A set endedResult_ means this ending has been dealt with already.
    if (session_ && !endedResult_ && session_->endedByItself()) {
        finishEndedSession(session_);
    }
}

// Completes the file of a recording that stopped by itself, without waiting for a stop call. The
// session is taken by value so that the coroutine holds its own reference across the waits.
QCoro::Task<> ScreenRecorderChannel::finishEndedSession(std::shared_ptr<RecordingSession> session) {
    QPointer<ScreenRecorderChannel> self(this);
    auto turn = takeTurn();
    // False means the channel was destroyed during the wait, so no member may be touched, not even
    // to end the turn.
    if (!co_await turn) {
        co_return;
    }
    // A stop came first.
    if (session_ != session || endedResult_) {
        // Every way out after taking the turn has to give it back, or later starts and stops would
        // wait for as long as the channel lives.
        endTurn();
        co_return;
    }
    soundWatch_.stop();
    QFuture<MethodResult> finished = QtConcurrent::run(&finishSession, session);
    const MethodResult result = co_await finished;
    if (!self) {
        co_return;
    }
    // session_ stays set next to this result: together they mark a recording that is complete but
    // not yet stopped by the caller. The next stop returns this result; the next start drops both.
    endedResult_ = result;
    // The turn ends before the signal, so a slot that starts or stops a recording does not queue
    // behind this coroutine. From here on only locals are used.
    endTurn();
    const Ending ending = endingOf(*session, result);
    emit recordingEnded(ending.reason, ending.path, ending.message);
}

void ScreenRecorderChannel::watchSound() {
    if (!session_) {
        soundWatch_.stop();
        return;
    }
    emit soundLevelChanged(session_->takeSoundLevel());
    // The loss is told once per recording; startRequest() resets the flag.
    if (!soundLossTold_ && session_->soundSourceLost()) {
        soundLossTold_ = true;
        emit soundSourceLost();
    }
}

// Dropping the session finishes it, so a recording running at exit still ends up complete.
ScreenRecorderChannel::~ScreenRecorderChannel() = default;

QCoro::Task<MethodResult> ScreenRecorderChannel::invokeMethod(const QString& method,
                                                              const QVariantMap& arguments) {
    // X11 has no screen recording permission to check or ask for.
    if (method == recorder_method::kIsAccessAllowed || method == recorder_method::kRequestAccess) {
        co_return MethodResult::success(true);
    }
    if (method == recorder_method::kGetWindowList) {
        auto call = getWindowList();
        co_return co_await call;
    }
    if (method == recorder_method::kGetSoundSourceList) {
        QFuture<MethodResult> listed = QtConcurrent::run(&listMicrophones);
        co_return co_await listed;
    }
    if (method == recorder_method::kStartRecordEntireScreen ||
        method == recorder_method::kStartRecordScreen ||
        method == recorder_method::kStartRecordRegion) {
        const Target target = method == recorder_method::kStartRecordScreen   ? Target::Window
                              : method == recorder_method::kStartRecordRegion ? Target::Region
                                                                              : Target::Screen;
        auto call = startRecording(arguments, target);
        co_return co_await call;
    }
    if (method == recorder_method::kPauseRecord || method == recorder_method::kResumeRecord) {
        // Pausing takes no turn and waits for nothing: it only sets the wish on the current
        // session.
        co_return setPaused(method == recorder_method::kPauseRecord);
    }
    // Either stop ends the running recording, whichever kind it is, so none is left running.
    if (method == recorder_method::kStopRecordEntireScreen ||
        method == recorder_method::kStopRecordScreen) {
        auto call = stopRecording();
        co_return co_await call;
    }
    co_return MethodResult::failure(recorder_error::kUnknownMethod,
                                    QString("no method %1 on channel %2").arg(method, name()));
}

QCoro::Task<MethodResult> ScreenRecorderChannel::getWindowList() {
    QFuture<MethodResult> listed = QtConcurrent::run(&listWindows, display_);
    co_return co_await listed;
}

bool ScreenRecorderChannel::isPaused() const {
    return isRecording() && session_->paused();
}

MethodResult ScreenRecorderChannel::setPaused(bool paused) {
    if (!isRecording()) {
        return MethodResult::failure(recorder_error::kNotRecording, "no recording is running");
    }
    if (paused) {
        session_->pause();
    } else {
        session_->resume();
    }
    return MethodResult::success(true);
}

// Checks every argument before a turn is taken, so a bad call is answered at once, even while
// another start or stop is still under way.
QCoro::Task<MethodResult> ScreenRecorderChannel::startRecording(QVariantMap arguments,
                                                                Target target) {
    RecordingRequest request;
    request.display = display_;
    const QVariant path = arguments.value(recorder_key::kPath);
    if (path.typeId() != QMetaType::QString || path.toString().trimmed().isEmpty()) {
        co_return invalidArgument("\"path\" must be a non-empty text");
    }
    // Trimming serves only the emptiness test; the path is passed on as given, outer blanks
    // included.
    request.path = path.toString();
    if (target == Target::Region) {
        if (const std::optional<QString> bad = readRegion(arguments, request.region)) {
            co_return invalidArgument(*bad);
        }
    }
    if (target == Target::Window) {
        const std::optional<quint32> windowId = windowIdOf(arguments.value(recorder_key::kWindowId));
        if (!windowId) {
            co_return invalidArgument("\"windowID\" must be a window id (a positive integer)");
        }
        request.windowId = *windowId;
    }
    if (const std::optional<QString> bad = readSoundArguments(arguments, request.sound)) {
        co_return invalidArgument(*bad);
    }
    if (const std::optional<QString> bad = readInputShown(arguments, request.input)) {
        co_return invalidArgument(*bad);
    }
    auto started = startRequest(std::move(request));
    co_return co_await started;
}

// Opens the session on the pool and holds the turn until session_, the watcher and the sound timer
// are all set up, so a stop called meanwhile waits and then finds the finished state.
QCoro::Task<MethodResult> ScreenRecorderChannel::startRequest(RecordingRequest request) {
    QPointer<ScreenRecorderChannel> self(this);
    auto turn = takeTurn();
    if (!co_await turn) {
        co_return closedChannel();
    }
    // Asked only once the turn is held: of two starts in quick succession, the second waits for
    // the first and then sees its session.
    if (isRecording()) {
        endTurn();
        co_return MethodResult::failure(recorder_error::kAlreadyRecording,
                                        "a recording is already running");
    }
    // A recording that ended by itself and was never stopped: its file is complete.
    session_.reset();
    endedResult_.reset();
    // The request is copied into the task rather than moved, because its sound choice is read
    // again below.
    QFuture<StartOutcome> started = QtConcurrent::run(&startSession, request);
    StartOutcome outcome = co_await started;
    if (!self) {
        if (outcome.session) {
            // Merely letting go of the session would run its destructor, which finishes the
            // recording and keeps the file, and would block this thread meanwhile.
            QThreadPool::globalInstance()->start(
                [session = std::move(outcome.session)] { discardSession(session); });
        }
        co_return closedChannel();
    }
    session_ = std::move(outcome.session);
    if (session_) {
        // Set after session_, which the handler looks at. The watcher also reports a future that
        // has already finished, so a recording that ended during the start is still noticed.
        sessionWatch_.setFuture(session_->threadDone());
    }
    // Only a notice: the recording runs on without the presses drawn, and the start still
    // succeeds.
    if (session_ && !session_->inputNotice().isEmpty()) {
        emit inputUnavailable(session_->inputNotice());
    }
    if (session_ && request.sound.choice != SoundChoice::None) {
        soundLossTold_ = false;
        soundWatch_.start();
    }
    endTurn();
    co_return outcome.result;
}

QCoro::Task<MethodResult> ScreenRecorderChannel::stopRecording() {
    QPointer<ScreenRecorderChannel> self(this);
    auto turn = takeTurn();
    if (!co_await turn) {
        co_return closedChannel();
    }
    if (!session_) {
        endTurn();
        co_return MethodResult::failure(recorder_error::kNotRecording, "no recording is running");
    }
    // Moving the session out empties session_ at once. When finish() then ends the recording
    // thread, onSessionThreadDone() finds no session and does not finish it a second time.
    std::shared_ptr<RecordingSession> session = std::move(session_);
    soundWatch_.stop();
    if (endedResult_) {
        // Already finished when it ended by itself, and told then.
        const MethodResult result = *std::exchange(endedResult_, std::nullopt);
        endTurn();
        co_return result;
    }
    // Also reached when the recording ended by itself but this stop got the turn first;
    // finishEndedSession() then finds session_ changed and backs out, so recordingEnded is emitted
    // once.
    QFuture<MethodResult> finished = QtConcurrent::run(&finishSession, session);
    const MethodResult result = co_await finished;
    // Without the channel the file has still been completed and the result is still returned; only
    // the turn and the signal need the object.
    if (self) {
        endTurn();
        const Ending ending = endingOf(*session, result);
        emit recordingEnded(ending.reason, ending.path, ending.message);
    }
    co_return result;
}

// Waits until no other call holds the turn, then takes it; false when the channel was destroyed
// meanwhile. Several waiters may wake from one future: the first to resume takes the turn, and the
// others find turn_ set again and wait for the new one.
QCoro::Task<bool> ScreenRecorderChannel::takeTurn() {
    QPointer<ScreenRecorderChannel> self(this);
    while (turn_) {
        // A local copy, since the next holder replaces turnDone_ during the wait. Destroying the
        // channel drops the unfinished promise, which finishes this future too, so waiters wake
        // and see that self is gone.
        QFuture<void> done = turnDone_;
        co_await done;
        if (!self) {
            co_return false;
        }
    }
    // Nothing is awaited between the loop's test and this line, so no other coroutine on this
    // thread can take the turn in between.
    turn_.emplace();
    turnDone_ = turn_->future();
    turn_->start();
    co_return true;
}

void ScreenRecorderChannel::endTurn() {
    if (turn_) {
        // Finishing the promise wakes the waiters; clearing turn_ is what lets one of them leave
        // its loop.
        turn_->finish();
        turn_.reset();
    }
}

}  // namespace tandrel
