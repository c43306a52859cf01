#include "app/core/base/base_view.h"

#include <QResizeEvent>
#include <QTimer>
#include <QVBoxLayout>

#include "app/core/values/app_colors.h"
#include "app/core/widget/loading.h"
#include "platform/notices.h"

namespace tandrel {

BaseView::BaseView(BaseController* controller, QWidget* parent)
    : QWidget(parent), controller_(controller), layout_(new QVBoxLayout(this)) {
    layout_->setContentsMargins(0, 0, 0, 0);
    layout_->setSpacing(0);
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, AppColors::pageBackground);
    setPalette(palette);
    if (controller) {
        connect(controller, &BaseController::pageStateChanged, this, &BaseView::onPageState);
        connect(controller, &BaseController::errorMessageChanged, this, &BaseView::onErrorMessage);
        onPageState(controller->pageState());
        // A controller outlives its screens: an error it already holds is this screen's too.
        onErrorMessage(controller->errorMessage());
    }
}

void BaseView::setAppBar(QWidget* appBar) {
    if (appBar_) {
        layout_->removeWidget(appBar_);
        appBar_->deleteLater();
    }
    appBar_ = appBar;
    if (appBar_) {
        layout_->insertWidget(0, appBar_);
    }
}

void BaseView::setBody(QWidget* body) {
    if (body_) {
        layout_->removeWidget(body_);
        body_->deleteLater();
    }
    body_ = body;
    if (body_) {
        layout_->addWidget(body_, 1);
    }
    if (loading_) {
        loading_->raise();
    }
}

void BaseView::onPageState(PageState state) {
    if (state != PageState::LOADING) {
        if (loading_) {
            loading_->hide();
        }
        return;
    }
    // Built on first use: most screens never wait, and its shadow and ring cost every screen
    // a little before its first paint.
    if (!loading_) {
        loading_ = new Loading(this);
    }
    loading_->setGeometry(rect());
    loading_->show();
    loading_->raise();
}

void BaseView::onErrorMessage(const QString& text) {
    if (text.isEmpty() || text == shownError_) {
        return;
    }
    shownError_ = text;
    // After the current frame, like a notice posted from a build step.
    QTimer::singleShot(0, this, [text] { Notices::instance().showBottom(text); });
}

void BaseView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (loading_) {
        loading_->setGeometry(rect());
    }
}

}  // namespace tandrel
