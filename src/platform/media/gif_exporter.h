#pragma once

#include <QString>

#include <cstdint>

#include "platform/media/media_job.h"

namespace tandrel {

// Makes a looping GIF of a video (or of part of it) with GifFrameCoder and GifWriter: the
// pictures shown at a steady rate, scaled to a width with the height keeping the ratio, and
// a run of identical pictures merged into one frame shown longer. Runs on the calling thread.
class GifExporter {
  public:
    struct Options {
        int width = 0;            // pixels; 0 keeps the video's width
        int framesPerSecond = 15;
        int64_t from = 0;         // microseconds
        int64_t to = 0;           // microseconds; 0 is the video's end
    };

    // The widths offered for a video this wide: its own, then the usual ones below it.
    static QList<int> widthsFor(int videoWidth);
    static QList<int> ratesOffered();

    // Writes the GIF to `target` (through a temporary name). Throws MediaJobError and
    // MediaJobCancelled.
    static void exportTo(const QString& source, const QString& target, const Options& options,
                         const MediaJobControl& control);
    // Writes the GIF beside `source`, as "<name>.gif" (or -2 …).
    static MediaJobOutcome exportBeside(const QString& source, const Options& options,
                                        const MediaJobControl& control);
};

}  // namespace tandrel
