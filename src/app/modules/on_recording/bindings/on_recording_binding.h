/*
 * Declares the static registration step of the recording screen; it holds no state.
 */
#pragma once

namespace tandrel {

class OnRecordingBinding {
  public:
    static void dependencies();
};

}  // namespace tandrel
