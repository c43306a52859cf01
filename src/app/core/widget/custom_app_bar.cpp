/*
 * Lays out a bar of fixed height with a back button, the title and a blank on the right, and
 * paints its own background. The router is asked once, during construction, whether it can go
 * back, so a later change of route doesn't show or hide the button.
 */
#include "app/core/widget/custom_app_bar.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QToolButton>

#include "app/core/utils/app_images.h"
#include "app/core/values/app_colors.h"
#include "app/core/widget/app_bar_title.h"
#include "platform/router.h"

namespace tandrel {

CustomAppBar::CustomAppBar(const QString& title, QWidget* parent) : QWidget(parent) {
    setFixedHeight(kHeight);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(8, 0, 8, 0);
    auto* back = new QToolButton;
    back->setAccessibleName(QStringLiteral("Back"));
    back->setIcon(AppImages::icon(QStringLiteral(":/images/ic_back.png")));
    back->setIconSize(QSize(22, 22));
    back->setAutoRaise(true);
    back->setCursor(Qt::PointingHandCursor);
    back->setFixedSize(40, 40);
    back->setStyleSheet(QStringLiteral("QToolButton { border: none; color: white; }"
                                       "QToolButton:hover { background: rgba(255,255,255,40); border-radius: 20px; }"));
    // The back button shows only when there is somewhere to go back to.
    back->setVisible(Router::instance().canPop());
    connect(back, &QToolButton::clicked, this, [] { Router::instance().back(); });
    auto* spacer = new QWidget;
    spacer->setFixedSize(40, 40);
    row->addWidget(back);
    // Without a way back, the hidden button takes no room in the layout; the spacer fills its 40
    // pixels so that the title doesn't shift left.
    if (!back->isVisibleTo(this)) {
        row->addWidget(spacer);
    }
    row->addWidget(new AppBarTitle(title), 1);
    auto* rightSpacer = new QWidget;
    rightSpacer->setFixedSize(40, 40);
    row->addWidget(rightSpacer);
}

void CustomAppBar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // A plain QWidget subclass doesn't draw a style sheet background by itself, so the colour is
    // filled in here.
    painter.fillRect(rect(), AppColors::primary);
}

}  // namespace tandrel
