#pragma once

namespace tandrel {

// Keeps typed characters out of recordings while one of the program's password fields has
// the focus.
class PasswordFocusWatch {
  public:
    // Once per program; later calls do nothing.
    static void install();
};

}  // namespace tandrel
