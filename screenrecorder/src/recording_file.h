#pragma once

#include <QString>

#include <optional>

namespace tandrel {

// The output of a recording while it is being written: a hidden fragmented MP4 beside the
// final path, locked while its recording runs. The stop turns it into an ordinary MP4 at the
// final path; a recording whose process ended first leaves it for InterruptedRecording, and a
// failed one leaves nothing.
class RecordingFile {
  public:
    // Resolves the path, creates its folder and the locked partial file; throws RecorderError
    // when that cannot be done.
    explicit RecordingFile(const QString& path);
    ~RecordingFile();

    RecordingFile(const RecordingFile&) = delete;
    RecordingFile& operator=(const RecordingFile&) = delete;

    QString finalPath() const { return finalPath_; }
    QString partialPath() const { return partialPath_; }

    // Writes the final file from the partial one (then removed) and moves it onto the final
    // path in one step. Where the copy cannot be written, the partial file itself (playable
    // as it is) takes the final path. Throws RecorderError, and then nothing is left.
    void commit();
    void discard();

    // The names beside a final path: the partial file, and the final file while it is written.
    static QString partialPathOf(const QString& finalPath);
    static QString finishingPathOf(const QString& finalPath);
    // The final path of a partial file's name; none when the name is not one.
    static std::optional<QString> finalPathOf(const QString& partialPath);
    // Turns the partial file at `partialPath` into the final file at `finalPath` as commit()
    // does; throws RecorderError, leaving the partial file as it was.
    static void finishPartial(const QString& partialPath, const QString& finalPath);

  private:
    QString finalPath_;
    QString partialPath_;
    int lock_ = -1;
    bool settled_ = false;
};

}  // namespace tandrel
