#pragma once

#include <memory>

#include "app/core/base/base_controller.h"
#include "app/data/repository/notif_repository.h"
#include "app/modules/notif/controllers/notif_acknowledge_controller.h"
#include "app/modules/notif/controllers/notif_mention_controller.h"
#include "app/modules/notif/controllers/notif_priority_controller.h"
#include "app/modules/notif/controllers/notif_project_controller.h"

namespace tandrel {

// The hub of the notifications: the four unread counts, the read marks and the selected tab
// (which the main window's file tabs share).
class NotifController : public BaseController {
    Q_OBJECT
    Q_PROPERTY(int countMention READ countMention NOTIFY countMentionChanged)
    Q_PROPERTY(int countProject READ countProject NOTIFY countProjectChanged)
    Q_PROPERTY(int countPriority READ countPriority NOTIFY countPriorityChanged)
    Q_PROPERTY(int countAcknowledge READ countAcknowledge NOTIFY countAcknowledgeChanged)
    Q_PROPERTY(int tabSelected READ tabSelected WRITE setTabSelected NOTIFY tabSelectedChanged)
  public:
    explicit NotifController(QObject* parent = nullptr);

    int countMention() const { return countMention_; }
    int countProject() const { return countProject_; }
    int countPriority() const { return countPriority_; }
    int countAcknowledge() const { return countAcknowledge_; }
    int tabSelected() const { return tabSelected_; }

    NotifMentionController& mentionController() const { return *mention_; }
    NotifProjectController& projectController() const { return *project_; }
    NotifPriorityController& priorityController() const { return *priority_; }
    NotifAcknowledgeController& acknowledgeController() const { return *acknowledge_; }

    void getCountNotifMention();
    void getCountNotifProject();
    void getCountNotifPriority();
    void getCountNotifAcknow();

    void readMention(const QString& channelId, const QString& timetoken);
    void readProject(const QString& id);
    void readPriority(const QString& channelId, const QString& timetoken);
    void readAcknow(const QString& channelId, const QString& timetoken);

    void setTabSelected(int index);

    // The conversation id of a chat channel id: every "group-" removed.
    static QString conversationId(const QString& channelId);

  signals:
    void countMentionChanged(int count);
    void countProjectChanged(int count);
    void countPriorityChanged(int count);
    void countAcknowledgeChanged(int count);
    void tabSelectedChanged(int index);

  private:
    using CountCall =
        std::function<QCoro::Task<CountUnreadResponse>(NotifRepository&, CountUnreadParams)>;
    using ReadCall =
        std::function<QCoro::Task<ReadChatNotifResponse>(NotifRepository&, ReadChatNotifParams)>;

    QCoro::Task<void> fetchCount(CountCall call, int NotifController::*field,
                                 void (NotifController::*changed)(int));
    QCoro::Task<void> readChat(ReadCall call, ReadChatNotifParams params,
                               void (NotifController::*onSuccess)());
    void _handleReadMentionResponseSuccess();
    void _handleReadPriorityResponseSuccess();
    void _handleReadAcknowResponseSuccess();
    void _handleReadProjectResponseSuccess();

    std::shared_ptr<NotifRepository> repository_;
    std::shared_ptr<NotifMentionController> mention_;
    std::shared_ptr<NotifProjectController> project_;
    std::shared_ptr<NotifPriorityController> priority_;
    std::shared_ptr<NotifAcknowledgeController> acknowledge_;
    int countMention_ = 0;
    int countProject_ = 0;
    int countPriority_ = 0;
    int countAcknowledge_ = 0;
    int tabSelected_ = 0;
};

}  // namespace tandrel
