#pragma once

namespace tandrel {

// What a screenshot takes: the whole screen (every monitor), one window the member clicks, an
// area the member drags out, or a window or area scrolled and stitched into one tall picture.
enum class CaptureMode { Screen, Window, Region, Scroll };

}  // namespace tandrel
