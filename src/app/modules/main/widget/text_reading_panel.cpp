/*
 * Shows a small window while the controller reads text, and passes the wish to stop on to it. Esc
 * and the button do not hide the panel themselves: they call cancel(), and the panel goes once
 * readingChanged brings false to follow(). The controller is held by reference and has to exist
 * for as long as the panel can be used.
 */
#include "app/modules/main/widget/text_reading_panel.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>

#include "app/modules/main/controllers/text_capture_controller.h"

namespace tandrel {

TextReadingPanel::TextReadingPanel(TextCaptureController& controller)
    : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      controller_(controller) {
    setObjectName(QStringLiteral("textReadingPanel"));
    setAccessibleName(QStringLiteral("Reading text"));
    auto* layout = new QHBoxLayout(this);
    auto* label = new QLabel(QStringLiteral("Reading text… Esc cancels"));
    cancel_ = new QPushButton(QStringLiteral("Cancel"));
    cancel_->setObjectName(QStringLiteral("cancelReading"));
    cancel_->setAccessibleName(QStringLiteral("Cancel reading text"));
    layout->addWidget(label);
    layout->addWidget(cancel_);
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(escape, &QShortcut::activated, this, [this] { controller_.cancel(); });
    connect(cancel_, &QPushButton::clicked, this, [this] { controller_.cancel(); });
    connect(&controller_, &TextCaptureController::readingChanged, this,
            &TextReadingPanel::follow);
}

void TextReadingPanel::follow(bool reading) {
    if (!reading) {
        hide();
        return;
    }
    // The size is settled first, because the centring below uses width().
    adjustSize();
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        // On an area of 1920 by 1080 at 0, 0, a panel 300 wide goes to x 959 - 150 = 809 and y
        // 216.
        move(area.center().x() - width() / 2, area.top() + area.height() / 5);
    }
    show();
    raise();
    // The Esc shortcut works only while this window is active, so showing it is not enough.
    activateWindow();
    cancel_->setFocus();
}

}  // namespace tandrel
