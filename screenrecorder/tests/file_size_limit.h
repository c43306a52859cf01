#pragma once

#include <sys/resource.h>

#include <csignal>

namespace tandrel::test {

// Stands in for a full disk while it lives: this process cannot write files beyond `bytes`;
// such writes fail with EFBIG instead of raising SIGXFSZ.
class FileSizeLimit {
  public:
    explicit FileSizeLimit(rlim_t bytes);
    ~FileSizeLimit();

    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

    bool isActive() const { return active_; }

  private:
    struct rlimit previous_ {};
    void (*previousHandler_)(int) = SIG_DFL;
    bool active_ = false;
};

}  // namespace tandrel::test
