#pragma once

#include <condition_variable>
#include <mutex>
#include <thread>

namespace tandrel {

// Prepares fonts on a worker thread while the main thread connects to the display and builds
// the first screen. Reading fontconfig's files and listing the system's fonts are the largest
// steps before the first window can lay out text; done here, the font database later finds
// them ready. Does nothing where fonts don't come from fontconfig.
class FontWarmup {
public:
    // Starts loading the font configuration at once.
    FontWarmup();
    // Joins.
    ~FontWarmup();
    FontWarmup(const FontWarmup&) = delete;
    FontWarmup& operator=(const FontWarmup&) = delete;

    // The application object exists: the worker may now fill Qt's font database.
    void applicationReady();
    // Waits for the worker. Must run before the application object goes away.
    void join();

private:
    void run();

    std::mutex mutex_;
    std::condition_variable wake_;
    bool applicationReady_ = false;
    bool stopping_ = false;
    std::thread worker_;
};

}  // namespace tandrel
