/*
 * Sends the tab's files to the chosen conversations and into a new task, and shows itself only
 * while one of these is possible. The choice is read from two shared controllers, whose change
 * signals run evaluate(). A click runs send(), which starts the sends that apply, waits for them
 * and passes one combined result to the completion callback. sending_ blocks a second run and
 * decides whether controller errors are shown here.
 */
#include "app/modules/channel/widget/send_file_button.h"

#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>
#include <optional>

#include "app/core/widget/custom_button.h"
#include "app/data/data_layer.h"
#include "app/modules/channel/controllers/channel_controller.h"
#include "app/modules/project/controllers/create_task_controller.h"
#include "platform/notices.h"

namespace tandrel {

SendFileButton::SendFileButton(QStringList filenames, QStringList keys, Completion onDone,
                               QWidget* parent)
    : QWidget(parent),
      channel_(findOrRegisterController<ChannelController>()),
      task_(findOrRegisterController<CreateTaskController>()),
      filenames_(std::move(filenames)),
      keys_(std::move(keys)),
      onDone_(std::move(onDone)) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    button_ = new CustomButton(QStringLiteral("Send File"), -1, 46, QColor::fromRgba(0xFF2D72CB),
                               QStringLiteral(":/images/ic_send.png"));
    column->addWidget(button_);
    column->addSpacing(24);
    connect(button_, &QPushButton::clicked, this, [this] { send(); });
    connect(channel_.get(), &ChannelController::selectionChanged, this, &SendFileButton::evaluate);
    connect(task_.get(), &CreateTaskController::draftChanged, this, &SendFileButton::evaluate);
    // A failure while this button sends shows here; the tab has no screen of these controllers.
    for (BaseController* controller : {static_cast<BaseController*>(channel_.get()),
                                       static_cast<BaseController*>(task_.get())}) {
        connect(controller, &BaseController::errorMessageChanged, this, [this](const QString& text) {
            if (sending_ && !text.isEmpty()) {
                Notices::instance().showBottom(text);
            }
        });
    }
    evaluate();
}

void SendFileButton::setFiles(QStringList filenames, QStringList keys) {
    filenames_ = std::move(filenames);
    keys_ = std::move(keys);
    evaluate();
}

bool SendFileButton::hasTaskChoice() const {
    // Project, section and title must all be set; a draft with a project but no title does not
    // count.
    return !task_->getProjectId().isEmpty() && !task_->getSectionName().isEmpty() &&
           !task_->title().isEmpty();
}

bool SendFileButton::isAvailableToSend() const {
    return !channel_->channelSelected().empty() || hasTaskChoice();
}

void SendFileButton::evaluate() { setVisible(isAvailableToSend()); }

void SendFileButton::setSending(bool sending) {
    sending_ = sending;
    button_->setEnabled(!sending);
    emit sendingChanged(sending);
}

QCoro::Task<void> SendFileButton::send() {
    if (sending_) {
        co_return;
    }
    // The widget can be destroyed while the coroutine waits; the guard tells so before any member
    // is touched again.
    QPointer<SendFileButton> guard(this);
    setSending(true);
    // Held here so both sends finish even if the panel goes away meanwhile.
    auto channel = channel_;
    auto task = task_;
    std::optional<QCoro::Task<bool>> chatSend;
    std::optional<QCoro::Task<bool>> taskSend;
    if (!channel->channelSelected().empty()) {
        // A QCoro task starts running when it is called, so both sends are under way before the
        // first wait below.
        chatSend.emplace(channel->encryptMessage(filenames_, keys_));
    }
    if (hasTaskChoice()) {
        taskSend.emplace(task->createTask(filenames_, keys_));
    }
    bool allSucceeded = true;
    if (chatSend) {
        // co_await stands left of && so that it always runs. If the chat send fails, the task send
        // is still awaited: true, then false, then false whatever the second answers.
        allSucceeded = (co_await std::move(*chatSend)) && allSucceeded;
    }
    if (taskSend) {
        allSucceeded = (co_await std::move(*taskSend)) && allSucceeded;
    }
    if (!guard) {
        co_return;
    }
    setSending(false);
    // The choice may have changed during the sends, so the visibility is worked out again.
    evaluate();
    if (onDone_) {
        onDone_(allSucceeded);
    }
}

}  // namespace tandrel
