#pragma once

#include <pulse/context.h>
#include <pulse/error.h>
#include <pulse/introspect.h>
#include <pulse/stream.h>
#include <pulse/thread-mainloop.h>
#include <pulse/timeval.h>

#include <QString>

// Every libpulse function the recorder calls. Calls go through PulseApi so that no binary of
// ours links libpulse: it is opened when the first sound capture or device list needs it.
#define TANDREL_PULSE_FUNCTIONS(X)                                                                \
    X(pa_context_connect) X(pa_context_disconnect) X(pa_context_errno)                           \
    X(pa_context_get_server_info) X(pa_context_get_source_info_list) X(pa_context_get_state)     \
    X(pa_context_new) X(pa_context_set_state_callback) X(pa_context_unref)                       \
    X(pa_operation_get_state) X(pa_operation_unref) X(pa_stream_connect_record)                  \
    X(pa_stream_disconnect) X(pa_stream_drop) X(pa_stream_get_state) X(pa_stream_get_timing_info) \
    X(pa_stream_new) X(pa_stream_peek) X(pa_stream_set_read_callback)                            \
    X(pa_stream_set_state_callback) X(pa_stream_unref) X(pa_stream_update_timing_info)           \
    X(pa_strerror) X(pa_timeval_age)                                                              \
    X(pa_threaded_mainloop_free) X(pa_threaded_mainloop_get_api) X(pa_threaded_mainloop_lock)    \
    X(pa_threaded_mainloop_new) X(pa_threaded_mainloop_signal) X(pa_threaded_mainloop_start)     \
    X(pa_threaded_mainloop_stop) X(pa_threaded_mainloop_unlock) X(pa_threaded_mainloop_wait)

namespace tandrel {

struct PulseApi {
#define TANDREL_PULSE_SLOT(name) decltype(&::name) name = nullptr;
    TANDREL_PULSE_FUNCTIONS(TANDREL_PULSE_SLOT)
#undef TANDREL_PULSE_SLOT
};

// Opens libpulse on the first call (from any thread). Null when it cannot be opened; `error`,
// when given, then says why.
const PulseApi* loadPulse(QString* error = nullptr);

// The opened library. Throws std::runtime_error when it cannot be opened.
const PulseApi& pulse();

}  // namespace tandrel
