/*
 * Keeps one client context connected to the sound server, served by libpulse's threaded main loop.
 * The constructor builds loop, context and thread in that order, then blocks in connectLocked()
 * until the context is ready or has failed. Callbacks on the loop's thread call signal(), which
 * wakes a caller sleeping in wait(); both sides rely on the loop's lock. close() takes everything
 * down in an order that keeps the loop alive for as long as the context needs it.
 */
#include "pulse_connection.h"

#include "recorder_error.h"
#include "screenrecorder/recorder_error_codes.h"

namespace tandrel {

namespace {

[[noreturn]] void unavailable(const QString& why) {
    throw RecorderError(recorder_error::kSoundUnavailable,
                        QString("the sound server cannot be reached: %1").arg(why));
}

}  // namespace

PulseConnection::PulseConnection(const char* clientName) {
    QString missing;
    if (loadPulse(&missing) == nullptr) {
        unavailable(missing);
    }
    loop_ = pulse().pa_threaded_mainloop_new();
    if (loop_ == nullptr) {
        unavailable("out of memory");
    }
    context_ = pulse().pa_context_new(pulse().pa_threaded_mainloop_get_api(loop_), clientName);
    if (context_ == nullptr) {
        // A constructor that throws gets no destructor call, so from here on each failure releases
        // what exists so far before throwing.
        close();
        unavailable("out of memory");
    }
    // Set before the thread starts and the connection begins, so that no state change goes by
    // without waking connectLocked().
    pulse().pa_context_set_state_callback(context_, &PulseConnection::onContextState, this);
    if (pulse().pa_threaded_mainloop_start(loop_) < 0) {
        close();
        unavailable("no thread for it");
    }
    pulse().pa_threaded_mainloop_lock(loop_);
    const QString failure = connectLocked();
    // Released before any close(): stopping the loop joins its thread, which would deadlock if
    // this thread still held the lock.
    pulse().pa_threaded_mainloop_unlock(loop_);
    if (!failure.isEmpty()) {
        close();
        unavailable(failure);
    }
}

QString PulseConnection::connectLocked() {
    // No autospawn: a recording must not start a sound server of its own.
    if (pulse().pa_context_connect(context_, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0) {
        return lastError();
    }
    // A wake-up does not say what changed, so the state is read again each time. The lock is held
    // from that check until wait() sleeps, so a change in between cannot be missed.
    for (;;) {
        const pa_context_state_t state = pulse().pa_context_get_state(context_);
        if (state == PA_CONTEXT_READY) {
            return {};
        }
        if (!PA_CONTEXT_IS_GOOD(state)) {
            return lastError();
        }
        wait();
    }
}

PulseConnection::~PulseConnection() {
    close();
}

// Stopping the thread first allows the context to be touched without the lock. Disconnecting may
// still run the state callback, which signals loop_, so the loop is freed last. The null checks
// let a partly built connection be closed.
void PulseConnection::close() {
    if (loop_ != nullptr) {
        pulse().pa_threaded_mainloop_stop(loop_);
    }
    if (context_ != nullptr) {
        pulse().pa_context_disconnect(context_);
        pulse().pa_context_unref(context_);
        context_ = nullptr;
    }
    if (loop_ != nullptr) {
        pulse().pa_threaded_mainloop_free(loop_);
        loop_ = nullptr;
    }
}

void PulseConnection::onContextState(pa_context*, void* self) {
    static_cast<PulseConnection*>(self)->signal();
}

void PulseConnection::wait() const {
    pulse().pa_threaded_mainloop_wait(loop_);
}

void PulseConnection::signal() const {
    pulse().pa_threaded_mainloop_signal(loop_, 0);
}

// Call with the loop locked; the operation's own callback has to signal(). A lost connection ends
// the wait too, so returning does not prove success. Null, which libpulse returns for a request it
// could not issue, is skipped.
void PulseConnection::await(pa_operation* operation) const {
    if (operation == nullptr) {
        return;
    }
    while (pulse().pa_operation_get_state(operation) == PA_OPERATION_RUNNING &&
           PA_CONTEXT_IS_GOOD(pulse().pa_context_get_state(context_))) {
        wait();
    }
    pulse().pa_operation_unref(operation);
}

QString PulseConnection::lastError() const {
    return QString::fromUtf8(pulse().pa_strerror(pulse().pa_context_errno(context_)));
}

// Not for callbacks, which already run with the lock held. Keeps only the loop's pointer, so the
// connection must outlive the lock.
PulseConnection::Lock::Lock(const PulseConnection& connection) : loop_(connection.loop()) {
    pulse().pa_threaded_mainloop_lock(loop_);
}

PulseConnection::Lock::~Lock() {
    pulse().pa_threaded_mainloop_unlock(loop_);
}

}  // namespace tandrel
