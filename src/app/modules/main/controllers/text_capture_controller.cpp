/*
 * Takes a picture from the screen or from the caller, has its text read and puts that text on the
 * clipboard. The public calls check for work under way, start a coroutine without awaiting it and
 * return at once; runFromScreen captures and then hands over to runCopy, which reads, copies and
 * tells the outcome. Two flags, one for the capture and one for the reading, keep a second request
 * out meanwhile.
 */
#include "app/modules/main/controllers/text_capture_controller.h"

#include <QCoro/QCoroTimer>
#include <QPointer>

#include <chrono>

#include "app/data/data_layer.h"
#include "app/data/local/text_settings.h"
#include "platform/capture/screen_capture.h"
#include "platform/notices.h"
#include "platform/storage_box.h"
#include "platform/text/text_clipboard.h"
#include "platform/text/text_reader.h"

namespace tandrel {

namespace {

const QString kCannotRead = QStringLiteral("Cannot copy text");

}  // namespace

TextCaptureController::TextCaptureController(QObject* parent) : QObject(parent) {}

// Created at the first call and never deleted, so it outlives static objects that are destroyed at
// exit.
TextCaptureController& TextCaptureController::instance() {
    static auto* controller = new TextCaptureController;
    return *controller;
}

void TextCaptureController::setReading(bool reading) {
    if (reading == reading_) {
        return;
    }
    reading_ = reading;
    emit readingChanged(reading);
}

QString TextCaptureController::busyReason() const {
    if (reading_ || capturing_) {
        return QStringLiteral("Text is already being read");
    }
    return {};
}

QString TextCaptureController::copyTextFromScreen(CaptureMode mode, int delayMs) {
    QString refusal = busyReason();
    const auto capture = findDataLayer<ScreenCapture>("ScreenCapture");
    // Asked separately because the capture service can be busy with a screenshot that this
    // controller did not start.
    if (refusal.isEmpty() && capture->isBusy()) {
        refusal = QStringLiteral("A screenshot is already being taken");
    }
    if (!refusal.isEmpty()) {
        return refusal;
    }
    // The task starts running at the call, so `capturing_` is already set when this returns and an
    // immediate second request is refused.
    runFromScreen(mode, delayMs);
    return {};
}

QString TextCaptureController::copyTextOf(const QImage& picture) {
    const QString refusal = busyReason();
    if (!refusal.isEmpty()) {
        return refusal;
    }
    runCopy(picture);
    return {};
}

QCoro::Task<> TextCaptureController::runFromScreen(CaptureMode mode, int delayMs) {
    // Set before the delay, so that requests made during the wait are refused too.
    capturing_ = true;
    QPointer<TextCaptureController> self(this);
    if (delayMs > 0) {
        co_await QCoro::sleepFor(std::chrono::milliseconds(delayMs));
    }
    const auto capture = findDataLayer<ScreenCapture>("ScreenCapture");
    QCoro::Task<QImage> taking = capture->take(mode);
    const QImage picture = co_await taking;
    // The controller may be gone after the waits above; members are touched again only past this
    // test.
    if (!self) {
        co_return;
    }
    capturing_ = false;
    if (picture.isNull()) {
        // Esc leaves nothing; a failure says why.
        if (!capture->errorString().isEmpty()) {
            Notices::instance().show(kCannotRead, capture->errorString(), Notices::kRed);
        }
        co_return;
    }
    // runCopy sets `reading_` before its first wait, so no other request can slip in between the
    // two flags.
    QCoro::Task<> copying = runCopy(picture);
    co_await copying;
}

QCoro::Task<> TextCaptureController::runCopy(QImage picture) {
    QPointer<TextCaptureController> self(this);
    setReading(true);
    QCoro::Task<TextReading> reading = read(picture);
    const TextReading result = co_await reading;
    if (!self) {
        co_return;
    }
    // Cleared before the outcome is told, so that a listener may start the next reading from its
    // slot.
    setReading(false);
    if (result.cancelled) {
        emit nothingCopied(QStringLiteral("Cancelled"));
        co_return;
    }
    if (!result.error.isEmpty()) {
        Notices::instance().show(kCannotRead, result.error, Notices::kRed);
        emit nothingCopied(result.error);
        co_return;
    }
    const QString text = result.text();
    // Trimmed for the test alone; the text is copied with its spaces and line breaks as read.
    if (text.trimmed().isEmpty()) {
        const QString none = QStringLiteral("No text found");
        Notices::instance().show(none, QStringLiteral("Nothing to copy in that area."),
                                 Notices::kRed);
        emit nothingCopied(none);
        co_return;
    }
    // `copied` must follow a successful put, since it announces text that is on the clipboard.
    if (!TextClipboard::put(text)) {
        const QString problem = QStringLiteral("There is no clipboard to put it on.");
        Notices::instance().show(kCannotRead, problem, Notices::kRed);
        emit nothingCopied(problem);
        co_return;
    }
    const int lines = result.lineCount();
    // The notice shows the first line as a preview: for "a\nb" it is "a".
    Notices::instance().show(lines == 1 ? QStringLiteral("Copied 1 line")
                                        : QStringLiteral("Copied %1 lines").arg(lines),
                             text.section(QLatin1Char('\n'), 0, 0), Notices::kGreen);
    emit copied(text);
}

QCoro::Task<TextReading> TextCaptureController::read(QImage picture) {
    const QString language = TextSettings(StorageBox::open()).language();
    QCoro::Task<TextReading> reading = TextReader::instance().read(std::move(picture), language);
    co_return co_await reading;
}

QList<SensitiveFinder::Finding> TextCaptureController::findSensitive(
    const TextReading& reading) const {
    // The own words are read from the box at each call, so a change to them counts from the next
    // search.
    return SensitiveFinder(TextSettings(StorageBox::open()).ownWords()).find(reading);
}

void TextCaptureController::cancel() { TextReader::instance().cancel(); }

}  // namespace tandrel
