#include "app/modules/notif/controllers/notif_controller.h"

#include <QPointer>

#include "app/data/data_layer.h"

namespace tandrel {

namespace {

// The hub and the notification screen share the feed controllers; a feed nobody registered
// yet is registered here.
template <class Controller>
std::shared_ptr<Controller> sharedFeed() {
    if (!Container::instance().isRegistered<Controller>()) {
        registerController<Controller>(/*recreatable=*/true);
    }
    return findController<Controller>();
}

}  // namespace

NotifController::NotifController(QObject* parent)
    : BaseController(parent),
      repository_(findDataLayer<NotifRepository>("NotifRepository")),
      mention_(sharedFeed<NotifMentionController>()),
      project_(sharedFeed<NotifProjectController>()),
      priority_(sharedFeed<NotifPriorityController>()),
      acknowledge_(sharedFeed<NotifAcknowledgeController>()) {}

QString NotifController::conversationId(const QString& channelId) {
    return QString(channelId).remove(QStringLiteral("group-"));
}

QCoro::Task<void> NotifController::fetchCount(CountCall call, int NotifController::*field,
                                              void (NotifController::*changed)(int)) {
    auto repository = repository_;
    CountUnreadParams params;
    params.channel = QStringLiteral("all");
    // Named outside the await: GCC 12 destroys a capturing lambda of a co_await expression twice.
    std::function<void(const CountUnreadResponse&)> onCount =
        [this, field, changed](const CountUnreadResponse& response) {
            if (response.totalUnread) {
                this->*field = int(*response.totalUnread);
                emit(this->*changed)(this->*field);
            }
        };
    co_await callDataService<CountUnreadResponse>(call(*repository, params), std::move(onCount));
}

void NotifController::getCountNotifMention() {
    fetchCount([](NotifRepository& r, CountUnreadParams p) { return r.getCountMentionUnread(p); },
               &NotifController::countMention_, &NotifController::countMentionChanged);
}

void NotifController::getCountNotifProject() {
    fetchCount([](NotifRepository& r, CountUnreadParams p) { return r.getCountProjectUnread(p); },
               &NotifController::countProject_, &NotifController::countProjectChanged);
}

void NotifController::getCountNotifPriority() {
    fetchCount([](NotifRepository& r, CountUnreadParams p) { return r.getCountPriorityUnread(p); },
               &NotifController::countPriority_, &NotifController::countPriorityChanged);
}

void NotifController::getCountNotifAcknow() {
    fetchCount(
        [](NotifRepository& r, CountUnreadParams p) { return r.getCountAcknowledgeUnread(p); },
        &NotifController::countAcknowledge_, &NotifController::countAcknowledgeChanged);
}

QCoro::Task<void> NotifController::readChat(ReadCall call, ReadChatNotifParams params,
                                            void (NotifController::*onSuccess)()) {
    auto repository = repository_;
    std::function<void(const ReadChatNotifResponse&)> onRead =
        [this, onSuccess](const ReadChatNotifResponse&) { (this->*onSuccess)(); };
    co_await callDataService<ReadChatNotifResponse>(call(*repository, std::move(params)),
                                                    std::move(onRead));
}

namespace {

ReadChatNotifParams readParams(const QString& channelId, const QString& timetoken) {
    ReadChatNotifParams params;
    params.conversationId = NotifController::conversationId(channelId);
    params.timetoken = timetoken;
    return params;
}

}  // namespace

void NotifController::readMention(const QString& channelId, const QString& timetoken) {
    readChat([](NotifRepository& r, ReadChatNotifParams p) { return r.readNotifMention(p); },
             readParams(channelId, timetoken), &NotifController::_handleReadMentionResponseSuccess);
}

void NotifController::readPriority(const QString& channelId, const QString& timetoken) {
    readChat([](NotifRepository& r, ReadChatNotifParams p) { return r.readNotifPriority(p); },
             readParams(channelId, timetoken),
             &NotifController::_handleReadPriorityResponseSuccess);
}

void NotifController::readAcknow(const QString& channelId, const QString& timetoken) {
    readChat([](NotifRepository& r, ReadChatNotifParams p) { return r.readNotifAcknowledge(p); },
             readParams(channelId, timetoken), &NotifController::_handleReadAcknowResponseSuccess);
}

void NotifController::readProject(const QString& id) {
    auto repository = repository_;
    ReadNotifProjectParams params;
    params.ids = std::vector<QString>{id};
    callDataService<ReadNotifProjectResponse>(
        repository->readNotifProject(std::move(params)),
        [this](const ReadNotifProjectResponse&) { _handleReadProjectResponseSuccess(); });
}

void NotifController::_handleReadMentionResponseSuccess() {
    getCountNotifMention();
    mention_->onRefreshPage();
}

void NotifController::_handleReadPriorityResponseSuccess() {
    getCountNotifPriority();
    priority_->onRefreshPage();
}

void NotifController::_handleReadAcknowResponseSuccess() {
    getCountNotifAcknow();
    acknowledge_->onRefreshPage();
}

void NotifController::_handleReadProjectResponseSuccess() {
    getCountNotifProject();
    project_->onRefreshPage();
}

void NotifController::setTabSelected(int index) {
    tabSelected_ = index;
    emit tabSelectedChanged(index);
}

}  // namespace tandrel
