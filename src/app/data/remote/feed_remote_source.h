#pragma once

#include <QString>
#include <utility>

#include "app/data/model/request/count_unread_params.h"
#include "app/data/model/request/notif_page_params.h"
#include "app/data/model/response/count_unread_response.h"
#include "app/data/model/response/notif_list_response.h"
#include "app/data/remote/feed_config.h"
#include "app/data/remote/paging_headers.h"
#include "app/network/base_remote_source.h"
#include "app/network/dio_provider.h"

namespace tandrel {

// Pages, unread counts and read marks of the feeds on the service. Nothing of `this` is
// touched after a call's await: the source may be gone by then.
class FeedRemoteSource : public BaseRemoteSource {
  public:
    // `path` with each "{key}" replaced by the text under that key of `values`, percent-encoded
    // into a single segment (absent: empty).
    static QString fillPath(const char* path, const Json& values);

  protected:
    // One page; its body is kept under the feed's cache key.
    template <class Item>
    QCoro::Task<NotifListResponse<Item>> page(FeedConfig feed, NotifPageParams params) {
        HttpResponse response =
            co_await callApiWithErrorParser(DioProvider::dioWithHeaderToken().get(
                DioProvider::baseUrl() + QString::fromLatin1(feed.listPath), params.toJson()));
        const qint64 total = PagingHeaders::total(response);
        Json body = response.data();
        auto parsed =
            NotifListResponse<Item>::fromJson(body, feed.itemKey, feed.itemsRequired, total);
        StorageBox::open().write(QString::fromLatin1(feed.cacheKey), std::move(body));
        co_return parsed;
    }

    QCoro::Task<CountUnreadResponse> unread(FeedConfig feed, CountUnreadParams params);

    template <class Response, class Params>
    QCoro::Task<Response> markRead(FeedConfig feed, Params params) {
        const Json body = params.toJson();
        const QString url = DioProvider::baseUrl() + fillPath(feed.readPath, body);
        HttpResponse response =
            co_await callApiWithErrorParser(DioProvider::dioWithHeaderToken().post(url, body));
        co_return feed.readAnswerIgnored ? Response{} : Response::fromJson(response.data());
    }
};

}  // namespace tandrel
