#include "app/sub_window_pages.h"

#include "app/modules/main/views/capture_preview_view.h"
#include "app/routes/app_pages.h"
#include "app/sub_window_file_note.h"

namespace tandrel {

bool SubWindowPages::isCapturePreview(const Json& launchArguments) {
    const auto type = launchArguments.find("type");
    return type != launchArguments.end() && type->is_string() && *type == "CAPTURE";
}

std::vector<RouteDefinition> SubWindowPages::routes(const Json& launchArguments, qint64 windowId) {
    auto first = [launchArguments, windowId](const QVariant&) -> QWidget* {
        if (isCapturePreview(launchArguments)) {
            return new CapturePreviewView(launchArguments, windowId);
        }
        return new SubWindowFileNote(QStringLiteral("Recording preview"),
                                     SubWindowFileNote::pathIn(launchArguments, "recorderPath"));
    };
    auto annotation = [](const QVariant& arguments) -> QWidget* {
        return new SubWindowFileNote(QStringLiteral("Recording annotation"), arguments.toString());
    };
    return {
        {QString::fromLatin1(kFirstRoute), first, {}},
        {QStringLiteral("/image-edit"), AppPages::imageEditPage(), {}},
        {QStringLiteral("/recorder-annonation"), annotation, {}},
    };
}

}  // namespace tandrel
