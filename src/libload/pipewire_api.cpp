#include "libload/pipewire_api.h"

#include "libload/library_set.h"

namespace tandrel {

namespace {

void resolveAll(LibrarySet& libraries, PipeWireApi& api) {
#define TANDREL_PIPEWIRE_RESOLVE(name) libraries.resolve(api.name, #name);
    TANDREL_PIPEWIRE_FUNCTIONS(TANDREL_PIPEWIRE_RESOLVE)
#undef TANDREL_PIPEWIRE_RESOLVE
}

// pw_init once, right after opening: every use needs it, and it must not race with itself.
struct InitialisedPipeWire {
    LazyApi<PipeWireApi> api{"PipeWire", {"libpipewire-0.3.so.0"}, &resolveAll};
    InitialisedPipeWire() {
        if (const PipeWireApi* functions = api.load(nullptr)) {
            functions->pw_init(nullptr, nullptr);
        }
    }
};

const LazyApi<PipeWireApi>& lazyPipeWire() {
    static const InitialisedPipeWire pipeWire;
    return pipeWire.api;
}

}  // namespace

const PipeWireApi* loadPipeWire(QString* error) { return lazyPipeWire().load(error); }

const PipeWireApi& pipeWire() { return lazyPipeWire().get(); }

}  // namespace tandrel
