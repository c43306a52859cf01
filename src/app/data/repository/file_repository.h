/*
 * Abstract interface through which callers request a presign response without knowing the source
 * behind it.
 */
#pragma once

#include <QCoro/QCoroTask>

#include "app/data/model/request/presign_params.h"
#include "app/data/model/response/presign_response.h"

namespace tandrel {

class FileRepository {
  public:
    virtual ~FileRepository() = default;
    virtual QCoro::Task<PresignResponse> presign(PresignParams params) = 0;
};

}  // namespace tandrel
