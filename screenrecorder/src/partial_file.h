#pragma once

#include <QString>

namespace tandrel {

// The output of a recording while it is being written: a hidden file beside the final path,
// moved onto that path only once it is complete, so a failed or interrupted recording never
// leaves a half-written file under the name the caller waits for.
class PartialFile {
  public:
    // Resolves the path and creates its folder; throws RecorderError when that cannot be done.
    explicit PartialFile(const QString& path);
    ~PartialFile();

    PartialFile(const PartialFile&) = delete;
    PartialFile& operator=(const PartialFile&) = delete;

    QString finalPath() const { return finalPath_; }
    QString partialPath() const { return partialPath_; }

    // Moves the partial file onto the final path; throws RecorderError on failure.
    void commit();
    void discard();

  private:
    QString finalPath_;
    QString partialPath_;
    bool settled_ = false;
};

}  // namespace tandrel
