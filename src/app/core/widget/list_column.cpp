/*
 * Keeps rows and separator lines in step: a rebuild drops both sets, asks the callback for new
 * rows and adds a line after each. The constructor already does the first rebuild, so the callback
 * must work by then. The empty text stays in the layout and is only shown or hidden.
 */
#include "app/core/widget/list_column.h"

#include <QFrame>
#include <QLabel>
#include <QVBoxLayout>

namespace tandrel {

ListColumn::ListColumn(std::function<std::vector<QWidget*>()> buildRows, const QString& emptyText,
                       QWidget* parent)
    : QWidget(parent), buildRows_(std::move(buildRows)) {
    column_ = new QVBoxLayout(this);
    column_->setContentsMargins(0, 0, 0, 0);
    column_->setSpacing(0);
    empty_ = new QLabel(emptyText);
    empty_->setAlignment(Qt::AlignCenter);
    empty_->setStyleSheet(QStringLiteral("color: #9CA3AF; font-size: 13px; padding: 16px;"));
    column_->addWidget(empty_);
    rebuild();
}

void ListColumn::rebuild() {
    for (QWidget* widget : rows_) {
        // A rebuild may start from a row's own event handler, so the row is deleted later, and
        // hidden now so that it takes no room meanwhile.
        widget->deleteLater();
        widget->hide();
    }
    for (QWidget* line : lines_) {
        delete line;
    }
    rows_ = buildRows_();
    lines_.clear();
    for (QWidget* row : rows_) {
        column_->addWidget(row);
        auto* line = new QFrame;
        line->setFrameShape(QFrame::HLine);
        line->setStyleSheet(QStringLiteral("color: #E5E7EB;"));
        line->setFixedHeight(1);
        column_->addWidget(line);
        lines_.push_back(line);
    }
    empty_->setVisible(rows_.empty());
}

}  // namespace tandrel
