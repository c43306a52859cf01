/*
 * Lowers this process's soft file size limit and puts it back, with the signal handler, on
 * destruction.
 */
#include "file_size_limit.h"

namespace tandrel::test {

FileSizeLimit::FileSizeLimit(rlim_t bytes) {
    if (getrlimit(RLIMIT_FSIZE, &previous_) != 0) {
        return;
    }
    previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit limited = previous_;
    // The hard limit stays, so raising the soft one again needs no privileges.
    limited.rlim_cur = bytes;
    active_ = setrlimit(RLIMIT_FSIZE, &limited) == 0;
}

FileSizeLimit::~FileSizeLimit() {
    if (active_) {
        setrlimit(RLIMIT_FSIZE, &previous_);
    }
    std::signal(SIGXFSZ, previousHandler_);
}

}  // namespace tandrel::test
