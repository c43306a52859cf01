/*
 * Ties the capture type picker, the delay list, the start button and the countdown row to one
 * controller, which holds the chosen type and delay. A choice made in a widget is written to the
 * controller, and the controller's change signals set the widgets in turn. Start turns the stored
 * type and delay into an order for takeScreenshot, and a refused order ends as a red notice. While
 * the controller reports seconds left, the countdown row is shown and Esc works; Esc and Cancel
 * both lead to cancelCountdown.
 */
#include "app/modules/main/views/capture_view.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

#include <iterator>

#include "app/core/values/app_colors.h"
#include "app/core/widget/custom_button.h"
#include "app/data/data_layer.h"
#include "app/modules/main/controllers/capture_controller.h"
#include "app/modules/main/widget/capture_button.h"
#include "platform/notices.h"

namespace tandrel {

CaptureView::CaptureView(QWidget* parent)
    : FileTabView(TABS::CAPTURE, QStringLiteral(":/images/ic_screenshoot.png"),
                  QStringLiteral("Screenshoot"), parent),
      controller_(findController<CaptureController>()) {
    auto* area = new QWidget(this);
    auto* column = new QVBoxLayout(area);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    picker_ = new CaptureButton(area);
    // Shows the stored type now, because the captureTypeChanged connection below brings just the
    // changes made after it.
    picker_->showType(controller_->getCaptureType());
    column->addWidget(picker_);
    column->addWidget(buildDelayRow(area));
    start_ = new CustomButton(QStringLiteral("Start Screenshoot"), 0, 40, AppColors::primary,
                              QStringLiteral(":/images/ic_screenshoot.svg"), Qt::white, area);
    start_->setAccessibleName(QStringLiteral("Start Screenshoot"));
    column->addWidget(start_);
    countdownRow_ = new QWidget(area);
    auto* countdownLine = new QHBoxLayout(countdownRow_);
    countdownLine->setContentsMargins(0, 0, 0, 0);
    countdown_ = new QLabel(countdownRow_);
    countdown_->setStyleSheet(QStringLiteral("font-size: 14px; font-weight: 600;"));
    countdownLine->addWidget(countdown_, 1);
    cancel_ = new QPushButton(QStringLiteral("Cancel"), countdownRow_);
    cancel_->setAccessibleName(QStringLiteral("Cancel screenshot"));
    countdownLine->addWidget(cancel_);
    // Hidden until showCountdown gets a number above zero; countdownText also reads this state.
    countdownRow_->hide();
    column->addWidget(countdownRow_);
    setActionArea(area);

    // Esc stops a countdown anywhere in the window; the tray offers the same.
    escape_ = new QShortcut(QKeySequence(Qt::Key_Escape), this, nullptr, nullptr,
                            Qt::WindowShortcut);
    // Enabled for the length of a countdown, so that Esc stays free for other uses in the window
    // the rest of the time.
    escape_->setEnabled(false);
    connect(escape_, &QShortcut::activated, controller_.get(), &CaptureController::cancelCountdown);
    connect(cancel_, &QPushButton::clicked, controller_.get(), &CaptureController::cancelCountdown);
    connect(controller_.get(), &CaptureController::countdownChanged, this,
            &CaptureView::showCountdown);
    connect(controller_.get(), &CaptureController::previewOpened, this,
            &CaptureView::previewOpened);

    connect(picker_, &CaptureButton::typeChosen, controller_.get(),
            &CaptureController::setCaptureType);
    connect(controller_.get(), &CaptureController::captureTypeChanged, picker_,
            &CaptureButton::showType);
    // The type is read at the moment of the click. With no type chosen yet, the click does
    // nothing.
    connect(start_, &QPushButton::clicked, this, [this] {
        if (!controller_->getCaptureType().isEmpty()) {
            _handleClickCapture(controller_->getCaptureType());
        }
    });
}

QWidget* CaptureView::buildDelayRow(QWidget* area) {
    auto* row = new QWidget(area);
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    auto* label = new QLabel(QStringLiteral("Delay"), row);
    line->addWidget(label);
    delay_ = new QComboBox(row);
    delay_->setAccessibleName(QStringLiteral("Capture delay"));
    label->setBuddy(delay_);
    // The seconds travel as item data, so the change handler reads a number and never has to parse
    // the label.
    for (int seconds : CaptureController::delays()) {
        delay_->addItem(seconds == 0 ? QStringLiteral("No delay")
                                     : QStringLiteral("%1 seconds").arg(seconds),
                        seconds);
    }
    // Set before the signal is connected, so showing the stored delay does not write it back to
    // the controller.
    delay_->setCurrentIndex(int(CaptureController::delays().indexOf(controller_->getCaptureDelay())));
    line->addWidget(delay_, 1);
    connect(delay_, &QComboBox::currentIndexChanged, this, [this](int index) {
        controller_->setCaptureDelay(delay_->itemData(index).toInt());
    });
    connect(controller_.get(), &CaptureController::captureDelayChanged, this, [this](int seconds) {
        // This does not loop with the handler above: setting the index that is already current
        // emits no signal.
        delay_->setCurrentIndex(int(CaptureController::delays().indexOf(seconds)));
    });
    return row;
}

// Asks isHidden, not isVisible, so the answer depends on the row itself and stays right while the
// tab or the window is not on screen.
QString CaptureView::countdownText() const {
    return countdownRow_->isHidden() ? QString() : countdown_->text();
}

// At 3 the row reads "Screenshot in 3 s." and Esc is live. At 0 the text is still written, but the
// row is hidden and Esc is off, so countdownText answers empty.
void CaptureView::showCountdown(int secondsLeft) {
    const QString text =
        QStringLiteral("Screenshot in %1 s. Press Esc to cancel.").arg(secondsLeft);
    countdown_->setText(text);
    countdown_->setAccessibleName(text);
    countdownRow_->setVisible(secondsLeft > 0);
    escape_->setEnabled(secondsLeft > 0);
}

// The type's position in CaptureButton::types() picks the mode, so both lists must keep the same
// order: a match at index 2 gives Region. An unknown text, or an entry past the fourth, falls back
// to Screen.
CaptureMode CaptureView::modeFor(const QString& type) {
    const auto& types = CaptureButton::types();
    for (size_t i = 0; i < types.size(); ++i) {
        if (types[i].text == type) {
            static const CaptureMode modes[] = {CaptureMode::Screen, CaptureMode::Window,
                                                CaptureMode::Region, CaptureMode::Scroll};
            return i < std::size(modes) ? modes[i] : CaptureMode::Screen;
        }
    }
    return CaptureMode::Screen;
}

QCoro::Task<> CaptureView::_handleClickCapture(QString type) {
    CaptureController::Order order;
    order.mode = modeFor(type);
    // The controller keeps seconds and the order wants milliseconds: a delay of 3 becomes 3000.
    order.delayMs = controller_->getCaptureDelay() * 1000;
    const ActionAnswer answer = controller_->takeScreenshot(order);
    if (!answer.accepted()) {
        Notices::instance().show(QStringLiteral("Cannot take screenshot"), answer.refusal,
                                 Notices::kRed);
    }
    co_return;
}

bool CaptureView::isCapturing() const {
    return controller_->isCapturing();
}

}  // namespace tandrel
