#pragma once

#include <QCoro/QCoroTask>
#include <QStringList>
#include <memory>
#include <vector>

#include "app/core/base/searchable_list_controller.h"
#include "app/data/model/response/channel.h"
#include "app/data/repository/channel_repository.h"
#include "platform/storage_box.h"

namespace tandrel {

// A loaded conversation. The selection holds the very records of the list: a refresh makes new
// ones, which show as not selected.
using ChannelRef = std::shared_ptr<const Channel>;

// The conversation list with its search, the selection, and the encrypted send of a tab's
// files to every selected conversation.
class ChannelController : public SearchableListController<ChannelRef> {
    Q_OBJECT
    Q_PROPERTY(QString messageText READ messageText WRITE setMessageText NOTIFY messageTextChanged)
  public:
    ChannelController();

    void getChannelList();
    const std::vector<ChannelRef>& allChannels() const { return allItems(); }
    const std::vector<ChannelRef>& channelList() const { return shownItems(); }
    const std::vector<ChannelRef>& channelSelected() const { return channelSelected_; }

    void setChannelSelected(const ChannelRef& channel);
    bool isSelected(const ChannelRef& channel) const;
    void reset();

    const QString& messageText() const { return messageText_; }
    void setMessageText(const QString& text);

    // Encrypts one message per file and sends them all to the selected conversations. Answers
    // whether the service took them.
    QCoro::Task<bool> encryptMessage(QStringList filenames, QStringList keys);

  signals:
    void selectionChanged();
    void messageTextChanged(const QString& text);

  protected:
    void load() override { getChannelList(); }
    bool matches(const ChannelRef& channel, const QString& lowerQuery) const override;

  private:
    void _handleSendMessageResponseSuccess();

    StorageBox& box_;
    std::shared_ptr<ChannelRepository> repository_;
    std::vector<ChannelRef> channelSelected_;
    QString messageText_;
};

}  // namespace tandrel
