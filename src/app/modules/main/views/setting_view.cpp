/*
 * Builds the settings page as a scrolling column of rows and keeps its two changing parts, the
 * update notice and the version label, in step with the main controller. The constructor builds
 * the body first, which sets updateRow_ and version_, then connects the controller's signals to
 * refresh(), fills the page once and asks for an update check. Taps either open a web page or call
 * the controller's logout. The controller is shared, and the view's own reference keeps it alive
 * while the page exists.
 */
#include "app/modules/main/views/setting_view.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

#include "app/core/helper/web_pages.h"
#include "app/core/shortcuts/instant_shortcuts.h"
#include "app/core/utils/app_images.h"
#include "app/core/widget/custom_app_bar.h"
#include "app/core/widget/custom_button.h"
#include "app/core/widget/ripple.h"
#include "app/data/data_layer.h"
#include "app/modules/auth/signin/widget/account_texts.h"
#include "app/modules/main/controllers/main_controller.h"
#include "app/modules/main/widget/scroll_limit_row.h"
#include "app/modules/main/widget/session_start_switch.h"
#include "app/modules/main/widget/shortcut_editor.h"
#include "app/modules/main/widget/text_recognition_settings.h"

namespace tandrel {

namespace {

const QColor kGreen = QColor::fromRgba(0xFF4CAF50);
const QColor kRed = QColor::fromRgba(0xFFD32F2F);

// A fixed 26 by 26 cell around the icon, so the texts of different rows start at the same x.
QLabel* iconLabel(const QString& path, const QColor& color = {}) {
    auto* icon = new QLabel;
    icon->setPixmap(AppImages::tinted(path, 22, color));
    icon->setFixedSize(26, 26);
    icon->setAlignment(Qt::AlignCenter);
    return icon;
}

// Wraps an icon and text row in a Ripple that runs onTap. An invalid color, which {} gives,
// selects the dark grey text, while kRed yields color.name() "#d32f2f" for the stylesheet. The
// accessible name goes on the returned Ripple because that is the widget that takes the tap.
QWidget* settingRow(const QString& text, const QString& icon, const QColor& color,
                    std::function<void()> onTap) {
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(8, 12, 8, 12);
    layout->setSpacing(14);
    layout->addWidget(iconLabel(icon, color));
    auto* label = new QLabel(text);
    label->setStyleSheet(QStringLiteral("color: %1; font-size: 14px; font-weight: 600;")
                             .arg(color.isValid() ? color.name() : QStringLiteral("#1F2937")));
    layout->addWidget(label, 1);
    auto* ripple = new Ripple(row, std::move(onTap));
    ripple->setAccessibleName(text);
    return ripple;
}

}  // namespace

SettingView::SettingView(QWidget* parent) : SettingView(findController<MainController>(), parent) {}

// The base class is initialised before the members, so controller.get() reads the pointer before
// std::move empties the parameter.
SettingView::SettingView(std::shared_ptr<MainController> controller, QWidget* parent)
    : BaseView(controller.get(), parent), controller_(std::move(controller)) {
    setAccessibleName(QStringLiteral("Setting"));
    setAppBar(new CustomAppBar(QStringLiteral("Setting")));
    // The shortcut editor makes the page taller than the fixed window.
    auto* scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    // buildBody() has to run before refresh(), which uses updateRow_ and version_ without a null
    // check.
    scroll->setWidget(buildBody());
    setBody(scroll);
    connect(controller_.get(), &MainController::refreshRequested, this, &SettingView::refresh);
    connect(controller_.get(), &MainController::updateAvailableChanged, this,
            &SettingView::refresh);
    // Fills the row and the label from the controller's present state, since the signals report
    // later changes only.
    refresh();
    // Comes after the connections, so a change signalled during the check already reaches
    // refresh().
    controller_->checkUpdate();
}

QWidget* SettingView::buildUpdateRow() {
    auto* holder = new QWidget;
    auto* column = new QVBoxLayout(holder);
    // The 18 pixel gap under the notice belongs to the holder, so hiding the holder takes the gap
    // away with the box.
    column->setContentsMargins(0, 0, 0, 18);
    auto* box = new QWidget;
    box->setObjectName(QStringLiteral("updateRow"));
    // The #updateRow selector limits the background to the box; a bare rule would also reach the
    // label and button inside it.
    box->setStyleSheet(QStringLiteral("#updateRow { background: #EDF7EE; border-radius: 6px; }"));
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(10, 8, 8, 8);
    row->setSpacing(10);
    row->addWidget(iconLabel(QStringLiteral(":/images/ic_info.png"), kGreen));
    auto* text = new QLabel(QStringLiteral("Update Available"));
    text->setAccessibleName(text->text());
    text->setStyleSheet(QStringLiteral("color: #4CAF50; font-size: 14px; font-weight: 700;"));
    row->addWidget(text, 1);
    auto* button = new CustomButton(QStringLiteral("Update Now"), 120, 35, kGreen);
    // Appends to the button's own stylesheet, as setStyleSheet replaces the whole text and would
    // drop the look it was built with.
    button->setStyleSheet(button->styleSheet() +
                          QStringLiteral("QPushButton { border-color: #4CAF50; }"));
    connect(button, &QPushButton::clicked, this,
            [] { WebPages::open(QStringLiteral("downloads")); });
    row->addWidget(button);
    column->addWidget(box);
    return holder;
}

QWidget* SettingView::buildBody() {
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(20, 20, 20, 12);
    column->setSpacing(4);
    // The notice is always built and put first; refresh() only shows or hides it, so no row has to
    // be inserted later.
    updateRow_ = buildUpdateRow();
    column->addWidget(updateRow_);
    column->addWidget(settingRow(QStringLiteral("Get Help"), QStringLiteral(":/images/ic_info.png"),
                                 {}, [] { WebPages::open(QString()); }));
    column->addWidget(settingRow(QStringLiteral("Delete Account"),
                                 QStringLiteral(":/images/ic_delete.png"), {},
                                 [] { WebPages::open(QStringLiteral("settings")); }));
    column->addWidget(new SessionStartSwitch);
    column->addWidget(new ScrollLimitRow);
    column->addWidget(new TextRecognitionSettings);
    // The logout callback takes a plain pointer, so the row holds no share in the controller and
    // relies on the one in controller_.
    MainController* controller = controller_.get();
    column->addWidget(settingRow(QStringLiteral("Logout"), QStringLiteral(":/images/logout.png"),
                                 kRed, [controller] { controller->logout(); }));
    // The running program's global shortcuts (absent where nothing grabs them, e.g. tests).
    if (Container::instance().isRegistered<InstantShortcuts>(QStringLiteral("InstantShortcuts"))) {
        column->addWidget(new ShortcutEditor(
            Container::instance().find<InstantShortcuts>(QStringLiteral("InstantShortcuts"))));
    }
    // Takes up spare height when the window is taller than the rows, which keeps the logo, version
    // and footer at the bottom.
    column->addStretch(1);
    column->addWidget(AccountTexts::logo(250), 0, Qt::AlignHCenter);
    version_ = new QLabel;
    version_->setAlignment(Qt::AlignCenter);
    version_->setStyleSheet(QStringLiteral("color: #4B5563; font-size: 13px;"));
    column->addWidget(version_);
    auto* footer = new QLabel(QStringLiteral("Capture, record and share with your team."));
    footer->setAccessibleName(footer->text());
    footer->setAlignment(Qt::AlignCenter);
    footer->setStyleSheet(QStringLiteral("color: #9CA3AF; font-size: 11px;"));
    column->addWidget(footer);
    return body;
}

void SettingView::refresh() {
    // Runs for both controller signals and sets everything anew from the getters, so repeated
    // calls do no harm.
    updateRow_->setVisible(controller_->updateAvailable());
    version_->setText(QStringLiteral("Version: ") + controller_->getVersionApp());
    version_->setAccessibleName(version_->text());
}

}  // namespace tandrel
