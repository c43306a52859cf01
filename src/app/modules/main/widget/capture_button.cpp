/*
 * Fills a combo box with the capture types and reports the user's choice by its text. The table in
 * types() supplies the entries, and the item roles carry description and divider to
 * CaptureTypeDelegate, which paints them. Each entry but the last asks for a divider.
 */
#include "app/modules/main/widget/capture_button.h"

#include "app/core/utils/app_images.h"
#include "app/modules/main/widget/capture_type_delegate.h"
#include "platform/capture/screen_capture.h"

#include <QStandardItemModel>

namespace tandrel {

// Built on the first call and shared afterwards, so the returned reference stays valid.
const std::vector<CaptureButton::Type>& CaptureButton::types() {
    static const std::vector<Type> list = {
        {QStringLiteral("Full Screen"), QStringLiteral("Take screenshot from your current screen"),
         QStringLiteral(":/images/ic_fullscreen.png")},
        {QStringLiteral("Window"), QStringLiteral("Take screenshot from your custom window"),
         QStringLiteral(":/images/ic_window.png")},
        {QStringLiteral("Custom Size"), QStringLiteral("Take screenshot from your area selection"),
         QStringLiteral(":/images/ic_custom_size.png")},
        {QStringLiteral("Scrolling"),
         QStringLiteral("Scroll a window or area and take it whole as one tall picture"),
         QStringLiteral(":/images/ic_window.png")},
    };
    return list;
}

CaptureButton::CaptureButton(QWidget* parent) : QComboBox(parent) {
    setAccessibleName(QStringLiteral("Screenshoot type"));
    setPlaceholderText(QStringLiteral("Select screenshoot type"));
    setIconSize(QSize(20, 20));
    setMinimumHeight(40);
    setCursor(Qt::PointingHandCursor);
    setItemDelegate(new CaptureTypeDelegate(this));
    const auto& list = types();
    for (size_t i = 0; i < list.size(); ++i) {
        addItem(AppImages::icon(list[i].icon), list[i].text);
        setItemData(int(i), list[i].description, CaptureTypeDelegate::kDescriptionRole);
        setItemData(int(i), list[i].description, Qt::AccessibleDescriptionRole);
        // The first two entries end with a divider.
        setItemData(int(i), i + 1 < list.size(), CaptureTypeDelegate::kDividerRole);
    }
    // Where the desktop does not let a program scroll other windows, the type says why.
    const QString unavailable = ScreenCapture::scrollUnavailableReason();
    if (!unavailable.isEmpty()) {
        // Scrolling is found by position, 4 - 1 = 3, so it has to remain the last entry of
        // types().
        const int scrolling = int(list.size()) - 1;
        if (auto* items = qobject_cast<QStandardItemModel*>(model())) {
            items->item(scrolling)->setEnabled(false);
        }
        // Runs after the fill loop, because it replaces the descriptions set there with the
        // reason.
        setItemData(scrolling, unavailable, Qt::ToolTipRole);
        setItemData(scrolling, unavailable, Qt::AccessibleDescriptionRole);
        setItemData(scrolling, unavailable, CaptureTypeDelegate::kDescriptionRole);
    }
    // Adding the first item to an empty combo box selects it; -1 undoes that and brings the
    // placeholder back.
    setCurrentIndex(-1);
    // Qt sends activated for a user's choice only, so showType() can change the entry without
    // emitting typeChosen.
    connect(this, &QComboBox::activated, this, [this](int index) {
        if (index >= 0) {
            emit typeChosen(itemText(index));
        }
    });
}

void CaptureButton::showType(const QString& text) {
    // findText gives -1 for a text that is not in the list, which clears the choice and shows the
    // placeholder.
    setCurrentIndex(findText(text));
}

}  // namespace tandrel
