#pragma once

#include <QPointer>
#include <QWidget>

#include "app/core/base/base_controller.h"

class QVBoxLayout;

namespace tandrel {

class Loading;

// Base of a screen bound to one controller: the app bar and body on the page background, the
// loading box over them while the controller loads, and the controller's error text in the
// bottom notice whenever it changes to a new, non-empty text.
class BaseView : public QWidget {
    Q_OBJECT
public:
    explicit BaseView(BaseController* controller, QWidget* parent = nullptr);

    void setAppBar(QWidget* appBar);
    void setBody(QWidget* body);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void onPageState(PageState state);
    void onErrorMessage(const QString& text);

    QPointer<BaseController> controller_;
    QVBoxLayout* layout_;
    QWidget* appBar_ = nullptr;
    QWidget* body_ = nullptr;
    Loading* loading_ = nullptr;
    QString shownError_;
};

}  // namespace tandrel
