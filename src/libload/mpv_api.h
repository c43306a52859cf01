#pragma once

#include <mpv/client.h>
#include <mpv/render.h>
#include <mpv/render_gl.h>

#include <QString>

// Every libmpv function the player calls. Calls go through MpvApi so that no binary of ours
// links libmpv: it is opened when the first player is made.
#define TANDREL_MPV_FUNCTIONS(X)                                                                  \
    X(mpv_command_async) X(mpv_create) X(mpv_error_string) X(mpv_free) X(mpv_get_property)       \
    X(mpv_get_property_string) X(mpv_initialize) X(mpv_observe_property)                         \
    X(mpv_render_context_create) X(mpv_render_context_free) X(mpv_render_context_render)         \
    X(mpv_render_context_set_update_callback) X(mpv_render_context_update)                       \
    X(mpv_set_option_string) X(mpv_set_property_async) X(mpv_set_property_string)                \
    X(mpv_set_wakeup_callback) X(mpv_terminate_destroy) X(mpv_wait_event)

namespace tandrel {

struct MpvApi {
#define TANDREL_MPV_SLOT(name) decltype(&::name) name = nullptr;
    TANDREL_MPV_FUNCTIONS(TANDREL_MPV_SLOT)
#undef TANDREL_MPV_SLOT
};

// Opens libmpv on the first call (from any thread). Null when it cannot be opened; `error`,
// when given, then says why.
const MpvApi* loadMpv(QString* error = nullptr);

// The opened library. Throws std::runtime_error when it cannot be opened, so code that must
// report that in its own words calls loadMpv() first.
const MpvApi& mpv();

}  // namespace tandrel
