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
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The page's own background shows through.
    scroll->viewport()->setAutoFillBackground(false);
    outer->addWidget(scroll);
    auto* content = new QWidget(scroll);
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(12);
    column->addWidget(new TabTitle(iconPath, title, content));
    filesSection_ = new TabFilesSection(tab, content);
    column->addWidget(filesSection_);
    column->addStretch();
    scroll->setWidget(content);
}

}  // namespace tandrel
