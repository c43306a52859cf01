#include "libload/mpv_api.h"

#include "libload/library_set.h"


namespace tandrel {

namespace {

// The library's file name carries the major version of its client interface.
static_assert(MPV_CLIENT_API_VERSION >> 16 == 2, "update the libmpv file name below");

void resolveAll(LibrarySet& libraries, MpvApi& api) {
#define TANDREL_MPV_RESOLVE(name) libraries.resolve(api.name, #name);
    TANDREL_MPV_FUNCTIONS(TANDREL_MPV_RESOLVE)
#undef TANDREL_MPV_RESOLVE
}

const LazyApi<MpvApi>& lazyMpv() {
    static const LazyApi<MpvApi> api("the media player library (libmpv)", {"libmpv.so.2"},
                                     &resolveAll);
    return api;
}

}  // namespace

const MpvApi* loadMpv(QString* error) { return lazyMpv().load(error); }

const MpvApi& mpv() { return lazyMpv().get(); }

}  // namespace tandrel
