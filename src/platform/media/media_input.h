#pragma once

#include <QString>

#include "platform/media/av_handles.h"

namespace tandrel {

// Opening a media file and its decoders for the trim and the GIF export. Failures throw
// MediaJobError in words for the member.
class MediaInput {
  public:
    // Only the local file of that name is read, whatever its text looks like.
    static media::InputPtr open(const QString& path);
    // A decoder for the stream, using the machine's cores.
    static media::CodecPtr openDecoder(const AVStream& stream);
    // Throws MediaJobError naming `what` when `result` is an FFmpeg error.
    static void check(int result, const QString& what);
    // Seconds and microseconds in a stream's time base.
    static int64_t toStream(int64_t microseconds, const AVStream& stream);
    static int64_t toMicroseconds(int64_t timestamp, const AVStream& stream);
    // One picture's time in the stream's time base, from its frame rate (1 when unknown).
    static int64_t frameDuration(const AVStream& stream);
};

}  // namespace tandrel
