/*
 * Fills a table of giflib function pointers on first use and keeps the outcome, which loadGif()
 * reports as null and gif() as an exception.
 */
#include "libload/gif_api.h"

#include "libload/library_set.h"

namespace tandrel {

namespace {

void resolveAll(LibrarySet& libraries, GifApi& api) {
#define TANDREL_GIF_RESOLVE(name) libraries.resolve(api.name, #name);
    // After the first name not found, the remaining slots are set to null too.
    TANDREL_GIF_FUNCTIONS(TANDREL_GIF_RESOLVE)
#undef TANDREL_GIF_RESOLVE
}

// giflib 5 ships libgif.so.7.
static_assert(GIFLIB_MAJOR == 5, "update the giflib file name below");

const LazyApi<GifApi>& lazyGif() {
    static const LazyApi<GifApi> api("the GIF library (giflib)", {"libgif.so.7"},
                                     &resolveAll);
    return api;
}

}  // namespace

const GifApi* loadGif(QString* error) { return lazyGif().load(error); }

const GifApi& gif() { return lazyGif().get(); }

}  // namespace tandrel
