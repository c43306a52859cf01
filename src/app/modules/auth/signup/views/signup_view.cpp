/*
 * Builds the sign-up screen: a logo and a fixed-width form in one scrolling column. Each field
 * copies its text into a public member of the controller on every change. The two secret fields
 * have separate visibility flags, and each eye click travels through the controller and returns as
 * a signal to its own field. The widgets are connected during construction, so the controller has
 * to be found first.
 */
#include "app/modules/auth/signup/views/signup_view.h"

#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

#include "app/core/helper/web_pages.h"
#include "app/core/widget/custom_button.h"
#include "app/data/data_layer.h"
#include "app/modules/auth/signin/widget/account_texts.h"
#include "app/modules/auth/signin/widget/form_field.h"
#include "app/modules/auth/signin/widget/link_button.h"
#include "app/modules/auth/signup/controllers/signup_controller.h"
#include "platform/router.h"

namespace tandrel {

// Hands the looked-up controller to the private constructor, so that one shared pointer serves
// both the base class and the member.
SignupView::SignupView(QWidget* parent) : SignupView(findController<SignupController>(), parent) {}

// The base takes the raw pointer first and the member then takes the shared one; buildBody()
// relies on controller_ being set.
SignupView::SignupView(std::shared_ptr<SignupController> controller, QWidget* parent)
    : BaseView(controller.get(), parent), controller_(std::move(controller)) {
    setAccessibleName(QStringLiteral("First, enter your email"));
    setBody(buildBody());
}

QWidget* SignupView::buildBody() {
    auto* scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* content = new QWidget;
    content->setObjectName(QStringLiteral("signupContent"));
    // Limited by object name so that the fields and labels keep their own backgrounds.
    content->setStyleSheet(QStringLiteral("#signupContent { background: #FAFBFD; }"));
    auto* outer = new QVBoxLayout(content);
    outer->setContentsMargins(0, 24, 0, 16);
    outer->setSpacing(0);
    outer->addWidget(AccountTexts::logo(200), 0, Qt::AlignHCenter);
    outer->addSpacing(24);

    auto* form = new QWidget;
    form->setFixedWidth(400);
    auto* column = new QVBoxLayout(form);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    column->addWidget(AccountTexts::title(QStringLiteral("First, enter your email")));
    column->addWidget(
        AccountTexts::hint(QStringLiteral("We suggest using the email address you use at work.")));
    // With the column's spacing of 12 this makes a gap of 32 between the hint and the first field.
    column->addSpacing(20);

    auto* email =
        new FormField(QStringLiteral("Email"), QStringLiteral("name@yourcompany.com"), false);
    auto* password =
        new FormField(QStringLiteral("Password"), QStringLiteral("Enter your password"), true);
    auto* confirmation = new FormField(QStringLiteral("Password confirmation"),
                                       QStringLiteral("Enter your password confirmation"), true);
    // A raw pointer is enough in the lambdas: the view owns a share of the controller, and the
    // connections end with the view.
    SignupController* controller = controller_.get();
    connect(email, &FormField::textChanged, this,
            [controller](const QString& t) { controller->email = t; });
    connect(password, &FormField::textChanged, this,
            [controller](const QString& t) { controller->password = t; });
    connect(confirmation, &FormField::textChanged, this,
            [controller](const QString& t) { controller->passwordConfirmation = t; });
    connect(password, &FormField::toggleRequested, this,
            [controller] { controller->togglePassword(); });
    connect(confirmation, &FormField::toggleRequested, this,
            [controller] { controller->togglePasswordConfirmation(); });
    // Each signal goes to its own field, so showing the password leaves the confirmation hidden.
    connect(controller, &SignupController::passwordVisibleChanged, password,
            &FormField::setRevealed);
    connect(controller, &SignupController::passwordConfirmationVisibleChanged, confirmation,
            &FormField::setRevealed);
    column->addWidget(email);
    column->addWidget(password);
    column->addWidget(confirmation);

    auto* forgot = new LinkButton(QStringLiteral("Forgot Password"));
    connect(forgot, &QPushButton::clicked, this, [] { WebPages::open(QString()); });
    column->addWidget(forgot, 0, Qt::AlignRight);

    auto* submit =
        new CustomButton(QStringLiteral("Continue"), 0, 46, QColor::fromRgba(0xFF2D72CB));
    connect(submit, &QPushButton::clicked, this,
            [] { Router::instance().toNamed(QStringLiteral("/signup")); });
    column->addWidget(submit);
    column->addWidget(AccountTexts::promptLine(QStringLiteral("Already using Tandrel? "),
                                               QStringLiteral("Sign in to an existing workspace"),
                                               [] { Router::instance().back(); }),
                      0, Qt::AlignHCenter);
    outer->addWidget(form, 0, Qt::AlignHCenter);
    // The single stretch below the form takes the spare height and keeps the form right under the
    // logo.
    outer->addStretch(1);
    scroll->setWidget(content);
    return scroll;
}

}  // namespace tandrel
