#include "app/modules/main/widget/tab_files_section.h"

#include <QVBoxLayout>

#include "app/modules/channel/widget/send_file_button.h"
#include "app/modules/channel/widget/share_button.h"
#include "app/modules/main/widget/list_file.h"

namespace tandrel {

TabFilesSection::TabFilesSection(TABS tab, QWidget* parent)
    : QWidget(parent), controller_(tabController(tab)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);
    std::weak_ptr<UploadTabController> weak = controller_;
    listFile_ = new ListFile(
        tab,
        [weak] {
            if (auto controller = weak.lock()) {
                controller->upload();
            }
        },
        this);
    layout->addWidget(listFile_);
    // The share panel, shown while every record is stored.
    sharePanel_ = new QWidget(this);
    auto* panel = new QVBoxLayout(sharePanel_);
    panel->setContentsMargins(0, 8, 0, 0);
    panel->setSpacing(16);
    shareButton_ = new ShareButton(sharePanel_);
    panel->addWidget(shareButton_);
    // The list stays after a failed send, so the member can send the same files again. Only
    // the records the send took go: a file added while it ran was not sent.
    auto sending = std::make_shared<std::vector<quint64>>();
    sendFileButton_ = new SendFileButton(
        controller_->filenames(), controller_->keys(),
        [weak, sending](bool allSucceeded) {
            auto controller = weak.lock();
            if (controller && allSucceeded) {
                controller->removeSent(*sending);
            }
        },
        sharePanel_);
    connect(sendFileButton_, &SendFileButton::sendingChanged, this, [weak, sending](bool started) {
        auto controller = weak.lock();
        if (started && controller) {
            *sending = controller->uids();
        }
    });
    panel->addWidget(sendFileButton_);
    layout->addWidget(sharePanel_);
    connect(controller_.get(), &UploadTabController::changed, this, &TabFilesSection::redraw);
    redraw();
}

void TabFilesSection::redraw() {
    listFile_->setVisible(!controller_->files().empty());
    sharePanel_->setVisible(controller_->isUploaded());
    sendFileButton_->setFiles(controller_->filenames(), controller_->keys());
}

}  // namespace tandrel
