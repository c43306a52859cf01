/*
 * Builds a scrolling column with a title on top, a section of files below it and a stretch at the
 * end. A subclass adds its own controls later through setActionArea.
 */
#include "app/modules/main/views/file_tab_view.h"

#include <QScrollArea>
#include <QVBoxLayout>

#include "app/modules/main/widget/tab_files_section.h"
#include "app/modules/main/widget/tab_title.h"

namespace tandrel {

FileTabView::FileTabView(TABS tab, const QString& iconPath, const QString& title, QWidget* parent)
    : QWidget(parent) {
    setAccessibleName(title + QStringLiteral(" tab"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea(this);
    // Lets the content follow the width of the scroll area, as there is no horizontal bar to reach
    // a wider one.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The page's own background shows through.
    scroll->viewport()->setAutoFillBackground(false);
    outer->addWidget(scroll);
    auto* content = new QWidget(scroll);
    column_ = new QVBoxLayout(content);
    column_->setContentsMargins(16, 16, 16, 16);
    column_->setSpacing(12);
    column_->addWidget(new TabTitle(iconPath, title, content));
    filesSection_ = new TabFilesSection(tab, content);
    column_->addWidget(filesSection_);
    column_->addStretch();
    scroll->setWidget(content);
}

void FileTabView::setActionArea(QWidget* area) {
    // The files section is at index 1 after the title, so the area takes index 1 and the files
    // move to 2.
    column_->insertWidget(column_->indexOf(filesSection_), area);
}

}  // namespace tandrel
