#pragma once

// Shared by the fuzz targets: the Qt application object some parts need, and a reader that cuts
// the fuzzer's bytes into the pieces a target feeds to the code under test.

#include <QByteArray>
#include <QCoreApplication>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace tandrel::fuzz {

inline void ensureApplication() {
    static int argc = 1;
    static char name[] = "tandrel-fuzz";
    static char* argv[] = {name, nullptr};
    if (!QCoreApplication::instance()) {
        new QCoreApplication(argc, argv);
    }
}

// A property of the code under test did not hold: report it as a crash with its input.
[[noreturn]] inline void fail(const char* what) {
    std::fprintf(stderr, "property failed: %s\n", what);
    std::abort();
}

class Input {
  public:
    Input(const uint8_t* data, size_t size) : data_(reinterpret_cast<const char*>(data)), size_(size) {}

    bool empty() const { return pos_ >= size_; }
    uint8_t byte() { return empty() ? 0 : uint8_t(data_[pos_++]); }
    // Up to the next '\n' (not included), or the rest.
    QByteArray line() {
        size_t end = pos_;
        while (end < size_ && data_[end] != '\n') {
            ++end;
        }
        QByteArray text(data_ + pos_, qsizetype(end - pos_));
        pos_ = end < size_ ? end + 1 : end;
        return text;
    }
    QByteArray rest() {
        QByteArray text(data_ + pos_, qsizetype(size_ - pos_));
        pos_ = size_;
        return text;
    }

  private:
    const char* data_;
    size_t size_;
    size_t pos_ = 0;
};

}  // namespace tandrel::fuzz
