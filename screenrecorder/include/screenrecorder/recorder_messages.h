#pragma once

// The messages of the "screenrecorder" channel: its method names, the keys of their arguments
// and of the entries of the lists they answer, and the names of the sound choices. The
// channels and their callers both spell them from here.
namespace tandrel::recorder_method {

inline constexpr char kIsAccessAllowed[] = "isAccessAllowed";
inline constexpr char kRequestAccess[] = "requestAccess";
inline constexpr char kGetWindowList[] = "getWindowList";
inline constexpr char kGetSoundSourceList[] = "getSoundSourceList";
inline constexpr char kStartRecordEntireScreen[] = "startRecordEntireScreen";
inline constexpr char kStartRecordScreen[] = "startRecordScreen";
inline constexpr char kStopRecordEntireScreen[] = "stopRecordEntireScreen";
inline constexpr char kStopRecordScreen[] = "stopRecordScreen";
// An area of the screen: {"path", "x", "y", "width", "height", sound}; stopped by either stop.
inline constexpr char kStartRecordRegion[] = "startRecordRegion";
// Of the running recording, whichever kind it is.
inline constexpr char kPauseRecord[] = "pauseRecord";
inline constexpr char kResumeRecord[] = "resumeRecord";

}  // namespace tandrel::recorder_method

namespace tandrel::recorder_key {

// Arguments of the starts.
inline constexpr char kPath[] = "path";
inline constexpr char kWindowId[] = "windowID";
inline constexpr char kTitle[] = "title";
inline constexpr char kSound[] = "sound";
inline constexpr char kSoundDevice[] = "soundDevice";
// The area of "startRecordRegion", in the screen's pixels.
inline constexpr char kX[] = "x";
inline constexpr char kY[] = "y";
inline constexpr char kWidth[] = "width";
inline constexpr char kHeight[] = "height";
// Drawn into the frames (X11 only): rings for the mouse presses, captions for shortcuts and
// special keys, and with both keys and typing on, plain typing too. Booleans; off when left out.
inline constexpr char kShowClicks[] = "showClicks";
inline constexpr char kShowKeys[] = "showKeys";
inline constexpr char kShowTyping[] = "showTyping";

// An entry of "getWindowList" (also windowID and title).
inline constexpr char kAppName[] = "appName";

// An entry of "getSoundSourceList".
inline constexpr char kName[] = "name";
inline constexpr char kDescription[] = "description";
inline constexpr char kIsDefault[] = "isDefault";

}  // namespace tandrel::recorder_key

namespace tandrel::recorder_region {

// The smallest area recorded; each side is then rounded down to an even number.
inline constexpr int kMinSide = 16;

}  // namespace tandrel::recorder_region

// The values of "sound".
namespace tandrel::recorder_sound {

inline constexpr char kNone[] = "none";
inline constexpr char kMicrophone[] = "microphone";
inline constexpr char kDesktop[] = "desktop";
inline constexpr char kBoth[] = "both";

}  // namespace tandrel::recorder_sound
