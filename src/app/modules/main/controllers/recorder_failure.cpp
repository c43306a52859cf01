/*
 * Turns the code of a failed recorder call into the sentence shown to the member. The code is
 * compared with the named ones in turn and the first match returns, so the tests stand alone and
 * share no state.
 */
#include "app/modules/main/controllers/recorder_failure.h"

#include "screenrecorder/method_result.h"
#include "screenrecorder/recorder_error_codes.h"

namespace tandrel {

// The answer is never empty: a code without its own test falls through to the general sentence at
// the end. A new code therefore works without a change here, but gets no advice on what to do.
QString RecorderFailure::text(const MethodError& error) {
    namespace codes = recorder_error;
    if (error.code == codes::kDisplayUnavailable) {
        return QStringLiteral(
            "The screen cannot be reached for recording: this program has no access to the X "
            "display.");
    }
    if (error.code == codes::kWindowNotFound) {
        return QStringLiteral(
            "The chosen window has closed. Refresh the window list and choose another.");
    }
    if (error.code == codes::kWindowNotVisible) {
        return QStringLiteral("The chosen window is not shown on the screen. Show it and start "
                              "again.");
    }
    if (error.code == codes::kPathNotWritable) {
        return QStringLiteral(
            "The recording could not be written: the disk is full or the documents folder cannot "
            "be written. Nothing was kept.");
    }
    if (error.code == codes::kSoundUnavailable) {
        return QStringLiteral(
            "The sound cannot be recorded: the sound server or the chosen microphone is not "
            "available. Choose another microphone, or record without sound.");
    }
    if (error.code == codes::kAlreadyRecording) {
        return QStringLiteral("A recording is already running.");
    }
    // This is the one branch that passes the recorder's own message on, put in brackets at %1;
    // elsewhere `error.message` is left out.
    if (error.code == codes::kPortalUnavailable) {
        return QStringLiteral("This desktop does not let programs record the screen (%1).")
            .arg(error.message);
    }
    if (error.code == codes::kPipeWireUnavailable) {
        return QStringLiteral(
            "The screen cannot be recorded: PipeWire, which carries the picture on this desktop, "
            "is not running.");
    }
    if (error.code == codes::kStreamEnded) {
        return QStringLiteral("The desktop stopped sharing the screen before recording began.");
    }
    // Reached by unknown codes, so it names no cause.
    return QStringLiteral("The screen could not be recorded. Nothing was kept.");
}

}  // namespace tandrel
