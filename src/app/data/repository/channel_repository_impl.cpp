/*
 * Passes channel reads and message sends to the remote source, with no cache in between.
 */
#include "app/data/repository/channel_repository_impl.h"

#include "app/data/data_layer.h"

namespace tandrel {

ChannelRepositoryImpl::ChannelRepositoryImpl()
    : remote_(findDataLayer<ChannelRemoteDataSource>("ChannelRemoteDataSource")) {}

QCoro::Task<GetChannelResponse> ChannelRepositoryImpl::getChannel(GetChannelParams params) {
    // The coroutine owns this copy, so the source stays alive even if the repository is destroyed
    // mid-call.
    auto remote = remote_;
    co_return co_await remote->getChannel(std::move(params));
}

QCoro::Task<void> ChannelRepositoryImpl::sendMessage(SendMessageParams params) {
    auto remote = remote_;
    co_await remote->sendMessage(std::move(params));
}

}  // namespace tandrel
