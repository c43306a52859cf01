#pragma once

namespace tandrel {

// What a screenshot takes: the whole screen (every monitor), one window the member clicks, or
// an area the member drags out.
enum class CaptureMode { Screen, Window, Region };

}  // namespace tandrel
