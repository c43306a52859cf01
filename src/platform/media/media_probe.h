#pragma once

#include <qcoro/qcorotask.h>
#include <QString>

#include "platform/media/media_info.h"

namespace tandrel {

// Reads the facts of a local media file's first stream with libavformat.
class MediaProbe {
  public:
    // Blocking: opens the file and reads its headers (and a few packets where needed).
    static MediaInfo probe(const QString& path);
    // The same on a worker thread.
    static QCoro::Task<MediaInfo> probeAsync(const QString& path);
};

}  // namespace tandrel
