/*
 * Gives the failures of a recorder call fixed texts that code can compare, while the wording meant
 * for logs travels separately in the error's message. The texts are what callers match on, so
 * changing one changes the channel's interface.
 */
#pragma once

// The codes of the error results of the "screenrecorder" channel.
namespace tandrel::recorder_error {

inline constexpr char kUnknownMethod[] = "UNKNOWN_METHOD";
inline constexpr char kInvalidArguments[] = "INVALID_ARGUMENTS";
inline constexpr char kAlreadyRecording[] = "ALREADY_RECORDING";
inline constexpr char kNotRecording[] = "NOT_RECORDING";
inline constexpr char kWindowNotFound[] = "WINDOW_NOT_FOUND";
inline constexpr char kWindowNotVisible[] = "WINDOW_NOT_VISIBLE";
inline constexpr char kPathNotWritable[] = "PATH_NOT_WRITABLE";
inline constexpr char kDisplayUnavailable[] = "DISPLAY_UNAVAILABLE";
// The sound encoder and the picture converter throw this for each failure they report, exhausted
// memory included; only the message tells those apart.
inline constexpr char kRecordingFailed[] = "RECORDING_FAILED";
inline constexpr char kChannelClosed[] = "CHANNEL_CLOSED";
inline constexpr char kSoundUnavailable[] = "SOUND_UNAVAILABLE";
// Wayland (the desktop portal's screen cast and PipeWire)
inline constexpr char kPortalUnavailable[] = "PORTAL_UNAVAILABLE";
inline constexpr char kCancelled[] = "CANCELLED";
inline constexpr char kPipeWireUnavailable[] = "PIPEWIRE_UNAVAILABLE";
inline constexpr char kStreamEnded[] = "STREAM_ENDED";

}  // namespace tandrel::recorder_error
