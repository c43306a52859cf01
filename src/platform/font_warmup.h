#pragma once

#include <thread>

namespace tandrel {

// Loads the system's font configuration on a worker thread while the application object
// connects to the display. Reading fontconfig's files is the largest single step before the
// first window can lay out text; done here, the font database later finds it ready. Joins on
// destruction. Does nothing where fonts don't come from fontconfig.
class FontWarmup {
public:
    FontWarmup();
    ~FontWarmup();
    FontWarmup(const FontWarmup&) = delete;
    FontWarmup& operator=(const FontWarmup&) = delete;

private:
    std::thread worker_;
};

}  // namespace tandrel
