#include "platform/font_warmup.h"

#if defined(Q_OS_LINUX) || (defined(__linux__) && !defined(__ANDROID__))
#define TANDREL_HAS_FONTCONFIG 1
#include <fontconfig/fontconfig.h>
#endif

namespace tandrel {

FontWarmup::FontWarmup() {
#ifdef TANDREL_HAS_FONTCONFIG
    // FcInit is thread-safe: if Qt gets there first, one of the two configurations is dropped.
    worker_ = std::thread([] { FcInit(); });
#endif
}

FontWarmup::~FontWarmup() {
    if (worker_.joinable()) {
        worker_.join();
    }
}

}  // namespace tandrel
