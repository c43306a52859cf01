#pragma once

#include <exception>

namespace tandrel {

// The answer of a request sent before the member signed out. Not a BaseException: nothing is
// shown for it, the answer is simply dropped.
class SessionEndedException : public std::exception {
  public:
    const char* what() const noexcept override {
        return "the answer belongs to a session that has ended";
    }
};

}  // namespace tandrel
