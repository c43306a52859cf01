/*
 * Declares the FileRepository that forwards to a remote source.
 */
#pragma once

#include <memory>

#include "app/data/remote/file_remote_data_source.h"
#include "app/data/repository/file_repository.h"

namespace tandrel {

class FileRepositoryImpl : public FileRepository {
  public:
    FileRepositoryImpl();
    QCoro::Task<PresignResponse> presign(PresignParams params) override;

  private:
    // presign copies this before it awaits and then works on the copy.
    std::shared_ptr<FileRemoteDataSource> remote_;
};

}  // namespace tandrel
