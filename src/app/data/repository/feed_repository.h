#pragma once

#include <QCoro/QCoroTask>
#include <memory>
#include <utility>

#include "app/data/connection.h"

namespace tandrel {

// How a repository reaches its feeds. Each call holds its source for as long as it runs, so
// the repository may go away meanwhile.
class FeedRepository {
  public:
    // A page from the service when connected, otherwise the cached one.
    template <class Remote, class Local, class Response, class Params>
    static QCoro::Task<Response> onlineOrCached(std::shared_ptr<Remote> remote,
                                                QCoro::Task<Response> (Remote::*fetch)(Params),
                                                std::shared_ptr<Local> local,
                                                QCoro::Task<Response> (Local::*cached)(),
                                                Params params) {
        if (!Connection::isConnected()) {
            co_return co_await ((*local).*cached)();
        }
        co_return co_await ((*remote).*fetch)(std::move(params));
    }

    // Counts and read marks always go to the service.
    template <class Remote, class Response, class Params>
    static QCoro::Task<Response> online(std::shared_ptr<Remote> remote,
                                        QCoro::Task<Response> (Remote::*call)(Params),
                                        Params params) {
        co_return co_await ((*remote).*call)(std::move(params));
    }
};

}  // namespace tandrel
