/*
 * Builds the sign-in screen as one scrolling column and wires its widgets to a controller. Typed
 * text goes to the controller on each change, so the Continue button can call login() without
 * arguments. Answers come back as signals: one reveals or hides the password, the other makes the
 * view read both error texts again. The controller must be in place before the body is built,
 * because the connections are made while the widgets are created.
 */
#include "app/modules/auth/signin/views/signin_view.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include "app/core/helper/web_pages.h"
#include "app/core/utils/app_images.h"
#include "app/core/widget/custom_button.h"
#include "app/data/data_layer.h"
#include "app/modules/auth/signin/controllers/signin_controller.h"
#include "app/modules/auth/signin/widget/account_texts.h"
#include "app/modules/auth/signin/widget/form_field.h"
#include "app/modules/auth/signin/widget/link_button.h"

namespace tandrel {

namespace {

constexpr int kFormWidth = 400;

QPushButton* providerButton(const QString& label, const QString& icon) {
    auto* button = new QPushButton(label);
    button->setAccessibleName(label);
    button->setIcon(AppImages::icon(icon));
    button->setIconSize(QSize(20, 20));
    button->setFixedHeight(46);
    button->setCursor(Qt::PointingHandCursor);
    button->setStyleSheet(QStringLiteral(
        "QPushButton { background: #FFFFFF; color: #1F2937; border: 1px solid #D9DEE7;"
        " border-radius: 6px; font-size: 14px; font-weight: 600; }"
        "QPushButton:hover { background: #F3F6FB; }"
        "QPushButton:pressed { background: #E8EEF8; }"));
    return button;
}

QWidget* orDivider() {
    auto* divider = new QWidget;
    auto* row = new QHBoxLayout(divider);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    // A widget can sit in a layout only once, so each side of the label needs a frame of its own.
    auto line = [] {
        auto* frame = new QFrame;
        frame->setFixedHeight(1);
        frame->setStyleSheet(QStringLiteral("background: #D9DEE7;"));
        return frame;
    };
    auto* label = new QLabel(QStringLiteral("OR"));
    label->setAccessibleName(QStringLiteral("OR"));
    label->setStyleSheet(QStringLiteral("color: #6B7280; font-size: 12px; font-weight: 600;"));
    // Both lines have stretch 1 and the label 0, so the label keeps its natural width and the
    // lines share the rest. With a label 30 wide in the 400 form, 400 - 30 - 2 * 12 = 346 leaves
    // 173 for each line.
    row->addWidget(line(), 1);
    row->addWidget(label);
    row->addWidget(line(), 1);
    return divider;
}

}  // namespace

SigninView::SigninView(QWidget* parent) : SigninView(findController<SigninController>(), parent) {}

// The base class reads the raw pointer before controller_ takes over the shared one, since bases
// are initialised before members. Passing controller_.get() there instead would read a member not
// yet constructed.
SigninView::SigninView(std::shared_ptr<SigninController> controller, QWidget* parent)
    : BaseView(controller.get(), parent), controller_(std::move(controller)) {
    setAccessibleName(QStringLiteral("Sign In to Tandrel"));
    setBody(buildBody());
}

QWidget* SigninView::buildBody() {
    auto* scroll = new QScrollArea;
    // Lets the content grow to the viewport's height; without it the stretches below would have no
    // spare room to share.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* content = new QWidget;
    content->setObjectName(QStringLiteral("signinContent"));
    // The id selector keeps the background off the child widgets, which a bare rule would also
    // colour.
    content->setStyleSheet(QStringLiteral("#signinContent { background: #FAFBFD; }"));
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 24, 0, 16);
    column->setSpacing(0);
    column->addWidget(AccountTexts::logo(200), 0, Qt::AlignHCenter);
    // Equal stretches above and below centre the form in the spare height, and the fixed 20 keeps
    // a gap when none is left.
    column->addStretch(1);
    column->addSpacing(20);
    column->addWidget(buildForm(), 0, Qt::AlignHCenter);
    column->addStretch(1);
    column->addSpacing(20);
    column->addWidget(AccountTexts::termsLine(), 0, Qt::AlignHCenter);
    scroll->setWidget(content);
    return scroll;
}

QWidget* SigninView::buildForm() {
    auto* form = new QWidget;
    form->setFixedWidth(kFormWidth);
    auto* column = new QVBoxLayout(form);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);

    column->addWidget(AccountTexts::title(QStringLiteral("Sign In to Tandrel")));
    column->addWidget(
        AccountTexts::hint(QStringLiteral("We suggest using the email address you use at work")));
    // The layout's own 12 comes on top of the spacer, so 32 - 12 = 20 here makes a gap of 32 in
    // full.
    column->addSpacing(32 - column->spacing());

    auto* google = providerButton(QStringLiteral("Sign In with Google"),
                                  QStringLiteral(":/images/ic_google.png"));
    connect(google, &QPushButton::clicked, this, [this] { controller_->signinWithGoogle(); });
    column->addWidget(google);
#ifdef Q_OS_MACOS
    auto* apple = providerButton(QStringLiteral("Sign In with Apple"),
                                 QStringLiteral(":/images/ic_apple.png"));
    connect(apple, &QPushButton::clicked, this, [this] { controller_->signinWithApple(); });
    column->addWidget(apple);
#else
    // The Apple button's place keeps its gaps.
    column->addSpacing(0);
#endif
    column->addWidget(orDivider());

    email_ = new FormField(QStringLiteral("Email"), QStringLiteral("name@yourcompany.com"), false);
    password_ =
        new FormField(QStringLiteral("Password"), QStringLiteral("Enter your password"), true);
    connect(email_, &FormField::textChanged, this,
            [this](const QString& text) { controller_->setEmail(text); });
    connect(password_, &FormField::textChanged, this,
            [this](const QString& text) { controller_->setPassword(text); });
    // The click just asks the controller; the field changes when passwordVisibleChanged arrives.
    connect(password_, &FormField::toggleRequested, this,
            [this] { controller_->togglePassword(); });
    connect(controller_.get(), &SigninController::passwordVisibleChanged, password_,
            &FormField::setRevealed);
    // Both fields are set each time, and an empty text clears an old error.
    connect(controller_.get(), &SigninController::validationChanged, this, [this] {
        email_->setError(controller_->emailError());
        password_->setError(controller_->passwordError());
    });
    column->addWidget(email_);
    column->addWidget(password_);

    auto* forgot = new LinkButton(QStringLiteral("Forgot Password"));
    connect(forgot, &QPushButton::clicked, this,
            [] { WebPages::open(QStringLiteral("account/forgot-password")); });
    column->addWidget(forgot, 0, Qt::AlignRight);

    auto* submit =
        new CustomButton(QStringLiteral("Continue"), 0, 46, QColor::fromRgba(0xFF2D72CB));
    submit->setDefault(true);
    connect(submit, &QPushButton::clicked, this, [this] { controller_->login(); });
    // Enter goes through click(), which does nothing on a disabled button, so keyboard and mouse
    // follow the same path to login().
    connect(password_->edit(), &QLineEdit::returnPressed, submit, &QPushButton::click);
    column->addWidget(submit);

    column->addWidget(AccountTexts::promptLine(
                          QStringLiteral("Don't have account? "), QStringLiteral("Create Account"),
                          [] { WebPages::open(QStringLiteral("account/signup")); }),
                      0, Qt::AlignHCenter);
    return form;
}

}  // namespace tandrel
