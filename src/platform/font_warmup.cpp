#include "platform/font_warmup.h"

#include <QFontDatabase>

#if defined(__linux__) && !defined(__ANDROID__)
#define TANDREL_HAS_FONTCONFIG 1
#include <fontconfig/fontconfig.h>
#endif

namespace tandrel {

FontWarmup::FontWarmup() {
#ifdef TANDREL_HAS_FONTCONFIG
    worker_ = std::thread([this] { run(); });
#endif
}

FontWarmup::~FontWarmup() { join(); }

void FontWarmup::applicationReady() {
    {
        std::lock_guard lock(mutex_);
        applicationReady_ = true;
    }
    wake_.notify_one();
}

void FontWarmup::join() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_one();
    if (worker_.joinable()) {
        worker_.join();
    }
}

void FontWarmup::run() {
#ifdef TANDREL_HAS_FONTCONFIG
    // FcInit is thread-safe: if Qt gets there first, one of the two configurations is dropped.
    FcInit();
#endif
    {
        std::unique_lock lock(mutex_);
        wake_.wait(lock, [this] { return applicationReady_ || stopping_; });
        if (stopping_) {
            return;
        }
    }
    // Fills the database from fontconfig under Qt's own lock; the main thread waits there only
    // if it needs a font before this is done.
    QFontDatabase::families();
}

}  // namespace tandrel
