/*
 * Lays out a project row and turns a click on it into one call of onTap with the row's own copy of
 * the project.
 */
#include "app/modules/project/widget/item_project.h"

#include <QHBoxLayout>
#include <QLabel>

#include "app/core/utils/app_images.h"
#include "app/core/widget/avatar.h"
#include "app/core/widget/elided_label.h"

namespace tandrel {

// An empty name hands TapRow the text "Project", while the visible label stays empty.
ItemProject::ItemProject(const Projects& project, std::function<void(const Projects&)> onTap,
                         QWidget* parent)
    : TapRow(project.name.isEmpty() ? QStringLiteral("Project") : project.name, parent) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(12, 8, 8, 8);
    row->setSpacing(12);
    row->addWidget(new Avatar(project.avatar.value_or(QString()),
                              project.colorLabel.value_or(QString()),
                              project.initialName.value_or(QString()), SIZE::MEDIUM));
    auto* name = new ElidedLabel(project.name);
    name->setStyleSheet(QStringLiteral("color: #1F2937; font-size: 14px;"));
    row->addWidget(name, 1);
    auto* chevron = new QLabel;
    chevron->setPixmap(
        AppImages::icon(QStringLiteral(":/images/ic_chevron_right.png")).pixmap(20, 20));
    row->addWidget(chevron);
    // Runs after the last addWidget, because findChildren sees only widgets already parented to
    // the row. It also reaches nested children, so parts inside the avatar let clicks through too.
    for (QWidget* child : findChildren<QWidget*>()) {
        child->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    connect(this, &QAbstractButton::clicked, this,
            [project, onTap = std::move(onTap)] { onTap(project); });
}

}  // namespace tandrel
