#include "libload/tesseract_api.h"

#include "libload/library_set.h"

namespace tandrel {

namespace {

void resolveAll(LibrarySet& libraries, TesseractApi& api) {
#define TANDREL_TESSERACT_RESOLVE(name) libraries.resolve(api.name, #name);
    TANDREL_TESSERACT_FUNCTIONS(TANDREL_TESSERACT_RESOLVE)
#undef TANDREL_TESSERACT_RESOLVE
}

const LazyApi<TesseractApi>& lazyTesseract() {
    // Debian 12 ships soname 5; the C interface used here is the same throughout 5.x.
    static const LazyApi<TesseractApi> api("the text recognition library (libtesseract)",
                                           {"libtesseract.so.5"}, &resolveAll);
    return api;
}

}  // namespace

const TesseractApi* loadTesseract(QString* error) { return lazyTesseract().load(error); }

}  // namespace tandrel
