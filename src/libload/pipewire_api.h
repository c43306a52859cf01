#pragma once

#include <pipewire/pipewire.h>

#include <QString>

// Every libpipewire function the recorder calls; the spa_* helpers and the interface methods
// (pw_core_get_registry, pw_registry_add_listener) are inline in the headers. Calls go through
// PipeWireApi so that no binary of ours links libpipewire: it is opened when the first Wayland
// recording needs it.
#define TANDREL_PIPEWIRE_FUNCTIONS(X)                                                             \
    X(pw_context_connect) X(pw_context_connect_fd) X(pw_context_destroy) X(pw_context_new)       \
    X(pw_core_disconnect) X(pw_init) X(pw_main_loop_destroy) X(pw_main_loop_get_loop)           \
    X(pw_main_loop_new) X(pw_properties_new) X(pw_proxy_destroy) X(pw_stream_add_listener)      \
    X(pw_stream_connect) X(pw_stream_dequeue_buffer) X(pw_stream_destroy) X(pw_stream_new)      \
    X(pw_stream_queue_buffer) X(pw_stream_update_params) X(pw_thread_loop_destroy)              \
    X(pw_thread_loop_get_loop) X(pw_thread_loop_lock) X(pw_thread_loop_new)                     \
    X(pw_thread_loop_start) X(pw_thread_loop_stop) X(pw_thread_loop_unlock)

namespace tandrel {

struct PipeWireApi {
#define TANDREL_PIPEWIRE_SLOT(name) decltype(&::name) name = nullptr;
    TANDREL_PIPEWIRE_FUNCTIONS(TANDREL_PIPEWIRE_SLOT)
#undef TANDREL_PIPEWIRE_SLOT
};

// Opens libpipewire and calls pw_init once, on the first call (from any thread). Null when it
// cannot be opened; `error`, when given, then says why.
const PipeWireApi* loadPipeWire(QString* error = nullptr);

// The opened library. Throws std::runtime_error when it cannot be opened, so code that must
// report that in its own words calls loadPipeWire() first.
const PipeWireApi& pipeWire();

}  // namespace tandrel
