#include "app/core/widget/search_field.h"

#include "app/core/utils/app_images.h"

namespace tandrel {

SearchField::SearchField(const QString& text, QWidget* parent) : QLineEdit(text, parent) {
    setPlaceholderText(QStringLiteral("Search"));
    setAccessibleName(QStringLiteral("Search"));
    addAction(AppImages::icon(QStringLiteral(":/images/ic_search.svg")), QLineEdit::LeadingPosition);
    setClearButtonEnabled(true);
    setMinimumHeight(40);
    setStyleSheet(QStringLiteral("QLineEdit { background: #FFFFFF; border: 1px solid #D1D5DB;"
                                 " border-radius: 8px; padding: 0 8px; color: #1F2937; }"
                                 "QLineEdit:focus { border-color: #2D72CB; }"));
}

}  // namespace tandrel
