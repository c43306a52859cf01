#include "app/data/remote/channel_remote_data_source_impl.h"

#include "app/data/remote/answer_reader.h"
#include "app/network/dio_provider.h"

namespace tandrel {

QCoro::Task<GetChannelResponse> ChannelRemoteDataSourceImpl::getChannel(GetChannelParams params) {
    const QString endpoint = DioProvider::baseUrl() + QStringLiteral("v3/members/channels");
    HttpResponse response = co_await callApiWithErrorParser(
        DioProvider::dioWithHeaderToken().get(endpoint, params.toJson()));
    Json body = response.data();
    box_.write(QStringLiteral("channels"), body);
    co_return readAnswer<GetChannelResponse>(body, QStringLiteral("conversation list"));
}

QCoro::Task<void> ChannelRemoteDataSourceImpl::sendMessage(SendMessageParams params) {
    const QString endpoint = DioProvider::baseUrl() + QStringLiteral("v2/chats/multiple");
    co_await callApiWithErrorParser(
        DioProvider::dioWithHeaderToken().post(endpoint, params.toJson()));
}

}  // namespace tandrel
