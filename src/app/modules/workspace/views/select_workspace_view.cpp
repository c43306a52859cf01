/*
 * Shows the workspaces page by page with a pager below, and a link that signs the user out to try
 * another email. Clicks only call the controller; the screen changes when its signals come back:
 * workspaceListChanged rebuilds the rows, pageChanged sets the number, previousEnabledChanged
 * recolours the Prev button. The page number therefore moves on the click, the rows when the
 * answer arrives. The widgets those slots touch are created in buildBody() and buildPager(), which
 * must run before a signal arrives.
 */
#include "app/modules/workspace/views/select_workspace_view.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include "app/core/widget/custom_app_bar.h"
#include "app/data/data_layer.h"
#include "app/modules/auth/signin/widget/link_button.h"
#include "app/modules/workspace/controllers/select_workspace_controller.h"
#include "app/modules/workspace/widget/item_workspace.h"

namespace tandrel {

namespace {

// The two-argument arg() fills %1 and %2 in one pass, so the first value is never searched for
// markers of the second.
QString pagerStyle(const QString& background, const QString& text) {
    return QStringLiteral(
               "QPushButton { background: %1; color: %2; border: none; border-radius: 4px;"
               " font-weight: 600; min-width: 72px; min-height: 34px; }"
               "QPushButton:hover { border: 1px solid #1E5AA8; }")
        .arg(background, text);
}

}  // namespace

SelectWorkspaceView::SelectWorkspaceView(QWidget* parent)
    : SelectWorkspaceView(findController<SelectWorkspaceController>(), parent) {}

// The base is initialised before controller_, so get() still reads the pointer before it is moved
// from.
SelectWorkspaceView::SelectWorkspaceView(std::shared_ptr<SelectWorkspaceController> controller,
                                         QWidget* parent)
    : BaseView(controller.get(), parent), controller_(std::move(controller)) {
    setAccessibleName(QStringLiteral("Select Workspace"));
    setAppBar(new CustomAppBar(QStringLiteral("Select Workspace")));
    setBody(buildBody());
    connect(controller_.get(), &SelectWorkspaceController::workspaceListChanged, this,
            &SelectWorkspaceView::showList);
    connect(controller_.get(), &SelectWorkspaceController::pageChanged, this,
            [this](int page) { page_->setText(QString::number(page)); });
    connect(controller_.get(), &SelectWorkspaceController::previousEnabledChanged, this,
            &SelectWorkspaceView::showPrevious);
    // Asked for last, so that showList() is already connected when the answer comes.
    controller_->getWorkspaceList(1);
}

QWidget* SelectWorkspaceView::buildBody() {
    auto* scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* content = new QWidget;
    content->setObjectName(QStringLiteral("workspaceContent"));
    // The id selector keeps this background off the child widgets.
    content->setStyleSheet(QStringLiteral("#workspaceContent { background: #FAFBFD; }"));
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(24, 24, 24, 24);
    column->setSpacing(0);

    auto* welcome = new QLabel(QStringLiteral("Welcome to Tandrel"));
    welcome->setAccessibleName(welcome->text());
    welcome->setStyleSheet(QStringLiteral("color: #1F2937; font-size: 22px; font-weight: 700;"));
    column->addWidget(welcome);
    column->addSpacing(6);
    auto* join = new QLabel(QStringLiteral("You can join any of the workspace below: "));
    join->setAccessibleName(join->text());
    join->setStyleSheet(QStringLiteral("color: #6B7280; font-size: 13px;"));
    column->addWidget(join);
    column->addSpacing(16);

    // Read once while the page is built. Without a stored user or email the label is just
    // "Workspace for ".
    const auto user = controller_->currentUser();
    const QString email = user ? user->email.value_or(QString()) : QString();
    auto* owner = new QLabel(QStringLiteral("Workspace for ") + email);
    owner->setAccessibleName(owner->text());
    owner->setObjectName(QStringLiteral("workspaceOwner"));
    owner->setFixedHeight(50);
    owner->setStyleSheet(
        QStringLiteral("#workspaceOwner { background: #F3F6FB; border: 1px solid #E5E7EB;"
                       " border-top-left-radius: 6px; border-top-right-radius: 6px;"
                       " padding: 0 16px; color: #374151; font-size: 13px; }"));
    column->addWidget(owner);

    auto* listHolder = new QWidget;
    // Empty until showList() fills it. The rows have a holder and layout of their own, so
    // showList() can clear every item without touching the other widgets of the column.
    list_ = new QVBoxLayout(listHolder);
    list_->setContentsMargins(0, 0, 0, 0);
    list_->setSpacing(0);
    column->addWidget(listHolder);
    column->addSpacing(16);
    column->addWidget(buildPager(), 0, Qt::AlignHCenter);
    column->addSpacing(20);

    auto* other = new QWidget;
    auto* otherRow = new QHBoxLayout(other);
    otherRow->setContentsMargins(0, 0, 0, 0);
    otherRow->setSpacing(0);
    auto* notSeeing = new QLabel(QStringLiteral("Not seeing your workspace? "));
    notSeeing->setAccessibleName(notSeeing->text());
    notSeeing->setStyleSheet(QStringLiteral("color: #4B5563; font-size: 13px;"));
    auto* differentEmail = new LinkButton(QStringLiteral("Try a different email"));
    connect(differentEmail, &QPushButton::clicked, this, [this] { controller_->logout(); });
    otherRow->addWidget(notSeeing);
    otherRow->addWidget(differentEmail);
    column->addWidget(other, 0, Qt::AlignHCenter);
    column->addStretch(1);
    // setWidget() hands content, with everything in its layout, to the scroll area.
    scroll->setWidget(content);
    return scroll;
}

QWidget* SelectWorkspaceView::buildPager() {
    auto* pager = new QWidget;
    auto* row = new QHBoxLayout(pager);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(16);
    prev_ = new QPushButton(QStringLiteral("Prev"));
    prev_->setAccessibleName(QStringLiteral("Prev"));
    prev_->setCursor(Qt::PointingHandCursor);
    connect(prev_, &QPushButton::clicked, this, [this] { controller_->prev(); });
    page_ = new QLabel(QString::number(controller_->page()));
    page_->setAccessibleName(QStringLiteral("Page"));
    page_->setAlignment(Qt::AlignCenter);
    page_->setMinimumWidth(24);
    page_->setStyleSheet(QStringLiteral("color: #1F2937; font-size: 14px; font-weight: 600;"));
    // Kept local, unlike prev_ and page_, since its look does not change after this.
    auto* next = new QPushButton(QStringLiteral("Next"));
    next->setAccessibleName(QStringLiteral("Next"));
    next->setCursor(Qt::PointingHandCursor);
    next->setStyleSheet(pagerStyle(QStringLiteral("#2D72CB"), QStringLiteral("#FFFFFF")));
    connect(next, &QPushButton::clicked, this, [this] { controller_->next(); });
    row->addWidget(prev_);
    row->addWidget(page_);
    row->addWidget(next);
    // Gives prev_ its first style, as previousEnabledChanged is sent only on a change.
    showPrevious(controller_->previousEnabled());
    return pager;
}

// The pale background is written as #AARRGGBB: alpha 0x21 is 33 of 255, about 13% opaque.
void SelectWorkspaceView::showPrevious(bool enabled) {
    // Pressable either way; only its colour tells whether there is a page before.
    prev_->setStyleSheet(enabled
                             ? pagerStyle(QStringLiteral("#2D72CB"), QStringLiteral("#FFFFFF"))
                             : pagerStyle(QStringLiteral("#2162A2F7"), QStringLiteral("#2D72CB")));
}

void SelectWorkspaceView::showList() {
    // takeAt(0) shifts the remaining items down and gives null once the layout is empty. It passes
    // the item to the caller, and deleting a layout item does not delete its widget, so both are
    // deleted.
    while (QLayoutItem* item = list_->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    for (const Organizations& organization : controller_->workspaceList()) {
        // The organization is copied into the callback because the controller replaces its whole
        // vector at the next answer, which would leave a reference dangling.
        auto* item = new ItemWorkspace(organization,
                                       [this, organization] { controller_->select(organization); });
        list_->addWidget(item);
    }
}

}  // namespace tandrel
