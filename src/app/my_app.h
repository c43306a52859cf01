#pragma once

namespace tandrel {

// Starts the program: the main window, or a sub-window when started with "multi_window".
int runApplication(int argc, char** argv);

}  // namespace tandrel
