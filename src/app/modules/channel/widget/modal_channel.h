#pragma once

#include <QDialog>
#include <memory>

#include "app/modules/channel/controllers/channel_controller.h"

namespace tandrel {

class ChannelList;
class SearchField;

// The conversation picker: a search field over the list, closed by Esc or its close button;
// the selection stays in the controller.
class ModalChannel : public QDialog {
    Q_OBJECT
  public:
    explicit ModalChannel(std::shared_ptr<ChannelController> controller, QWidget* parent = nullptr);

    // Opens the picker over `parent` and returns at once.
    static ModalChannel* showOver(QWidget* parent, std::shared_ptr<ChannelController> controller);

    SearchField* searchField() const { return search_; }
    ChannelList* list() const { return list_; }

  private:
    std::shared_ptr<ChannelController> controller_;
    SearchField* search_;
    ChannelList* list_;
};

}  // namespace tandrel
