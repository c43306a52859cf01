#include "app/data/repository/notif_repository_impl.h"

#include "app/bindings/data_layer.h"
#include "app/core/utils/connection.h"

namespace tandrel {

NotifRepositoryImpl::NotifRepositoryImpl()
    : remote_(findDataLayer<NotifRemoteDataSource>("NotifRemoteDataSource")),
      local_(findDataLayer<NotifLocalDataSource>("NotifLocalDataSource")) {}

QCoro::Task<GetNotifMentionResponse> NotifRepositoryImpl::getNotifMention(
    GetNotifMentionParams params) {
    if (!Connection::isConnected()) {
        auto local = local_;
        co_return co_await local->getNotifMention();
    }
    auto remote = remote_;
    co_return co_await remote->getNotifMention(std::move(params));
}

QCoro::Task<GetNotifProjectResponse> NotifRepositoryImpl::getNotifProject(
    GetNotifProjectParams params) {
    if (!Connection::isConnected()) {
        auto local = local_;
        co_return co_await local->getNotifProject();
    }
    auto remote = remote_;
    co_return co_await remote->getNotifProject(std::move(params));
}

QCoro::Task<GetNotifPriorityResponse> NotifRepositoryImpl::getNotifPriority(
    GetNotifPriorityParams params) {
    if (!Connection::isConnected()) {
        auto local = local_;
        co_return co_await local->getNotifPriority();
    }
    auto remote = remote_;
    co_return co_await remote->getNotifPriority(std::move(params));
}

QCoro::Task<GetNotifAcknowledgeResponse> NotifRepositoryImpl::getNotifAcknowledge(
    GetNotifAcknowledgeParams params) {
    if (!Connection::isConnected()) {
        auto local = local_;
        co_return co_await local->getNotifAcknowledge();
    }
    auto remote = remote_;
    co_return co_await remote->getNotifAcknowledge(std::move(params));
}

QCoro::Task<GetCountMentionUnreadResponse> NotifRepositoryImpl::getCountMentionUnread(
    GetCountMentionUnreadParams params) {
    auto remote = remote_;
    co_return co_await remote->getCountMentionUnread(std::move(params));
}

QCoro::Task<GetCountProjectUnreadResponse> NotifRepositoryImpl::getCountProjectUnread(
    GetCountProjectUnreadParams params) {
    auto remote = remote_;
    co_return co_await remote->getCountProjectUnread(std::move(params));
}

QCoro::Task<GetCountPriorityUnreadResponse> NotifRepositoryImpl::getCountPriorityUnread(
    GetCountPriorityUnreadParams params) {
    auto remote = remote_;
    co_return co_await remote->getCountPriorityUnread(std::move(params));
}

QCoro::Task<GetCountAcknowledgeUnreadResponse> NotifRepositoryImpl::getCountAcknowledgeUnread(
    GetCountAcknowledgeUnreadParams params) {
    auto remote = remote_;
    co_return co_await remote->getCountAcknowledgeUnread(std::move(params));
}

QCoro::Task<ReadNotifMentionResponse> NotifRepositoryImpl::readNotifMention(
    ReadNotifMentionParams params) {
    auto remote = remote_;
    co_return co_await remote->readNotifMention(std::move(params));
}

QCoro::Task<ReadNotifProjectResponse> NotifRepositoryImpl::readNotifProject(
    ReadNotifProjectParams params) {
    auto remote = remote_;
    co_return co_await remote->readNotifProject(std::move(params));
}

QCoro::Task<ReadNotifPriorityResponse> NotifRepositoryImpl::readNotifPriority(
    ReadNotifPriorityParams params) {
    auto remote = remote_;
    co_return co_await remote->readNotifPriority(std::move(params));
}

QCoro::Task<ReadNotifAcknowledgeResponse> NotifRepositoryImpl::readNotifAcknowledge(
    ReadNotifAcknowledgeParams params) {
    auto remote = remote_;
    co_return co_await remote->readNotifAcknowledge(std::move(params));
}

}  // namespace tandrel
