/*
 * Shows a white countdown until the recorder reports that it is recording, then tool strips above
 * a transparent drawing canvas. Recorder and canvas signals and the focus handlers all lead to
 * redraw(), which reads the current state afresh and sets every widget from it. Tool presses are
 * handed to tools_ rather than changing buttons directly. Each redraw, resize and live stroke also
 * asks for a shape update, which a short timer gathers before the window manager receives the
 * region covered by strips, panel and ink.
 */
#include "app/modules/on_recording/views/on_recording_view.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>

#include "app/core/widget/checked_action.h"
#include "app/core/widget/level_meter.h"
#include "app/data/data_layer.h"
#include "app/modules/main/controllers/recorder_controller.h"
#include "app/modules/main/views/image_edit_view.h"
#include "app/modules/main/widget/image_edit/edit_icon.h"
#include "app/modules/main/widget/image_edit/edit_tool_button.h"
#include "platform/canvas/canvas_view.h"
#include "platform/canvas/drawing_canvas.h"
#include "platform/router.h"
#include "platform/window/window_manager.h"

namespace tandrel {

namespace {

constexpr int kStripHeight = 44;
constexpr int kStripInset = 20;
constexpr int kToolSpacing = 16;
constexpr int kPanelGap = 10;
constexpr int kIconSize = 24;
constexpr int kStopIconSize = 28;
// Shape updates are coalesced: at most one per frame of the recording.
constexpr int kShapeDelayMs = 33;
const QColor kCountdownColor = QColor::fromRgba(0xFF2D72CB);

// White while the tool is active, grey otherwise; the button stays usable either way.
void tint(EditToolButton* button, bool active) {
    const char* kTint = "activeTint";
    // The last tint is remembered on the button, so the frequent redraws do not render the same
    // icon again. The validity check matters on the first call: an unset property would read as
    // false and leave an inactive button without its grey tint.
    if (button->property(kTint).isValid() && button->property(kTint).toBool() == active) {
        return;
    }
    button->setProperty(kTint, active);
    const QColor color = active ? EditIcon::kEnabled : EditIcon::kDisabled;
    const qreal ratio = button->devicePixelRatioF();
    button->setIcon(QIcon(EditIcon::pixmap(button->iconName(), color,
                                           button->iconSize().width(), ratio)));
}

EditToolButton* makeButton(const QString& icon, const QString& name, int iconSize = kIconSize) {
    auto* button = new EditToolButton(icon, name);
    button->setIconSize(QSize(iconSize, iconSize));
    // Leaves 6 pixels around the icon: 24 becomes 36, and the stop button's 28 becomes 40, both
    // within the strip's height of 44.
    button->setFixedSize(iconSize + 12, iconSize + 12);
    return button;
}

QWidget* blackStrip(const QString& objectName) {
    auto* strip = new QWidget;
    strip->setObjectName(objectName);
    strip->setAttribute(Qt::WA_StyledBackground);
    strip->setFixedHeight(kStripHeight);
    // The background rule is tied to the object name, so it colours the strip alone and not the
    // widgets inside it. The name set above must therefore match the selector.
    strip->setStyleSheet(
        QStringLiteral("#%1 { background: black; border-radius: 8px; }"
                       "QToolButton { border: none; border-radius: 6px; background: transparent; }"
                       "QToolButton:hover { background: rgba(255, 255, 255, 30); }")
            .arg(objectName));
    return strip;
}

}  // namespace

// tools_ needs canvas_, which is declared before it and so is built first. drawings_ starts
// without a view and gets its real one in the body, once the canvas view exists.
OnRecordingView::OnRecordingView(QWidget* parent)
    : QWidget(parent),
      recorder_(findController<RecorderController>()),
      canvas_(new DrawingCanvas(ImageEditView::canvasSettings(), this)),
      tools_(canvas_),
      drawings_(nullptr) {
    setAccessibleName(QStringLiteral("Recording"));
    setFocusPolicy(Qt::StrongFocus);

    countdown_ = new QLabel(this);
    countdown_->setAlignment(Qt::AlignCenter);
    countdown_->setAccessibleName(QStringLiteral("Recording starts in"));
    QFont big = countdown_->font();
    big.setPixelSize(52);
    big.setBold(true);
    countdown_->setFont(big);
    QPalette blue = countdown_->palette();
    blue.setColor(QPalette::WindowText, kCountdownColor);
    countdown_->setPalette(blue);

    // The canvas, its view and the viewport each give up their background; a single opaque one
    // would hide what lies beneath the window.
    canvas_->setBackgroundColor(Qt::transparent);
    canvasView_ = new CanvasView(canvas_, this);
    canvasView_->setAccessibleName(QStringLiteral("Drawing layer"));
    canvasView_->setFrameShape(QFrame::NoFrame);
    canvasView_->setStyleSheet(QStringLiteral("background: transparent;"));
    canvasView_->viewport()->setAutoFillBackground(false);
    canvasViewport_ = canvasView_->viewport();
    // The viewport is watched rather than the view, because mouse events in a scroll area arrive
    // there.
    canvasViewport_->installEventFilter(this);
    drawings_ = DrawingsMask(canvasView_);

    titleStrip_ = buildTitleStrip();
    titleStrip_->setParent(this);
    actionStrip_ = buildActionStrip();
    actionStrip_->setParent(this);
    panel_ = new EditSettingsPanel(this);

    shapeTimer_ = new QTimer(this);
    shapeTimer_->setSingleShot(true);
    shapeTimer_->setInterval(kShapeDelayMs);
    connect(shapeTimer_, &QTimer::timeout, this, &OnRecordingView::applyShape);

    connect(canvas_, &DrawingCanvas::changed, this, &OnRecordingView::redraw);
    connect(canvas_, &DrawingCanvas::textFocusChanged, this, &OnRecordingView::redraw);
    connect(recorder_.get(), &RecorderController::recordingChanged, this,
            &OnRecordingView::redraw);
    WindowManager& window = WindowManager::instance();
    connect(&window, &WindowManager::focusGained, this, &OnRecordingView::onWindowFocus);
    connect(&window, &WindowManager::focusLost, this, &OnRecordingView::onWindowBlur);

    // The signals are connected and the widgets show the current state before the recorder is told
    // that the countdown is ready, so a change it reports from here on is not missed.
    redraw();
    recorder_->setCountdownReady();
}

// Window manager and canvas signals and the event filter are cut first. Otherwise something sent
// during the teardown could reach redraw() or eventFilter() when the widgets they use are already
// gone.
OnRecordingView::~OnRecordingView() {
    WindowManager::instance().disconnect(this);
    canvas_->disconnect(this);
    canvasViewport_->removeEventFilter(this);
    canvasViewport_ = nullptr;
    // The view showing the scene goes before the canvas holding it.
    delete canvasView_;
    delete canvas_;
}

QWidget* OnRecordingView::buildTitleStrip() {
    QWidget* strip = blackStrip(QStringLiteral("onRecordingTitle"));
    auto* row = new QHBoxLayout(strip);
    row->setContentsMargins(16, 0, 12, 0);
    row->setSpacing(kToolSpacing);
    time_ = new QLabel(strip);
    time_->setAccessibleName(QStringLiteral("Recorded time"));
    QFont bold = time_->font();
    bold.setPixelSize(16);
    bold.setBold(true);
    time_->setFont(bold);
    time_->setStyleSheet(QStringLiteral("color: white;"));
    stop_ = makeButton(QStringLiteral("stop_circle"), QStringLiteral("Stop recording"),
                       kStopIconSize);
    pause_ = makeButton(QStringLiteral("pause"), QStringLiteral("Pause recording"));
    cursor_ = makeButton(QStringLiteral("cursor"), QStringLiteral("Click through"));
    eraser_ = makeButton(QStringLiteral("eraser"), QStringLiteral("Eraser"));
    freeHand_ = makeButton(QStringLiteral("brush"), QStringLiteral("Draw"));
    text_ = makeButton(QStringLiteral("text"), QStringLiteral("Text"));
    for (EditToolButton* tool : {eraser_, freeHand_, text_}) {
        tool->setCheckable(true);
    }
    row->addWidget(time_);
    // The recording's sound level, so the member sees the microphone is heard.
    soundMeter_ = new LevelMeter(QStringLiteral("Sound level"), strip);
    soundMeter_->setFixedWidth(48);
    row->addWidget(soundMeter_);
    // The level has a path of its own and does not go through redraw(), which would lay out the
    // whole window for each new level.
    connect(recorder_.get(), &RecorderController::soundLevelChanged, this,
            [this] { soundMeter_->showLevel(recorder_->soundLevel()); });
    for (EditToolButton* button : {stop_, pause_, cursor_, eraser_, freeHand_, text_}) {
        row->addWidget(button);
    }
    // The recorder is not touched here: the press only leaves the route, with true as its result.
    connect(stop_, &QToolButton::clicked, this, [] { Router::instance().back(true); });
    // The same request as the tray's and the shortcut's.
    connect(pause_, &QToolButton::clicked, this, [this] { recorder_->togglePause(); });
    connect(cursor_, &QToolButton::clicked, this, &OnRecordingView::onCursorPressed);
    // Whether a tool is on is read from the canvas, not kept here, so the buttons follow changes
    // of mode made elsewhere too.
    CheckedAction::bind(
        eraser_, [this] { return canvas_->freeStyleMode() == FreeStyleMode::Erase; },
        [this] { toggleFreeStyleErase(); });
    CheckedAction::bind(
        freeHand_, [this] { return canvas_->freeStyleMode() == FreeStyleMode::Draw; },
        [this] { toggleFreeStyleDraw(); });
    // Either way the text tool starts a new text, as its press always did.
    CheckedAction::bind(text_, [this] { return canvas_->hasTextFocus(); }, [this] { addText(); });
    return strip;
}

QWidget* OnRecordingView::buildActionStrip() {
    QWidget* strip = blackStrip(QStringLiteral("onRecordingActions"));
    auto* row = new QHBoxLayout(strip);
    row->setContentsMargins(8, 0, 8, 0);
    row->setSpacing(6);
    delete_ = makeButton(QStringLiteral("delete"), QStringLiteral("Delete"));
    redo_ = makeButton(QStringLiteral("redo"), QStringLiteral("Redo"));
    undo_ = makeButton(QStringLiteral("undo"), QStringLiteral("Undo"));
    for (EditToolButton* action : {delete_, redo_, undo_}) {
        row->addWidget(action);
    }
    connect(delete_, &QToolButton::clicked, this, &OnRecordingView::removeSelectedDrawable);
    connect(redo_, &QToolButton::clicked, this, &OnRecordingView::redo);
    connect(undo_, &QToolButton::clicked, this, &OnRecordingView::undo);
    return strip;
}

// --- pass-through and focus --------------------------------------------------------------------

void OnRecordingView::onCursorPressed() {
    // Hiding the tools follows from the flag: redraw() shows them only while passThrough_ is
    // false.
    WindowManager::instance().setIgnoreMouseEvents(true);
    passThrough_ = true;
    redraw();
}

// Gaining focus is the only thing that clears passThrough_, whether the cursor tool or a loss of
// focus set it. Mouse events are taken back in both cases, though only the cursor tool gives them
// up.
void OnRecordingView::onWindowFocus() {
    passThrough_ = false;
    WindowManager::instance().setIgnoreMouseEvents(false);
    redraw();
}

void OnRecordingView::onWindowBlur() {
    passThrough_ = true;
    redraw();
}

// --- tools -------------------------------------------------------------------------------------

void OnRecordingView::toggleFreeStyleErase() {
    tools_.toggleFreeStyleErase();
}

void OnRecordingView::toggleFreeStyleDraw() {
    tools_.toggleFreeStyleDraw();
}

void OnRecordingView::addText() {
    tools_.addText();
    // The press may have left the focus on the button; the canvas view needs it for typed keys to
    // reach the new text.
    canvasView_->setFocus(Qt::OtherFocusReason);
}

void OnRecordingView::setFreeStyleStrokeWidth(double width) {
    tools_.setFreeStyleStrokeWidth(width);
}

void OnRecordingView::setFreeStyleColor(const QColor& color) {
    tools_.setFreeStyleColor(color);
}

void OnRecordingView::setTextColor(const QColor& color) {
    tools_.setTextColor(color);
}

void OnRecordingView::removeSelectedDrawable() {
    tools_.removeSelectedDrawable();
}

void OnRecordingView::undo() {
    tools_.undo();
}

void OnRecordingView::redo() {
    tools_.redo();
}

// --- screen ------------------------------------------------------------------------------------

void OnRecordingView::redraw() {
    const bool recording = recorder_->isRecording();
    // Pass-through hides the buttons, the actions and the panel, but the strip with the time and
    // the canvas with its ink depend on recording alone and stay.
    const bool tools = recording && !passThrough_;
    countdown_->setVisible(!recording);
    countdown_->setText(QString::number(recorder_->countdown()));
    titleStrip_->setVisible(recording);
    canvasView_->setVisible(recording);
    const bool paused = recorder_->isPaused();
    time_->setText(paused ? QStringLiteral("Paused  ") + recorder_->formatedTime()
                          : recorder_->formatedTime());
    soundMeter_->setVisible(recorder_->soundSource() != u"none");
    for (EditToolButton* button : {stop_, pause_, cursor_, eraser_, freeHand_, text_}) {
        button->setVisible(tools);
    }
    const QString pauseName =
        paused ? QStringLiteral("Resume recording") : QStringLiteral("Pause recording");
    // The accessible name doubles as the record of which state the button shows, so the name,
    // tooltip and icon change only when pausing or resuming.
    if (pause_->accessibleName() != pauseName) {
        pause_->setAccessibleName(pauseName);
        pause_->setToolTip(pauseName);
        pause_->setIconName(paused ? QStringLiteral("play") : QStringLiteral("pause"));
    }
    actionStrip_->setVisible(tools);

    const FreeStyleMode mode = canvas_->freeStyleMode();
    const bool editingText = canvas_->hasTextFocus();
    // Never shown as active: while the cursor tool is in effect, the button itself is hidden.
    tint(cursor_, false);
    tint(eraser_, mode == FreeStyleMode::Erase);
    tint(freeHand_, mode == FreeStyleMode::Draw);
    tint(text_, editingText);
    eraser_->setChecked(mode == FreeStyleMode::Erase);
    freeHand_->setChecked(mode == FreeStyleMode::Draw);
    text_->setChecked(editingText);
    delete_->setEnabled(canvas_->selectedDrawable() != nullptr);
    redo_->setEnabled(canvas_->canRedo());
    undo_->setEnabled(canvas_->canUndo());

    std::vector<EditSettingsPanel::Row> rows = tools_.freeStyleRows();
    if (editingText) {
        rows.push_back(tools_.textColorRow());
    }
    // Decided before the rows are moved into the panel, after which the local vector must not be
    // relied on.
    const bool panelShown = tools && !rows.empty();
    panel_->setRows(std::move(rows));
    panel_->setVisible(panelShown);
    // Comes after the texts and visibility are set, because the strips are sized from what they
    // show.
    layoutParts();
    // Only a switch between countdown and recording changes what paintEvent() fills, so other
    // redraws need no repaint of the background.
    if (recording != shownRecording_) {
        shownRecording_ = recording;
        update();  // white for the countdown, see-through after
    }
    scheduleShape();
}

void OnRecordingView::layoutParts() {
    const QRect area = rect();
    countdown_->setGeometry(area);
    // The canvas starts below the bar. In a window only 40 high the height would be -20, so it is
    // held at 0.
    canvasView_->setGeometry(0, kBarHeight, area.width(), qMax(0, area.height() - kBarHeight));
    // (60 - 44) / 2 leaves 8 pixels above and below the strips.
    const int stripTop = (kBarHeight - kStripHeight) / 2;
    titleStrip_->adjustSize();
    titleStrip_->move(kStripInset, stripTop);
    actionStrip_->adjustSize();
    // Aligned to the right by its own width, so adjustSize() has to come first: 130 wide in a
    // window of 1200, it starts at 1050.
    actionStrip_->move(area.width() - kStripInset - actionStrip_->width(), stripTop);
    // isVisibleTo() answers for the panel's own state even while the window is not on screen yet;
    // isVisible() would be false then.
    if (panel_->isVisibleTo(this)) {
        // Keeps a gap of 10 on both sides, so a window 300 wide allows at most 280. A panel 50
        // high in a window of 800 has its top at 740.
        const int width = qMin(EditSettingsPanel::kMaxWidth, area.width() - 2 * kPanelGap);
        const int height = panel_->sizeHint().height();
        panel_->setGeometry((area.width() - width) / 2, area.height() - kPanelGap - height, width,
                            height);
    }
    // The countdown and the canvas share the window with these parts, which must stay on top to be
    // seen and clicked.
    titleStrip_->raise();
    actionStrip_->raise();
    panel_->raise();
}

void OnRecordingView::paintEvent(QPaintEvent* event) {
    Q_UNUSED(event);
    // The countdown is a white window; while recording the window stays see-through.
    if (!recorder_->isRecording()) {
        QPainter(this).fillRect(rect(), Qt::white);
    }
}

void OnRecordingView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    layoutParts();
    scheduleShape();
}

bool OnRecordingView::eventFilter(QObject* watched, QEvent* event) {
    // Ink drawn live must show before the stroke ends.
    if (watched == canvasViewport_ &&
        (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseMove)) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        const QPoint at = mouse->position().toPoint();
        if (mouse->buttons() != Qt::NoButton) {
            // Half the stroke on each side of the pointer's path, rounded up, and 2 pixels to
            // spare: a width of 5 gives 3 + 2 = 5.
            const int reach = qCeil(canvas_->freeStyleStrokeWidth() / 2) + 2;
            // A press has no earlier point and covers only its own spot; a move is joined to the
            // last position so that fast strokes leave no gaps.
            const QPoint from = event->type() == QEvent::MouseMove ? lastPointer_ : at;
            // normalized() handles strokes going left or up. From 10, 10 to 30, 20 with a reach of
            // 5, the area runs from 5, 5 to 35, 25.
            drawings_.addLive(
                QRect(from, at).normalized().adjusted(-reach, -reach, reach, reach));
            scheduleShape();
        }
        lastPointer_ = at;
    }
    // The event is only observed here and goes on to the canvas, which does the drawing.
    return QWidget::eventFilter(watched, event);
}

// --- window shape ------------------------------------------------------------------------------

void OnRecordingView::scheduleShape() {
    // A running timer is left alone. Starting it again on each move would put the update off until
    // the pointer rests.
    if (!shapeTimer_->isActive()) {
        shapeTimer_->start();
    }
}

void OnRecordingView::applyShape() {
    WindowManager& window = WindowManager::instance();
    // The state is checked when the timer fires, not when the update was asked for, since
    // recording may have ended in between.
    if (recorder_->isRecording() && window.wantsVisibleRegion()) {
        // Shifted by this view's offset within its top-level window, because the region is handed
        // over for the window as a whole.
        window.setVisibleRegion(visibleRegion().translated(mapTo(this->window(), QPoint())));
    }
}

QRegion OnRecordingView::visibleRegion() {
    // The countdown fills the view, so all of it counts as visible.
    if (!recorder_->isRecording()) {
        return QRegion(rect());
    }
    QRegion region;
    for (const QWidget* part : {static_cast<const QWidget*>(titleStrip_),
                                static_cast<const QWidget*>(actionStrip_),
                                static_cast<const QWidget*>(panel_)}) {
        if (part->isVisibleTo(this)) {
            region += part->geometry();
        }
    }
    // The ink is recorded in viewport coordinates. With the viewport 60 below the top, ink at a
    // height of 10 ends up at 70.
    return region + drawings_.region().translated(canvasView_->viewport()->mapTo(this, QPoint()));
}

}  // namespace tandrel
