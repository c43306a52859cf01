#include "app/data/local/notif_local_data_source_impl.h"

#include <stdexcept>
#include <string>

#include "app/data/remote/notif_remote_data_source_impl.h"

namespace tandrel {

using Remote = NotifRemoteDataSourceImpl;

template <class Response>
Response NotifLocalDataSourceImpl::readCached(const char* cacheKey, const char* itemKey,
                                              bool itemsRequired) {
    const auto cached = StorageBox::open().read(QString::fromLatin1(cacheKey));
    if (!cached || !cached->is_object()) {
        throw std::invalid_argument(std::string("nothing cached under ") + cacheKey);
    }
    return Response::fromJson(*cached, itemKey, itemsRequired, /*total=*/1);
}

QCoro::Task<GetNotifMentionResponse> NotifLocalDataSourceImpl::getNotifMention() {
    co_return readCached<GetNotifMentionResponse>(Remote::kMentionsKey, Remote::kChatItemsKey,
                                                  false);
}

QCoro::Task<GetNotifProjectResponse> NotifLocalDataSourceImpl::getNotifProject() {
    co_return readCached<GetNotifProjectResponse>(Remote::kProjectsKey, Remote::kProjectItemsKey,
                                                  true);
}

QCoro::Task<GetNotifPriorityResponse> NotifLocalDataSourceImpl::getNotifPriority() {
    co_return readCached<GetNotifPriorityResponse>(Remote::kPrioritiesKey, Remote::kChatItemsKey,
                                                   false);
}

QCoro::Task<GetNotifAcknowledgeResponse> NotifLocalDataSourceImpl::getNotifAcknowledge() {
    co_return readCached<GetNotifAcknowledgeResponse>(Remote::kAcknowledgesKey,
                                                      Remote::kChatItemsKey, false);
}

}  // namespace tandrel
