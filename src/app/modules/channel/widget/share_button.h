#pragma once

#include <QWidget>
#include <memory>

class QLabel;

namespace tandrel {

class ChannelController;
class CreateTaskController;
class Chip;
class TapRow;

// The choice part of a tab's share panel: the conversation picker with the chips of the
// chosen conversations, and the project dialog with the chip of the chosen project, section
// and title. The choice lives in the main window's shared controllers.
class ShareButton : public QWidget {
    Q_OBJECT
  public:
    explicit ShareButton(QWidget* parent = nullptr);

    // The project chip's text: name, then section and title when they are set.
    static QString projectChipText(const QString& project, const QString& section,
                                   const QString& title);

    TapRow* channelBox() const { return channelBox_; }
    TapRow* projectBox() const { return projectBox_; }
    QList<Chip*> channelChips() const;
    // Null while no project is chosen.
    Chip* projectChip() const { return projectChip_; }

  private:
    void redrawChannelChips();
    void redrawProjectChip();
    TapRow* makeBox(const QString& text);

    std::shared_ptr<ChannelController> channel_;
    std::shared_ptr<CreateTaskController> task_;
    TapRow* channelBox_;
    TapRow* projectBox_;
    QWidget* channelChips_;
    QWidget* projectChipArea_;
    Chip* projectChip_ = nullptr;
};

}  // namespace tandrel
