/*
 * Opens the six FFmpeg libraries as one set and fills a table of function pointers from them. The
 * first call of loadFfmpeg(), ffmpeg() or ffmpegErrorText() does the work; later calls reuse the
 * stored outcome, a failure included. One library or function that cannot be found makes the whole
 * table unavailable.
 */
#include "libload/ffmpeg_api.h"

#include "libload/library_set.h"

// The major comes from the headers compiled against, so the library opened matches their struct
// layouts: avutil with major 59 gives "libavutil.so.59".
#define TANDREL_SONAME(lib, major) "lib" #lib ".so." AV_STRINGIFY(major)

namespace tandrel {

namespace {

void resolveAll(LibrarySet& libraries, FfmpegApi& api) {
#define TANDREL_FFMPEG_RESOLVE(name) libraries.resolve(api.name, #name);
    TANDREL_FFMPEG_FUNCTIONS(TANDREL_FFMPEG_RESOLVE)
#undef TANDREL_FFMPEG_RESOLVE
}

const LazyApi<FfmpegApi>& lazyFfmpeg() {
    // Each library before those that need it.
    static const LazyApi<FfmpegApi> api("the FFmpeg libraries",
                                        {
                                            TANDREL_SONAME(avutil, LIBAVUTIL_VERSION_MAJOR),
                                            TANDREL_SONAME(swscale, LIBSWSCALE_VERSION_MAJOR),
                                            TANDREL_SONAME(swresample, LIBSWRESAMPLE_VERSION_MAJOR),
                                            TANDREL_SONAME(avcodec, LIBAVCODEC_VERSION_MAJOR),
                                            TANDREL_SONAME(avformat, LIBAVFORMAT_VERSION_MAJOR),
                                            TANDREL_SONAME(avdevice, LIBAVDEVICE_VERSION_MAJOR),
                                        },
                                        &resolveAll);
    return api;
}

}  // namespace

const FfmpegApi* loadFfmpeg(QString* error) { return lazyFfmpeg().load(error); }

const FfmpegApi& ffmpeg() { return lazyFfmpeg().get(); }

QString ffmpegErrorText(int error) {
    char buffer[AV_ERROR_MAX_STRING_SIZE] = {};
    // Goes through ffmpeg(), so this throws std::runtime_error when the libraries could not be
    // opened.
    ffmpeg().av_strerror(error, buffer, sizeof buffer);
    return QString::fromUtf8(buffer);
}

}  // namespace tandrel
