/*
 * Fetches the conversation list and sends one message to several chats. The list goes through
 * fetchList, which also stores the raw answer in the box under "channels".
 */
#include "app/data/remote/channel_remote_data_source_impl.h"

namespace tandrel {

QCoro::Task<GetChannelResponse> ChannelRemoteDataSourceImpl::getChannel(GetChannelParams params) {
    co_return co_await fetchList<GetChannelResponse>(
        DioProvider::baseUrl() + QStringLiteral("v3/members/channels"), params.toJson(),
        QStringLiteral("channels"), QStringLiteral("conversation list"));
}

QCoro::Task<void> ChannelRemoteDataSourceImpl::sendMessage(SendMessageParams params) {
    const QString endpoint = DioProvider::baseUrl() + QStringLiteral("v2/chats/multiple");
    // The answer is dropped, but an error thrown by the call still reaches whoever awaits the
    // task.
    co_await callApiWithErrorParser(
        DioProvider::dioWithHeaderToken().post(endpoint, params.toJson()));
}

}  // namespace tandrel
