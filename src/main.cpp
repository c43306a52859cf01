#include "app/my_app.h"

#include <cstdio>
#include <cstring>

#if defined(__unix__) || defined(__APPLE__)
#include <sys/stat.h>
#endif

int main(int argc, char** argv) {
#if defined(__unix__) || defined(__APPLE__)
    // Captures, recordings, edits and the box are the member's own: whatever the program
    // creates is readable by the member only.
    ::umask(077);
#endif
    // Answered before any window system is reached: it works where there is no display.
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
        std::printf("Tandrel %s\n", TANDREL_VERSION);
        return 0;
    }
    // The session's autostart entry starts the program in the tray, its window hidden.
    const bool hidden = argc == 2 && std::strcmp(argv[1], "--hidden") == 0;
    return tandrel::runApplication(argc, argv, hidden);
}
