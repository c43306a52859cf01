#pragma once

#include <QString>

#include <cstdint>

#include "platform/media/media_job.h"

namespace tandrel {

// Cuts an H.264 MP4 to the pictures shown from one time up to another without encoding it all
// again: whole groups of pictures are copied, and only the group the cut falls inside is
// encoded again (from the first picture kept to the next keyframe, and at the end when the
// stream reorders pictures). The sound is cut to the sample. Runs on the calling thread.
class VideoTrimmer {
  public:
    // Microseconds from the start of the recording; the picture shown at `from` is the first
    // kept, pictures shown from `to` on are not.
    struct Range {
        int64_t from = 0;
        int64_t to = 0;
        bool isValid() const { return from >= 0 && from < to; }
    };

    // Writes the part to `target` (through a temporary name). Throws MediaJobError with words
    // for the member (a file whose streams cannot be cut this way among them) and
    // MediaJobCancelled.
    static void trim(const QString& source, const QString& target, Range range,
                     const MediaJobControl& control);

    // Writes the part beside `source`, as "<name>-trimmed.mp4" (or -trimmed-2 …).
    static MediaJobOutcome trimBeside(const QString& source, Range range,
                                      const MediaJobControl& control);
};

}  // namespace tandrel
