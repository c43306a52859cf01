/*
 * Builds the section picker page: ItemSection rows over the controller's sectionList, where a tap
 * leaves the route and returns the Sections value.
 */
#include "app/modules/project/views/section_view.h"

#include "app/core/widget/custom_app_bar.h"
#include "app/core/widget/paged_list.h"
#include "app/data/data_layer.h"
#include "app/modules/project/controllers/section_controller.h"
#include "app/modules/project/widget/item_section.h"
#include "platform/router.h"

namespace tandrel {

SectionView::SectionView(QWidget* parent)
    : BaseView(findController<SectionController>().get(), parent),
      controller_(findController<SectionController>()) {
    setAccessibleName(QStringLiteral("Sections"));
    setAppBar(new CustomAppBar(QStringLiteral("Sections")));
    list_ = PagedList::of<ItemSection>(
        controller_, &SectionController::sectionList,
        std::function<void(const Sections&)>([](const Sections& chosen) {
            // Sections can travel in a QVariant because the header declares it as a metatype.
            Router::instance().back(QVariant::fromValue(chosen));
        }),
        QStringLiteral("No sections"));
    list_->setAccessibleName(QStringLiteral("Sections"));
    setBody(list_);
    // Asked for last, when list_ is already bound to sectionList.
    controller_->getSectionList();
}

}  // namespace tandrel
