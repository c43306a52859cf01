/*
 * Joins the update-check interface to BaseRemoteSource, whose error-parsing call the
 * implementation awaits.
 */
#pragma once

#include "app/data/remote/app_remote_data_source.h"
#include "app/network/base_remote_source.h"

namespace tandrel {

class AppRemoteDataSourceImpl : public BaseRemoteSource, public AppRemoteDataSource {
  public:
    QCoro::Task<CheckUpdateResponse> checkUpdate() override;
};

}  // namespace tandrel
