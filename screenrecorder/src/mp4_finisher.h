#pragma once

#include <QString>

namespace tandrel {

// Rewrites a fragmented MP4 (complete, or cut off anywhere because its process ended) as an
// ordinary MP4 with its index at the front. The streams are copied, not encoded again; a
// fragment cut off in the middle is left out.
class Mp4Finisher {
  public:
    // Writes `output` from `input`. Throws RecorderError: RECORDING_FAILED when the input
    // cannot be read or holds no picture, PATH_NOT_WRITABLE when the output cannot be
    // written. A failed call may leave a part of `output` for the caller to remove.
    static void finish(const QString& input, const QString& output);
};

}  // namespace tandrel
