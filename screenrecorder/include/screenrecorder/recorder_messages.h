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

}  // namespace tandrel::recorder_method

namespace tandrel::recorder_key {

// Arguments of the starts.
inline constexpr char kPath[] = "path";
inline constexpr char kWindowId[] = "windowID";
inline constexpr char kTitle[] = "title";
inline constexpr char kSound[] = "sound";
inline constexpr char kSoundDevice[] = "soundDevice";

// An entry of "getWindowList" (also windowID and title).
inline constexpr char kAppName[] = "appName";

// An entry of "getSoundSourceList".
inline constexpr char kName[] = "name";
inline constexpr char kDescription[] = "description";
inline constexpr char kIsDefault[] = "isDefault";

}  // namespace tandrel::recorder_key

// The values of "sound".
namespace tandrel::recorder_sound {

inline constexpr char kNone[] = "none";
inline constexpr char kMicrophone[] = "microphone";
inline constexpr char kDesktop[] = "desktop";
inline constexpr char kBoth[] = "both";

}  // namespace tandrel::recorder_sound
