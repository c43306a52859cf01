/*
 * Builds ready-styled label and link widgets for the account screens, each returned without a
 * parent so that the caller's layout takes it over. The text pieces share one helper, and the
 * single-line rows switch off the wrapping it turns on.
 */
#include "app/modules/auth/signin/widget/account_texts.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>

#include "app/core/utils/app_images.h"
#include "app/modules/auth/signin/widget/link_button.h"

namespace tandrel {

namespace {
QLabel* label(const QString& text, const QString& style) {
    auto* result = new QLabel(text);
    result->setAccessibleName(text);
    result->setWordWrap(true);
    result->setStyleSheet(style);
    return result;
}
}  // namespace

QLabel* AccountTexts::logo(int width) {
    auto* result = new QLabel;
    result->setAccessibleName(QStringLiteral("Tandrel"));
    const QPixmap picture = AppImages::pixmap(QStringLiteral(":/images/app_logo.png"));
    const qreal ratio = result->devicePixelRatioF();
    // Scales to device pixels and then tags the picture with the ratio, so it stays sharp at the
    // asked size: width 200 at ratio 2 gives 400 pixels drawn 200 wide.
    QPixmap scaled = picture.scaledToWidth(qRound(width * ratio), Qt::SmoothTransformation);
    scaled.setDevicePixelRatio(ratio);
    result->setPixmap(scaled);
    result->setAlignment(Qt::AlignCenter);
    return result;
}

QLabel* AccountTexts::title(const QString& text) {
    return label(text, QStringLiteral("color: #1F2937; font-size: 22px; font-weight: 700;"));
}

QLabel* AccountTexts::hint(const QString& text) {
    return label(text, QStringLiteral("color: #6B7280; font-size: 13px;"));
}

QWidget* AccountTexts::promptLine(const QString& prompt, const QString& link,
                                  std::function<void()> onLink) {
    auto* line = new QWidget;
    auto* row = new QHBoxLayout(line);
    row->setContentsMargins(0, 0, 0, 0);
    // No gap between the two parts, so the space before the link has to come with the prompt text.
    row->setSpacing(0);
    auto* text = label(prompt, QStringLiteral("color: #4B5563; font-size: 13px;"));
    text->setWordWrap(false);
    auto* button = new LinkButton(link);
    // The connection keeps the callback for as long as the button lives; onLink must not be empty,
    // since calling an empty std::function throws.
    QObject::connect(button, &LinkButton::clicked, button,
                     [onLink = std::move(onLink)] { onLink(); });
    row->addWidget(text);
    row->addWidget(button);
    return line;
}

QWidget* AccountTexts::termsLine() {
    auto* line = new QWidget;
    auto* row = new QHBoxLayout(line);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    const QString style = QStringLiteral("color: #6B7280; font-size: 12px;");
    for (const QString& part : {QStringLiteral("Term of Services"), QStringLiteral(" and "),
                                QStringLiteral("Privacy Policy")}) {
        auto* text = label(part, style);
        text->setWordWrap(false);
        row->addWidget(text);
    }
    return line;
}

}  // namespace tandrel
