#pragma once

#include "app/data/remote/file_remote_data_source.h"
#include "app/network/base_remote_source.h"

namespace tandrel {

// The presign endpoint hangs directly under the service origin, not under the API base path.
class FileRemoteDataSourceImpl : public BaseRemoteSource, public FileRemoteDataSource {
  public:
    QCoro::Task<PresignResponse> presign(PresignParams params) override;
};

}  // namespace tandrel
