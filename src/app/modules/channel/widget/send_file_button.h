#pragma once

#include <QCoro/QCoroTask>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <memory>

class QPushButton;

namespace tandrel {

class ChannelController;
class CreateTaskController;

// The send part of a tab's share panel: "Send File", shown while something is chosen that can
// be sent. It sends to the chosen conversations, then creates the task, and reports whether
// every send it started succeeded.
class SendFileButton : public QWidget {
    Q_OBJECT
  public:
    using Completion = std::function<void(bool allSucceeded)>;

    SendFileButton(QStringList filenames, QStringList keys, Completion onDone,
                   QWidget* parent = nullptr);

    // The tab's files changed: take the new lists and look at the choice again.
    void setFiles(QStringList filenames, QStringList keys);
    bool isAvailableToSend() const;
    bool isSending() const { return sending_; }
    QPushButton* button() const { return button_; }

  signals:
    void sendingChanged(bool sending);

  private:
    void evaluate();
    // Task draft complete enough for the task path.
    bool hasTaskChoice() const;
    QCoro::Task<void> send();
    void setSending(bool sending);

    std::shared_ptr<ChannelController> channel_;
    std::shared_ptr<CreateTaskController> task_;
    QStringList filenames_;
    QStringList keys_;
    Completion onDone_;
    QPushButton* button_;
    bool sending_ = false;
};

}  // namespace tandrel
