#pragma once

#include <QDateTime>
#include <QList>
#include <QString>

#include "screenrecorder/method_result.h"

namespace tandrel {

// What a recording left whose process ended before its stop (killed, crashed, logged out, the
// machine turned off): the hidden fragmented file beside the recording's path, which holds
// everything until about a second before the end. The calls block (they read and write
// files): run them off the interface thread.
class InterruptedRecording {
  public:
    // The leftovers in `folder`, oldest first; files a running recording still writes are
    // not among them. Parts of a final file whose writing was cut off are removed on the way.
    static QList<InterruptedRecording> findIn(const QString& folder);

    // Where the recording was to go.
    QString path() const { return path_; }
    // The hidden file it left.
    QString leftoverPath() const { return leftoverPath_; }
    // When it was last written to.
    QDateTime lastWritten() const { return lastWritten_; }

    // Turns what was written into an ordinary MP4 at path() and removes the leftover.
    // Answers path() as a text, or an error: RECORDING_FAILED when it holds no picture,
    // PATH_NOT_WRITABLE when the file cannot be written, ALREADY_RECORDING when a recording
    // writes it now. The leftover stays after an error.
    MethodResult recover() const;
    // Removes the leftover; false when it is in use or cannot be removed.
    bool remove() const;

  private:
    QString path_;
    QString leftoverPath_;
    QDateTime lastWritten_;
};

}  // namespace tandrel
