#pragma once

#include <QSize>

namespace tandrel {

// Spelled as the rest of the code base knows it.
class AppConstanst {
public:
    // The usable screen area: the maximised main window's size measured at start-up.
    static QSize size;
    static constexpr int kWindowWidth = 450;
    static constexpr int kWindowHeight = 600;
};

}  // namespace tandrel
