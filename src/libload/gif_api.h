#pragma once

#include <gif_lib.h>

#include <QString>

// Every giflib function the GIF export calls, reached through a table so that only a process
// that exports a GIF opens the library.
#define TANDREL_GIF_FUNCTIONS(X)                                                                  \
    X(EGifOpen) X(EGifCloseFile) X(EGifSetGifVersion) X(EGifPutScreenDesc) X(EGifPutImageDesc)   \
    X(EGifPutLine) X(EGifPutExtension) X(EGifPutExtensionLeader) X(EGifPutExtensionBlock)        \
    X(EGifPutExtensionTrailer) X(EGifGCBToExtension) X(GifMakeMapObject) X(GifFreeMapObject)     \
    X(GifErrorString)

namespace tandrel {

struct GifApi {
#define TANDREL_GIF_SLOT(name) decltype(&::name) name = nullptr;
    TANDREL_GIF_FUNCTIONS(TANDREL_GIF_SLOT)
#undef TANDREL_GIF_SLOT
};

// Opens giflib on the first call (from any thread). Null when it cannot be opened; `error`,
// when given, then says why.
const GifApi* loadGif(QString* error = nullptr);

// The opened library. Throws std::runtime_error when it cannot be opened.
const GifApi& gif();

}  // namespace tandrel
