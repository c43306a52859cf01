/*
 * Fills one function table from two libraries, the OpenMP runtime and libimagequant, on first use;
 * both must open for either accessor to hand it out.
 */
#include "libload/imagequant_api.h"

#include "libload/library_set.h"

namespace tandrel {

namespace {

void resolveAll(LibrarySet& libraries, ImagequantApi& api) {
#define TANDREL_IMAGEQUANT_RESOLVE(name) libraries.resolve(api.name, #name);
    TANDREL_IMAGEQUANT_FUNCTIONS(TANDREL_IMAGEQUANT_RESOLVE)
#undef TANDREL_IMAGEQUANT_RESOLVE
}

// Names are looked up in list order, so omp_set_num_threads is taken from libgomp before
// libimagequant is asked.
const LazyApi<ImagequantApi>& lazyImagequant() {
    // Its soname has stayed at 0 through the 2.x releases.
    static const LazyApi<ImagequantApi> api("the palette library (libimagequant)",
                                            {"libgomp.so.1", "libimagequant.so.0"},
                                            &resolveAll);
    return api;
}

}  // namespace

const ImagequantApi* loadImagequant(QString* error) { return lazyImagequant().load(error); }

const ImagequantApi& imagequant() { return lazyImagequant().get(); }

}  // namespace tandrel
