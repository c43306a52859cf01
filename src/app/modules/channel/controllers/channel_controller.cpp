/*
 * Loads the conversations, filters and selects them, and sends encrypted messages about uploaded
 * files to the selected ones. A send turns each filename and key into a message, encrypts it,
 * collects the ids of the selection and makes one repository call for everything. Success clears
 * the selection.
 */
#include "app/modules/channel/controllers/channel_controller.h"

#include <algorithm>

#include "app/core/utils/chat_cipher.h"
#include "app/data/data_layer.h"
#include "app/modules/channel/controllers/chat_message_builder.h"
#include "app/modules/channel/controllers/conversation_rules.h"
#include "flavors/settings.h"
#include "platform/notices.h"

namespace tandrel {

ChannelController::ChannelController()
    : box_(StorageBox::open()),
      repository_(findDataLayer<ChannelRepository>("ChannelRepository")) {}

namespace {

// A plain coroutine with the request named before the await (GCC 12 destroys a braced
// temporary of a co_await expression twice).
QCoro::Task<std::vector<ChannelRef>> fetchChannels(std::shared_ptr<ChannelRepository> repository) {
    GetChannelParams params;
    GetChannelResponse response = co_await repository->getChannel(std::move(params));
    std::vector<ChannelRef> channels;
    channels.reserve(response.data.size());
    // Moves each record into a shared const object, so list and selection can point to the same
    // one without copying.
    for (Channel& channel : response.data) {
        channels.push_back(std::make_shared<const Channel>(std::move(channel)));
    }
    co_return channels;
}

}  // namespace

void ChannelController::getChannelList() {
    fetchIfIdle([repository = repository_] { return fetchChannels(repository); });
}

bool ChannelController::matches(const ChannelRef& channel, const QString& lowerQuery) const {
    // The query must already be in lower case, as just the names are lowered here: "ann" finds
    // "Anna", "Ann" does not. An empty query matches every channel.
    if (channel->channelName.toLower().contains(lowerQuery)) {
        return true;
    }
    const auto& custom = channel->custom;
    return custom && custom->targetUser && custom->targetUser->name &&
           custom->targetUser->name->toLower().contains(lowerQuery);
}

void ChannelController::setChannelSelected(const ChannelRef& channel) {
    auto it = std::find(channelSelected_.begin(), channelSelected_.end(), channel);
    if (it == channelSelected_.end()) {
        channelSelected_.push_back(channel);
    } else {
        channelSelected_.erase(it);
    }
    emit selectionChanged();
}

bool ChannelController::isSelected(const ChannelRef& channel) const {
    return std::find(channelSelected_.begin(), channelSelected_.end(), channel) !=
           channelSelected_.end();
}

void ChannelController::reset() {
    channelSelected_.clear();
    emit selectionChanged();
}

void ChannelController::setMessageText(const QString& text) {
    // Equal text is ignored, so a two-way binding does not go round in circles.
    if (text != messageText_) {
        messageText_ = text;
        emit messageTextChanged(text);
    }
}

QCoro::Task<bool> ChannelController::encryptMessage(QStringList filenames, QStringList keys) {
    SendMessageParams params;
    try {
        const ChatCipher cipher(Settings::current().chatCipherKey);
        const ChatMessageBuilder builder(
            SenderUser::fromStoredUser(box_.read(QStringLiteral("user")).value_or(Json())),
            messageText_, Settings::current().apiOrigin);
        // Names and keys are paired by position and the shorter list sets the count: three names
        // and two keys give two messages.
        for (qsizetype i = 0; i < filenames.size() && i < keys.size(); ++i) {
            const Message message =
                builder.build(filenames[i], keys[i], ChatMessageBuilder::currentTimeToken(),
                              ChatMessageBuilder::newUuid());
            // Two layers: the message JSON is encrypted, wrapped under "message" and encrypted
            // again, so a reader has to undo them in reverse.
            const QString inner = cipher.encrypt(toQt(message.toJson().dump()));
            params.messages << cipher.encrypt(toQt(Json{{"message", toStd(inner)}}.dump()));
        }
    } catch (const std::exception& error) {
        // One failure drops the whole batch; nothing has been sent yet at this point.
        showErrorMessage(QString::fromUtf8(error.what()));
        co_return false;
    }
    for (const ChannelRef& channel : channelSelected_) {
        params.conversationIds << ConversationRules::conversationId(channel->id);
    }
    // The reply may come after the controller is gone; the guard is null then and the callback
    // does nothing.
    QPointer<ChannelController> guard(this);
    std::function<void()> onSuccess = [guard] {
        if (guard) {
            guard->_handleSendMessageResponseSuccess();
        }
    };
    co_return co_await callDataService(repository_->sendMessage(std::move(params)),
                                       std::move(onSuccess));
}

void ChannelController::_handleSendMessageResponseSuccess() {
    // Clears the selection, while the message text is kept.
    reset();
    Notices::instance().show(QStringLiteral("Success"), QStringLiteral("Send Message Success"),
                             Notices::kGreen);
}

}  // namespace tandrel
