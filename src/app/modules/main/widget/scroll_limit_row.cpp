/*
 * Shows the stored height limit for scrolling captures in a spin box and writes each change
 * straight back, so there is no separate save step. The settings are opened anew for the load and
 * for each write, and the row keeps only the spin box.
 */
#include "app/modules/main/widget/scroll_limit_row.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>

#include "app/data/local/scroll_capture_settings.h"
#include "platform/storage_box.h"

namespace tandrel {

ScrollLimitRow::ScrollLimitRow(QWidget* parent) : QWidget(parent), spin_(new QSpinBox(this)) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 6, 0, 6);
    auto* caption = new QLabel(QStringLiteral("Scrolling capture up to"), this);
    caption->setStyleSheet(QStringLiteral("color: #1F2937; font-size: 13px;"));
    caption->setBuddy(spin_);
    row->addWidget(caption, 1);
    // Set before the stored value is loaded: setValue() clips to the range, and a new spin box
    // ends at 99.
    spin_->setRange(ScrollCaptureSettings::kMinMaxHeight, ScrollCaptureSettings::kMaxMaxHeight);
    spin_->setSingleStep(1000);
    spin_->setSuffix(QStringLiteral(" px"));
    spin_->setAccessibleName(QStringLiteral("Scrolling capture height limit"));
    spin_->setAccessibleDescription(
        QStringLiteral("A scrolling capture stops when its picture is this tall"));
    // The field inside is what a screen reader lands on when it types.
    if (auto* field = spin_->findChild<QLineEdit*>()) {
        field->setAccessibleName(spin_->accessibleName());
    }
    // Loaded before the connection below is made, so showing the stored limit does not write it
    // again.
    spin_->setValue(ScrollCaptureSettings(StorageBox::open()).maxHeight());
    row->addWidget(spin_);
    connect(spin_, &QSpinBox::valueChanged, this,
            [](int pixels) { ScrollCaptureSettings(StorageBox::open()).setMaxHeight(pixels); });
}

}  // namespace tandrel
