/*
 * Shows notices on two cards laid over the window, one at each edge. Both kinds take the same
 * path: build the cards if needed, set the text, place the card, show it above its siblings and
 * start its timer, whose timeout hides it. The event filter places the cards again when the window
 * is resized or shown, since no layout manages them.
 */
#include "platform/notice_overlay.h"

#include <QEvent>
#include <QGraphicsDropShadowEffect>
#include <QLabel>
#include <QVBoxLayout>

#include "platform/notices.h"

namespace tandrel {

namespace {

// A null title leaves out the title label and gives the message normal instead of light weight.
// The parent owns the card, which comes back hidden.
QWidget* makeCard(QWidget* parent, QLabel** title, QLabel** message) {
    auto* card = new QWidget(parent);
    // The style sheets select this name, so the background and rounded corners go to the card and
    // not to its labels.
    card->setObjectName(QStringLiteral("noticeCard"));
    card->setAttribute(Qt::WA_StyledBackground);
    auto* layout = new QVBoxLayout(card);
    layout->setContentsMargins(16, 10, 16, 10);
    layout->setSpacing(2);
    if (title) {
        *title = new QLabel(card);
        QFont font = (*title)->font();
        font.setPixelSize(16);
        font.setWeight(QFont::ExtraBold);
        (*title)->setFont(font);
        (*title)->setWordWrap(true);
        (*title)->setTextFormat(Qt::PlainText);
        layout->addWidget(*title);
    }
    *message = new QLabel(card);
    QFont font = (*message)->font();
    font.setPixelSize(14);
    font.setWeight(title ? QFont::Light : QFont::Normal);
    (*message)->setFont(font);
    (*message)->setWordWrap(true);
    // Texts come from the service: markup in them is shown, never rendered.
    (*message)->setTextFormat(Qt::PlainText);
    layout->addWidget(*message);
    auto* shadow = new QGraphicsDropShadowEffect(card);
    shadow->setBlurRadius(16);
    shadow->setOffset(0, 3);
    shadow->setColor(QColor(0, 0, 0, 70));
    card->setGraphicsEffect(shadow);
    card->hide();
    return card;
}

}  // namespace

NoticeOverlay::NoticeOverlay(QWidget* window) : QObject(window), window_(window) {
    topTimer_.setSingleShot(true);
    bottomTimer_.setSingleShot(true);
    topTimer_.setInterval(Notices::kDurationMs);
    bottomTimer_.setInterval(4000);
    connect(&Notices::instance(), &Notices::topNotice, this, &NoticeOverlay::showTop);
    connect(&Notices::instance(), &Notices::bottomNotice, this, &NoticeOverlay::showBottom);
    window->installEventFilter(this);
}

void NoticeOverlay::ensureCards() {
    // Both cards are built together, so testing one is enough. This also keeps the timeouts below
    // from being connected twice.
    if (top_ || !window_) {
        return;
    }
    top_ = makeCard(window_, &topTitle_, &topMessage_);
    bottom_ = makeCard(window_, nullptr, &bottomMessage_);
    bottom_->setStyleSheet(QStringLiteral("#noticeCard { background: #323232; border-radius: 6px; }"
                                          "QLabel { color: white; background: transparent; }"));
    connect(&topTimer_, &QTimer::timeout, top_, &QWidget::hide);
    connect(&bottomTimer_, &QTimer::timeout, bottom_, &QWidget::hide);
}

bool NoticeOverlay::eventFilter(QObject* watched, QEvent* event) {
    if (watched == window_ && (event->type() == QEvent::Resize || event->type() == QEvent::Show)) {
        place();
    }
    // The event is only observed: the window still has to handle it.
    return QObject::eventFilter(watched, event);
}

void NoticeOverlay::showTop(const QString& title, const QString& message, const QColor& background) {
    ensureCards();
    if (!top_) {
        return;
    }
    // The name carries alpha first, as in "#fff44336" for kRed, so a translucent background keeps
    // its opacity.
    top_->setStyleSheet(QStringLiteral("#noticeCard { background: %1; border-radius: 8px; }"
                                       "QLabel { color: white; background: transparent; }")
                            .arg(background.name(QColor::HexArgb)));
    topTitle_->setText(title);
    topMessage_->setText(message);
    // A hidden label takes no room in the layout, so the card shrinks to its title. This has to
    // happen before place() measures it.
    topMessage_->setVisible(!message.isEmpty());
    top_->setAccessibleName(title);
    place();
    top_->show();
    top_->raise();
    // Restarts a running timer: a notice that replaces another after 2 seconds still gets its full
    // 3.
    topTimer_.start();
}

void NoticeOverlay::showBottom(const QString& message) {
    ensureCards();
    if (!bottom_) {
        return;
    }
    bottomMessage_->setText(message);
    bottom_->setAccessibleName(message);
    place();
    bottom_->show();
    bottom_->raise();
    bottomTimer_.start();
}

void NoticeOverlay::place() {
    if (!window_ || !top_) {
        return;
    }
    const int margin = 12;
    const int width = window_->width() - 2 * margin;
    for (QWidget* card : {top_, bottom_}) {
        // The width comes first because the height of wrapped text depends on it. A 600 pixel
        // window gives 576; a 100 pixel one would give 76 and gets 100.
        card->setFixedWidth(qMax(100, width));
        card->adjustSize();
    }
    top_->move(margin, margin);
    // Uses the height just adjusted: a 40 pixel card in a 400 pixel window sits at 348.
    bottom_->move(margin, window_->height() - bottom_->height() - margin);
}

}  // namespace tandrel
