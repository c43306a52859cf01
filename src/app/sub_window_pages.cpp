/*
 * Builds the routes of a preview window. The first screen depends on the launch arguments and is
 * chosen when its page function runs, not when the table is built; the two editor routes do not
 * use the launch arguments.
 */
#include "app/sub_window_pages.h"

#include "app/data/model/tabs.h"
#include "app/modules/main/views/annonation_video_view.h"
#include "app/modules/main/views/capture_preview_view.h"
#include "app/modules/main/views/record_preview_view.h"
#include "app/routes/app_pages.h"

namespace tandrel {

bool SubWindowPages::isCapturePreview(const Json& launchArguments) {
    const auto type = launchArguments.find("type");
    // A missing "type", or one that is not a text, is no capture, so the recording preview opens.
    return type != launchArguments.end() && type->is_string() &&
           *type == toStd(tabKey(TABS::CAPTURE));
}

std::vector<RouteDefinition> SubWindowPages::routes(const Json& launchArguments, qint64 windowId) {
    // Captures copies, because the function lives on in the returned table after this call has
    // ended.
    auto first = [launchArguments, windowId](const QVariant&) -> QWidget* {
        if (isCapturePreview(launchArguments)) {
            return new CapturePreviewView(launchArguments, windowId);
        }
        return new RecordPreviewView(launchArguments, windowId);
    };
    return {
        {QString::fromLatin1(kFirstRoute), first, {}},
        {QStringLiteral("/image-edit"), AppPages::imageEditPage(), {}},
        {QStringLiteral("/recorder-annonation"), AnnonationVideoView::page(), {}},
    };
}

}  // namespace tandrel
