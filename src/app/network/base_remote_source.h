#pragma once

#include <QCoro/QCoroTask>
#include <memory>

#include "app/network/http_types.h"
#include "flavors/app_logger.h"
#include "platform/storage_box.h"

namespace tandrel {

// Base of every remote and local data source: the storage box, the logger and the wrapper
// through which every service call runs.
class BaseRemoteSource {
  public:
    BaseRemoteSource();
    virtual ~BaseRemoteSource() = default;

  protected:
    // Awaits the request and returns its response, or throws an application exception (after
    // showing the "Error" notice and, for a message about authentication, signing out).
    // `isLogin`: the response's "token" header is stored as the access token.
    QCoro::Task<HttpResponse> callApiWithErrorParser(QCoro::Task<HttpResponse> pending,
                                                     bool isLogin = false);

    StorageBox& box_;
    std::shared_ptr<AppLogger> logger_;

  private:
    // Erases the box (and the token), opens "/signin" and stores the signed-out state. Static:
    // the answer may arrive after the source that asked went away.
    static void signOut(const std::shared_ptr<AppLogger>& logger);
};

}  // namespace tandrel
