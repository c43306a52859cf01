/*
 * Builds a one-label section row and reports a click through onTap with the section captured by
 * value.
 */
#include "app/modules/project/widget/item_section.h"

#include <QHBoxLayout>

#include "app/core/widget/elided_label.h"

namespace tandrel {

// An empty name becomes "Section" for TapRow only.
ItemSection::ItemSection(const Sections& section, std::function<void(const Sections&)> onTap,
                         QWidget* parent)
    : TapRow(section.name.isEmpty() ? QStringLiteral("Section") : section.name, parent) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(12, 12, 12, 12);
    auto* name = new ElidedLabel(section.name);
    name->setStyleSheet(QStringLiteral("color: #1F2937; font-size: 14px;"));
    // Lets presses on the label reach the row, which is the button that emits clicked.
    name->setAttribute(Qt::WA_TransparentForMouseEvents);
    row->addWidget(name, 1);
    connect(this, &QAbstractButton::clicked, this,
            [section, onTap = std::move(onTap)] { onTap(section); });
}

}  // namespace tandrel
