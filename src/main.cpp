#include "app/my_app.h"

#if defined(__unix__) || defined(__APPLE__)
#include <sys/stat.h>
#endif

int main(int argc, char** argv) {
#if defined(__unix__) || defined(__APPLE__)
    // Captures, recordings, edits and the box are the member's own: whatever the program
    // creates is readable by the member only.
    ::umask(077);
#endif
    return tandrel::runApplication(argc, argv);
}
