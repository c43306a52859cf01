#pragma once

namespace tandrel {

// Whether typed characters may be drawn into a recording right now: not while one of the
// program's own password fields has the focus. Any thread.
class TypingPrivacy {
  public:
    static void setHidden(bool hidden);
    static bool hidden();
};

}  // namespace tandrel
