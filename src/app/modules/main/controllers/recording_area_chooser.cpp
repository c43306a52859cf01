/*
 * Finds the rectangle for a region recording, either by letting the member frame one or by reading
 * back the one saved for the present monitor layout. Both ways then pass through the same size
 * check and rounding, and the result is saved again under that layout's key.
 */
#include "app/modules/main/controllers/recording_area_chooser.h"

#include <QGuiApplication>
#include <QScreen>

#include "app/data/data_layer.h"
#include "app/data/local/last_region_settings.h"
#include "platform/capture/screen_capture.h"
#include "platform/storage_box.h"
#include "screenrecorder/recorder_messages.h"

namespace tandrel {

QList<QRect> RecordingAreaChooser::monitorLayout() {
    QList<QRect> monitors;
    for (const QScreen* screen : QGuiApplication::screens()) {
        const QRect geometry = screen->geometry();
        // Only the size is scaled; the corner stays as Qt gives it. A 1536 × 864 screen at ratio
        // 1.25 becomes 1920 × 1080.
        monitors.append(QRect(geometry.topLeft(), geometry.size() * screen->devicePixelRatio()));
    }
    return monitors;
}

QRect RecordingAreaChooser::recordable(const QRect& area, ActionAnswer& refusal) {
    // Tested before rounding, on each side separately. The one `arg` fills both %1 places.
    if (area.width() < recorder_region::kMinSide || area.height() < recorder_region::kMinSide) {
        refusal = ActionAnswer::refuse(
            QStringLiteral("The area is smaller than %1 × %1 pixels: choose a larger one.")
                .arg(recorder_region::kMinSide));
        return {};
    }
    // Rounded down, so the area never grows past the screen.
    return QRect(area.topLeft(), QSize(area.width() & ~1, area.height() & ~1));
}

QCoro::Task<QRect> RecordingAreaChooser::choose(bool sameArea,
                                                std::shared_ptr<ActionAnswer> refusal) {
    const QString layout = LastRegionSettings::layoutKey(monitorLayout());
    QRect area;
    if (sameArea) {
        const std::optional<QRect> last = LastRegionSettings(StorageBox::open()).area(layout);
        if (!last) {
            *refusal = ActionAnswer::refuse(
                QStringLiteral("No area was recorded on this arrangement of monitors yet."));
            co_return QRect();
        }
        area = *last;
    } else {
        const auto capture = findDataLayer<ScreenCapture>("ScreenCapture");
        auto choosing = capture->chooseArea();
        area = co_await choosing;
        // `refusal` stays untouched after Esc, so the caller must look at the rect and not at the
        // refusal alone.
        if (area.isNull()) {
            // Esc is no failure; anything else says what went wrong.
            if (!capture->errorString().isEmpty()) {
                *refusal = ActionAnswer::refuse(capture->errorString());
            }
            co_return QRect();
        }
    }
    area = recordable(area, *refusal);
    // An area that was refused must not replace the last good one.
    if (!area.isEmpty()) {
        LastRegionSettings(StorageBox::open()).save(layout, area);
    }
    co_return area;
}

}  // namespace tandrel
