#include "app/modules/main/widget/tab_files_section.h"

#include <QVBoxLayout>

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
    // SHARE SLOT: ShareButton and SendFileButton (given filenames(), keys() and clearFile as
    // the completion) are added here, shown while isUploaded.
    connect(controller_.get(), &UploadTabController::changed, this, &TabFilesSection::redraw);
    redraw();
}

void TabFilesSection::redraw() {
    listFile_->setVisible(!controller_->files().empty());
}

}  // namespace tandrel
