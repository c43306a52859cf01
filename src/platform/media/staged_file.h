#pragma once

#include <QString>

namespace tandrel {

// A file written under a temporary name beside its final one and renamed when complete: a job
// that fails, is cancelled or fills the disk leaves nothing behind under either name.
class StagedFile {
  public:
    explicit StagedFile(QString finalPath);
    ~StagedFile();
    StagedFile(const StagedFile&) = delete;
    StagedFile& operator=(const StagedFile&) = delete;

    const QString& finalPath() const { return finalPath_; }
    const QString& tempPath() const { return tempPath_; }
    // Gives the temporary file its final name; throws MediaJobError when it cannot (the
    // temporary file is then removed).
    void commit();

    // A name beside `original` that no file has: "<base><suffix>.<extension>", then
    // "<base><suffix>-2.<extension>" and on.
    static QString freeSibling(const QString& original, const QString& suffix,
                               const QString& extension);

  private:
    QString finalPath_;
    QString tempPath_;
    bool committed_ = false;
};

}  // namespace tandrel
