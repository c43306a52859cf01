/*
 * Combines a line edit with an error label that stays hidden until there is text for it. A secret
 * field also gets an eye action, but a click on it just emits toggleRequested; the owner decides
 * and answers through setRevealed. Typing is passed on as textChanged, and setError switches the
 * label and the border colours together.
 */
#include "app/modules/auth/signin/widget/form_field.h"
#include "app/core/utils/app_images.h"

#include <QAction>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

namespace tandrel {

FormField::FormField(const QString& purpose, const QString& hint, bool secret, QWidget* parent)
    : QWidget(parent), edit_(new QLineEdit), error_(new QLabel) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    edit_->setAccessibleName(purpose);
    edit_->setPlaceholderText(hint);
    edit_->setFixedHeight(44);
    error_->setAccessibleName(purpose + QStringLiteral(" error"));
    error_->setStyleSheet(QStringLiteral("color: #D32F2F; font-size: 12px;"));
    error_->hide();
    column->addWidget(edit_);
    column->addWidget(error_);
    if (secret) {
        // No suggestions and no autocorrection for secrets.
        edit_->setInputMethodHints(Qt::ImhHiddenText | Qt::ImhNoPredictiveText |
                                   Qt::ImhNoAutoUppercase | Qt::ImhSensitiveData);
        edit_->setEchoMode(QLineEdit::Password);
        eye_ = edit_->addAction(AppImages::icon(QStringLiteral(":/images/ic_eye.png")),
                                QLineEdit::TrailingPosition);
        connect(eye_, &QAction::triggered, this, &FormField::toggleRequested);
        // Runs after eye_ is set, as setRevealed returns at once without it, and gives the eye its
        // first label.
        setRevealed(false);
    }
    connect(edit_, &QLineEdit::textChanged, this, &FormField::textChanged);
    applyStyle(false);
}

void FormField::setRevealed(bool revealed) {
    // Plain fields have no eye, so their text stays readable whatever is asked.
    if (!eye_) {
        return;
    }
    edit_->setEchoMode(revealed ? QLineEdit::Normal : QLineEdit::Password);
    eye_->setIcon(AppImages::icon(revealed ? QStringLiteral(":/images/ic_eye_off.png")
                                 : QStringLiteral(":/images/ic_eye.png")));
    // The purpose doubles as the eye's wording: "Password" becomes "Show password" or "Hide
    // password".
    const QString label = revealed ? QStringLiteral("Hide ") + edit_->accessibleName().toLower()
                                   : QStringLiteral("Show ") + edit_->accessibleName().toLower();
    eye_->setText(label);
    eye_->setToolTip(label);
    // The line edit makes its own tool button for the action, so the button is found by its
    // default action; other buttons inside the edit are left alone.
    for (QToolButton* button : edit_->findChildren<QToolButton*>()) {
        if (button->defaultAction() == eye_) {
            button->setAccessibleName(label);
            button->setCursor(Qt::PointingHandCursor);
        }
    }
}

void FormField::setError(const QString& error) {
    error_->setText(error);
    error_->setVisible(!error.isEmpty());
    applyStyle(!error.isEmpty());
}

QString FormField::error() const {
    return error_->isVisible() ? error_->text() : QString();
}

// With an error, the normal and the focus border both turn red, so focusing the field does not
// hide the error state.
void FormField::applyStyle(bool hasError) {
    edit_->setStyleSheet(
        QStringLiteral("QLineEdit { background: #FFFFFF; border: 1px solid %1; border-radius: 6px;"
                       " padding: 0 12px; color: #1F2937; font-size: 14px; }"
                       "QLineEdit:focus { border: 1px solid %2; }")
            .arg(hasError ? QStringLiteral("#D32F2F") : QStringLiteral("#D9DEE7"),
                 hasError ? QStringLiteral("#D32F2F") : QStringLiteral("#2D72CB")));
}

}  // namespace tandrel
