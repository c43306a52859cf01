#pragma once

#include <QCoro/QCoroTask>

#include "app/data/model/response/check_update_response.h"

namespace tandrel {

// The newest desktop version.
class AppRemoteDataSource {
  public:
    virtual ~AppRemoteDataSource() = default;
    virtual QCoro::Task<CheckUpdateResponse> checkUpdate() = 0;
};

}  // namespace tandrel
