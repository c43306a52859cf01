/*
 * Resolves the libpulse functions into one table on first use, and keeps either the table or the
 * error text for the life of the process.
 */
#include "libload/pulse_api.h"

#include "libload/library_set.h"

namespace tandrel {

namespace {

void resolveAll(LibrarySet& libraries, PulseApi& api) {
#define TANDREL_PULSE_RESOLVE(name) libraries.resolve(api.name, #name);
    TANDREL_PULSE_FUNCTIONS(TANDREL_PULSE_RESOLVE)
#undef TANDREL_PULSE_RESOLVE
}

const LazyApi<PulseApi>& lazyPulse() {
    // A function-local static is initialised once, even when several threads arrive together.
    static const LazyApi<PulseApi> api("the sound server library (libpulse)", {"libpulse.so.0"},
                                       &resolveAll);
    return api;
}

}  // namespace

const PulseApi* loadPulse(QString* error) { return lazyPulse().load(error); }

const PulseApi& pulse() { return lazyPulse().get(); }

}  // namespace tandrel
