/*
 * Keeps the height limit of scrolling captures in the storage box and enforces its range on both
 * sides. The setter clamps to the nearest bound, while the getter answers a bad stored value with
 * the default.
 */
#include "app/data/local/scroll_capture_settings.h"

#include <QDebug>

#include <algorithm>

#include "platform/storage_box.h"

namespace tandrel {

ScrollCaptureSettings::ScrollCaptureSettings(StorageBox& box) : box_(box) {}

int ScrollCaptureSettings::maxHeight() const {
    const auto stored = box_.read(QString::fromLatin1(kBoxKey));
    // A missing entry is the normal first state, so it gives the default without the warning
    // below.
    if (!stored || !stored->is_object() || !stored->contains("maxHeight")) {
        return kDefaultMaxHeight;
    }
    const Json& value = (*stored)["maxHeight"];
    // Compared as long long so that a number too large for int is rejected before the narrowing at
    // the end. A stored 150000 therefore reads as 20000, not as 100000.
    if (!value.is_number_integer() || value.get<long long>() < kMinMaxHeight ||
        value.get<long long>() > kMaxMaxHeight) {
        qWarning().noquote() << QStringLiteral(
                                    "the stored scrolling capture height is not %1 to %2 pixels; "
                                    "using %3")
                                    .arg(kMinMaxHeight)
                                    .arg(kMaxMaxHeight)
                                    .arg(kDefaultMaxHeight);
        return kDefaultMaxHeight;
    }
    return int(value.get<long long>());
}

void ScrollCaptureSettings::setMaxHeight(int pixels) {
    // For example, 500 is stored as 1000 and 150000 as 100000.
    box_.write(QString::fromLatin1(kBoxKey),
               Json{{"maxHeight", std::clamp(pixels, kMinMaxHeight, kMaxMaxHeight)}});
}

}  // namespace tandrel
