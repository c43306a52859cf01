#pragma once

#include <QString>

namespace tandrel {

struct MethodError;

// What the member is told about a failed call of the screen recorder; the recorder's own
// messages are for logs.
class RecorderFailure {
  public:
    static QString text(const MethodError& error);
};

}  // namespace tandrel
