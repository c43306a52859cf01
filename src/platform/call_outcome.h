#pragma once

namespace tandrel {

// How a call to another window ended: its handler took it, or it heard the call and did not
// act on it, or no window was there to hear it, or no answer came before the deadline.
enum class CallOutcome { handled, unhandled, unreachable, timedOut };

}  // namespace tandrel
