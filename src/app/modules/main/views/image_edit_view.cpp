/*
 * An image editor: a bar of tools above a body where a picture lies on a drawing canvas, with a
 * settings panel over its lower edge. Tool presses change the canvas, and its changed signal runs
 * refresh, which sets the controls from the canvas state. The picture is read on a worker thread
 * and later rendered at its own size to be saved, copied or saved as. While a save runs, busy_
 * holds back Back, Copy, Save as and a second save. The coroutines check after a wait that the
 * view still exists before they touch it. A save ends in finished with the new path, Back in
 * finished with an empty one.
 */
#include "app/modules/main/views/image_edit_view.h"

#include <QCoro/QCoroFuture>
#include <QDateTime>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QPointer>
#include <QSaveFile>
#include <QShortcut>
#include <QTimer>
#include <QVBoxLayout>
#include <QtConcurrent>
#include <iterator>
#include <tuple>

#include "app/core/helper/copy_handover.h"
#include "app/core/helper/picture_save_as.h"
#include "app/core/widget/checked_action.h"
#include "app/modules/main/widget/image_edit/busy_indicator.h"
#include "app/modules/main/widget/image_edit/edit_tool_button.h"
#include "app/modules/main/widget/image_edit/hue_slider.h"
#include "app/modules/main/widget/image_edit/sensitive_text_tool.h"
#include "app/modules/main/widget/image_edit/shape_menu_button.h"
#include "platform/canvas/canvas_view.h"
#include "platform/canvas/drawing_canvas.h"
#include "platform/notices.h"

namespace tandrel {

namespace {

constexpr int kTopBarHeight = 60;
constexpr int kToolRowWidth = 300;
// Room for each mark tool beside the drawing tools.
constexpr int kMarkToolWidth = 44;
constexpr int kPanelGap = 10;
const QColor kBodyBackground = QColor::fromRgba(0xFF17181B);

// Runs on a worker thread, so it uses nothing but its argument. The auto transform applies the
// orientation stored in the file, so the size used later for fitting and rendering is that of the
// upright picture. A failed read gives a null image.
QImage readBackground(const QString& path) {
    QImageReader reader(path);
    reader.setAutoTransform(true);
    return reader.read();
}

// Encodes and writes the PNG; answers the failure, or nothing. The file appears whole or not at
// all.
QString encodeAndWrite(const QImage& image, const QString& target) {
    const QByteArray png = DrawingCanvas::encodePng(image);
    if (png.isEmpty()) {
        return QStringLiteral("the picture could not be encoded");
    }
    const QString folder = QFileInfo(target).absolutePath();
    if (!QDir().mkpath(folder)) {
        return QStringLiteral("the folder %1 could not be created").arg(folder);
    }
    // QSaveFile writes to a temporary file that takes the target's name at commit, so an early
    // return leaves nothing under that name.
    QSaveFile file(target);
    if (!file.open(QIODevice::WriteOnly)) {
        return file.errorString();
    }
    // A short write counts as a failure too. The error text is read before cancelWriting, which
    // sets an error of its own.
    if (file.write(png) != png.size()) {
        const QString error = file.errorString();
        file.cancelWriting();
        return error;
    }
    // The last data can fail to reach the disk, or the rename can fail, as late as here, so
    // success is known just after commit.
    if (!file.commit()) {
        return file.errorString();
    }
    return {};
}

}  // namespace

// The mark tools' rows read the same shape paint, so a width of 5 stands for a pixelate block of
// 10 in markRows.
const ShapePaint ImageEditView::kDefaultShapePaint{QColor::fromRgba(0xFFF44336), 5.0, false,
                                                   Qt::RoundCap};

CanvasSettings ImageEditView::canvasSettings() {
    CanvasSettings settings;
    settings.text.style = {QColor::fromRgba(0xFFFF0000), 18.0, 700};
    settings.freeStyle = {FreeStyleMode::None, QColor::fromRgba(0xFFFF0000), 5.0};
    settings.shapes.shape = ShapeType::None;
    settings.shapes.drawOnce = true;
    settings.shapes.paint = kDefaultShapePaint;
    // The object, layout-assist and zoom defaults of the canvas are the editor's: movable,
    // scalable and rotatable objects, centre snap 1.0 / release 10.0, rotation snap to π/4
    // steps within π/80 / release beyond π/16, zoom 1 to 5.
    settings.objects = CanvasSettings::Objects{};
    settings.zoom = CanvasSettings::Zoom{};
    return settings;
}

ImageEditView::ImageEditView(QString imagePath, QWidget* parent)
    : QWidget(parent),
      imagePath_(std::move(imagePath)),
      canvas_(new DrawingCanvas(canvasSettings(), this)),
      tools_(canvas_) {
    build();
    // From the event loop, so that whoever made the editor hears how loading went.
    QTimer::singleShot(0, this, [this] { initBackground(); });
}

// An editor without a picture: nothing is loaded and backgroundImage_ stays null. layer_ has to be
// set before build runs, because the tool row's width and refresh depend on it.
ImageEditView::ImageEditView(QString path, TransparentLayer, QWidget* parent)
    : QWidget(parent),
      imagePath_(std::move(path)),
      canvas_(new DrawingCanvas(canvasSettings(), this)),
      tools_(canvas_),
      layer_(true) {
    build();
    canvas_->setBackgroundColor(Qt::transparent);
}

void ImageEditView::build() {
    setAutoFillBackground(true);
    QPalette shade = palette();
    shade.setColor(QPalette::Window, kBodyBackground);
    setPalette(shade);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(buildTopBar());
    // The body has no layout. Its children are placed by layoutBody, which the event filter calls
    // when the body changes size.
    body_ = new QWidget;
    body_->installEventFilter(this);
    layout->addWidget(body_, 1);

    canvasView_ = new CanvasView(canvas_, body_);
    canvasView_->hide();
    unreadable_ = new QLabel(QStringLiteral("This picture could not be opened."), body_);
    unreadable_->setStyleSheet(QStringLiteral("color: #9ca3af; font-size: 15px;"));
    unreadable_->hide();
    panel_ = new EditSettingsPanel(body_);
    busyIndicator_ = new BusyIndicator(this);

    connect(canvas_, &DrawingCanvas::changed, this, &ImageEditView::refresh);
    connect(canvas_, &DrawingCanvas::textFocusChanged, this, &ImageEditView::onFocus);
    // Comes last because refresh touches the bar's buttons, the canvas view, the panel and the
    // busy indicator, which must all exist by then.
    refresh();
}

// Cutting the connections first keeps a signal sent during the deletes from reaching refresh,
// which uses both the canvas and its view.
ImageEditView::~ImageEditView() {
    // The canvas outlives nothing that listens to it; the view showing its scene goes first.
    canvas_->disconnect(this);
    delete canvasView_;
    delete canvas_;
}

QWidget* ImageEditView::buildTopBar() {
    auto* bar = new QWidget;
    bar->setObjectName(QStringLiteral("imageEditTopBar"));
    bar->setFixedHeight(kTopBarHeight);
    bar->setAttribute(Qt::WA_StyledBackground);
    bar->setStyleSheet(
        QStringLiteral("#imageEditTopBar { background: black; }"
                       "QToolButton { border: none; border-radius: 8px; background: transparent; }"
                       "QToolButton:hover { background: rgba(255, 255, 255, 30); }"
                       "QToolButton:checked { background: #2D72CB; }"
                       "QToolButton:disabled { background: transparent; }"
                       "QToolButton::menu-indicator { image: none; width: 0; }"));

    back_ = new EditToolButton(QStringLiteral("back"), QStringLiteral("Back"));
    eraser_ = new EditToolButton(QStringLiteral("eraser"), QStringLiteral("Eraser"));
    freeHand_ = new EditToolButton(QStringLiteral("brush"), QStringLiteral("Draw"));
    text_ = new EditToolButton(QStringLiteral("text"), QStringLiteral("Text"));
    shape_ = new ShapeMenuButton;
    delete_ = new EditToolButton(QStringLiteral("delete"), QStringLiteral("Delete"));
    flip_ = new EditToolButton(QStringLiteral("flip"), QStringLiteral("Flip"));
    redo_ = new EditToolButton(QStringLiteral("redo"), QStringLiteral("Redo"));
    undo_ = new EditToolButton(QStringLiteral("undo"), QStringLiteral("Undo"));
    check_ = new EditToolButton(QStringLiteral("check"), QStringLiteral("Save"));
    const std::pair<EditToolButton*, const char*> names[] = {
        {back_, "backControl"}, {eraser_, "eraserTool"}, {freeHand_, "freeHandTool"},
        {text_, "textTool"},    {shape_, "shapeTool"},   {delete_, "deleteAction"},
        {flip_, "flipAction"},  {redo_, "redoAction"},   {undo_, "undoAction"},
        {check_, "checkAction"}};
    for (const auto& [button, name] : names) {
        button->setObjectName(QString::fromLatin1(name));
    }
    for (EditToolButton* tool : {eraser_, freeHand_, text_}) {
        tool->setCheckable(true);
    }
    copy_ = new EditToolButton(QStringLiteral("copy"), QStringLiteral("Copy"));
    copy_->setObjectName(QStringLiteral("copyAction"));
    saveAs_ = new EditToolButton(QStringLiteral("save_as"), QStringLiteral("Save as"));
    saveAs_->setObjectName(QStringLiteral("saveAsAction"));

    toolRow_ = new QWidget;
    auto* tools = new QHBoxLayout(toolRow_);
    tools->setContentsMargins(0, 0, 0, 0);
    for (QWidget* tool : {static_cast<QWidget*>(eraser_), static_cast<QWidget*>(freeHand_),
                          static_cast<QWidget*>(text_), static_cast<QWidget*>(shape_)}) {
        tools->addStretch();
        tools->addWidget(tool);
    }
    // The order here is the order on the bar, and the number of entries also sets the width of the
    // tool row below.
    const std::tuple<MarkTool, const char*, const char*, const char*> marks[] = {
        {MarkTool::Highlight, "highlighter", "Highlighter", "highlightTool"},
        {MarkTool::RedactBox, "redact_box", "Redact with a box", "redactBoxTool"},
        {MarkTool::Pixelate, "pixelate", "Pixelate", "pixelateTool"},
        {MarkTool::Step, "step", "Numbered step", "stepTool"}};
    for (const auto& [tool, icon, name, objectName] : marks) {
        EditToolButton* button =
            addMarkTool(tool, QString::fromLatin1(icon), QString::fromLatin1(name));
        button->setObjectName(QString::fromLatin1(objectName));
        tools->addStretch();
        tools->addWidget(button);
    }
    tools->addStretch();
    // Four marks give 300 + 4 * 44 = 476. A layer keeps 300, since refresh hides its mark buttons.
    toolRow_->setFixedWidth(layer_ ? kToolRowWidth
                                   : kToolRowWidth + kMarkToolWidth * int(std::size(marks)));

    auto* actions = new QHBoxLayout;
    actions->setSpacing(6);
    // Made before the loop, which asks it for its button.
    sensitive_ = new SensitiveTextTool(*canvas_, *this);
    for (EditToolButton* action :
         {sensitive_->button(), copy_, saveAs_, delete_, flip_, redo_, undo_, check_}) {
        actions->addWidget(action);
    }

    // Three columns, the outer two equally wide, so the tool row sits in the very middle.
    auto* grid = new QGridLayout(bar);
    grid->setContentsMargins(12, 0, 16, 0);
    grid->addWidget(back_, 0, 0, Qt::AlignLeft | Qt::AlignVCenter);
    grid->addWidget(toolRow_, 0, 1, Qt::AlignCenter);
    grid->addLayout(actions, 0, 2, Qt::AlignRight | Qt::AlignVCenter);
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(2, 1);

    // An empty path tells the listener that no new file was made.
    connect(back_, &QToolButton::clicked, this, [this] { emit finished(QString()); });
    CheckedAction::bind(
        eraser_, [this] { return canvas_->freeStyleMode() == FreeStyleMode::Erase; },
        [this] { toggleFreeStyleErase(); });
    CheckedAction::bind(
        freeHand_, [this] { return canvas_->freeStyleMode() == FreeStyleMode::Draw; },
        [this] { toggleFreeStyleDraw(); });
    // Either way the text tool starts a new text, as its press always did.
    CheckedAction::bind(text_, [this] { return canvas_->hasTextFocus(); }, [this] { addText(); });
    connect(shape_, &ShapeMenuButton::shapeChosen, this, &ImageEditView::selectShape);
    connect(delete_, &QToolButton::clicked, this, &ImageEditView::removeSelectedDrawable);
    connect(redo_, &QToolButton::clicked, this, &ImageEditView::redo);
    connect(undo_, &QToolButton::clicked, this, &ImageEditView::undo);
    connect(check_, &QToolButton::clicked, this, &ImageEditView::onCheck);
    connect(copy_, &QToolButton::clicked, this, [this] { copyPicture(); });
    connect(saveAs_, &QToolButton::clicked, this, &ImageEditView::saveAs);
    // A text being edited copies its own selection: its editor claims the key first.
    auto* copyKey =
        new QShortcut(QKeySequence::Copy, this, nullptr, nullptr, Qt::WidgetWithChildrenShortcut);
    // The shortcut is not switched off along with the Copy button, so it relies on copyPicture to
    // turn the key away when no picture is loaded or a save is running.
    connect(copyKey, &QShortcut::activated, this, [this] { copyPicture(); });
    return bar;
}

EditToolButton* ImageEditView::addMarkTool(MarkTool tool, const QString& icon,
                                           const QString& name) {
    auto* button = new EditToolButton(icon, name);
    button->setCheckable(true);
    // Acts on the state, so the keyboard and assistive tools work it like a click.
    connect(button, &QToolButton::toggled, this, [this, tool](bool on) {
        // Tells a press from an update made by refresh. With Highlight active, a press on Pixelate
        // arrives as on while the canvas still has Highlight, so the tool is switched. When
        // refresh then unchecks Highlight, the canvas already agrees and nothing happens. Without
        // this test, refresh would switch tools by itself.
        if (on != (canvas_->markTool() == tool)) {
            toggleMarkTool(tool);
        }
    });
    // Kept so that refresh can set the check mark and visibility of the mark buttons in a loop.
    markTools_.emplace_back(tool, button);
    return button;
}

// --- tools -----------------------------------------------------------------------------------

void ImageEditView::selectShape(ShapeType shape) {
    canvas_->setShapeType(shape);
}

// Choosing the active tool again turns it off; choosing another replaces it, as the canvas holds
// one mark tool at a time.
void ImageEditView::toggleMarkTool(MarkTool tool) {
    canvas_->setMarkTool(canvas_->markTool() == tool ? MarkTool::None : tool);
}

void ImageEditView::setShapeFactoryPaint(const ShapePaint& paint) {
    canvas_->setShapePaint(paint);
}

void ImageEditView::removeSelectedDrawable() {
    tools_.removeSelectedDrawable();
}

void ImageEditView::setTextColor(const QColor& color) {
    tools_.setTextColor(color);
}

void ImageEditView::setTextFontSize(double size) {
    tools_.setTextFontSize(size);
}

void ImageEditView::setFreeStyleColor(const QColor& color) {
    tools_.setFreeStyleColor(color);
}

void ImageEditView::setFreeStyleStrokeWidth(double width) {
    tools_.setFreeStyleStrokeWidth(width);
}

void ImageEditView::addText() {
    tools_.addText();
}

void ImageEditView::toggleFreeStyleErase() {
    tools_.toggleFreeStyleErase();
}

void ImageEditView::toggleFreeStyleDraw() {
    tools_.toggleFreeStyleDraw();
}

void ImageEditView::undo() {
    tools_.undo();
}

void ImageEditView::redo() {
    tools_.redo();
}

// The returned task is dropped: a QCoro task starts at once and carries on without its handle. The
// outcome arrives through finished or an error notice.
void ImageEditView::onCheck() {
    renderAndDisplayImage();
}

void ImageEditView::onFocus() {
    refresh();
}

// --- screen ----------------------------------------------------------------------------------

std::vector<EditSettingsPanel::Row> ImageEditView::panelRows() {
    using Row = EditSettingsPanel::Row;
    const QString width = QStringLiteral("Stroke Width");
    const QString color = QStringLiteral("Color");
    // The groups below are tested one by one, not as alternatives, so the panel shows the rows of
    // whatever is active on the canvas.
    std::vector<Row> rows = tools_.freeStyleRows();
    if (canvas_->hasTextFocus()) {
        // A font size of zero or less counts as unset, and the slider then starts at 14.
        const double size = canvas_->textStyle().fontSize > 0 ? canvas_->textStyle().fontSize : 14.0;
        rows.push_back(Row::slider("fontSize", QStringLiteral("Font Size"), 8, 96, size,
                                   [this](double value) { setTextFontSize(value); }));
        rows.push_back(tools_.textColorRow());
    }
    if (canvas_->markTool() != MarkTool::None) {
        std::vector<Row> marks = markRows();
        rows.insert(rows.end(), marks.begin(), marks.end());
    }
    if (canvas_->shapeType() != ShapeType::None) {
        const ShapePaint paint = canvas_->shapePaint();
        // A new paint is the current one with just the changed property replaced.
        auto repaint = [this](auto change) {
            // Reads the paint again when the change comes, not the copy taken when the row was
            // built. If the width went from 5 to 8 and the colour changes next, the width stays 8.
            ShapePaint next = canvas_->shapePaint();
            change(next);
            setShapeFactoryPaint(next);
        };
        rows.push_back(
            Row::slider("shapeWidth", width, 2, 25, paint.strokeWidth, [repaint](double value) {
                repaint([value](ShapePaint& p) { p.strokeWidth = value; });
            }));
        rows.push_back(Row::hue("shapeColor", color, paint.color, [repaint](double hue) {
            repaint([hue](ShapePaint& p) { p.color = HueSlider::colorAt(hue); });
        }));
        rows.push_back(
            Row::toggle("shapeFill", QStringLiteral("Fill shape"), paint.filled,
                        [repaint](bool on) { repaint([on](ShapePaint& p) { p.filled = on; }); }));
    }
    return rows;
}

// Marks share the shape paint, so a change made here also changes what the shape rows show.
// Pixelate gets a block size and no colour, Step gets size and colour, and the other tools get
// colour alone.
std::vector<EditSettingsPanel::Row> ImageEditView::markRows() {
    using Row = EditSettingsPanel::Row;
    std::vector<Row> rows;
    const MarkTool tool = canvas_->markTool();
    const ShapePaint paint = canvas_->shapePaint();
    auto repaint = [this](auto change) {
        ShapePaint next = canvas_->shapePaint();
        change(next);
        setShapeFactoryPaint(next);
    };
    if (tool == MarkTool::Pixelate) {
        // The block is twice the stroke width, so the row shows and sets that.
        rows.push_back(Row::slider("blockSize", QStringLiteral("Block Size"), 4, 50,
                                   paint.strokeWidth * 2, [repaint](double value) {
                                       // The inverse of the doubling above: a block of 10 is
                                       // stored as a width of 5. The slider's 4 to 50 thus gives
                                       // widths from 2 to 25, the same range as the shape width.
                                       repaint([value](ShapePaint& p) { p.strokeWidth = value / 2; });
                                   }));
        return rows;
    }
    if (tool == MarkTool::Step) {
        rows.push_back(Row::slider("markSize", QStringLiteral("Size"), 2, 25, paint.strokeWidth,
                                   [repaint](double value) {
                                       repaint([value](ShapePaint& p) { p.strokeWidth = value; });
                                   }));
    }
    rows.push_back(Row::hue("markColor", QStringLiteral("Color"), paint.color, [repaint](double hue) {
        repaint([hue](ShapePaint& p) { p.color = HueSlider::colorAt(hue); });
    }));
    return rows;
}

// The one place where the controls take their state, called when the canvas changes, a load ends
// or busy_ flips. Setting a check mark here can fire toggled, so a handler on that signal must
// compare with the canvas before it acts.
void ImageEditView::refresh() {
    // A layer is ready without a picture; otherwise the canvas and the tools wait for one.
    const bool loaded = layer_ || !backgroundImage_.isNull();
    canvasView_->setVisible(loaded);
    toolRow_->setEnabled(loaded);

    const FreeStyleMode mode = canvas_->freeStyleMode();
    eraser_->setChecked(mode == FreeStyleMode::Erase);
    freeHand_->setChecked(mode == FreeStyleMode::Draw);
    text_->setChecked(canvas_->hasTextFocus());
    shape_->setSelectedShape(canvas_->shapeType());
    for (const auto& [tool, button] : markTools_) {
        button->setChecked(canvas_->markTool() == tool);
    }

    delete_->setEnabled(canvas_->selectedDrawable() != nullptr);
    flip_->setEnabled(false);
    redo_->setEnabled(canvas_->canRedo());
    undo_->setEnabled(canvas_->canUndo());
    check_->setEnabled(true);
    // A drawing layer has no picture of its own to copy, save or redact.
    copy_->setVisible(!layer_);
    saveAs_->setVisible(!layer_);
    sensitive_->button()->setVisible(!layer_);
    sensitive_->button()->setEnabled(loaded && !busy_ && !sensitive_->isReading());
    copy_->setEnabled(loaded && !busy_);
    saveAs_->setEnabled(loaded && !busy_);
    for (const auto& [tool, button] : markTools_) {
        button->setVisible(!layer_);
    }
    // Off during a save, so that finished cannot go out with an empty path while the new file is
    // being written.
    back_->setEnabled(!busy_);

    // Comes before layoutBody, which needs the panel's visibility and height for the new rows.
    panel_->setRows(panelRows());
    busyIndicator_->setVisible(busy_);
    busyIndicator_->raise();
    layoutBody();
}

void ImageEditView::layoutBody() {
    const QRect area = body_->rect();
    if (layer_) {
        canvasView_->setGeometry(area);
    } else if (!backgroundImage_.isNull()) {
        // Keeps the proportions and centres the result: a 2000x1000 picture in a 1000x800 body
        // becomes 1000x500 with its top at 150. A picture smaller than the body is enlarged.
        const QSize fitted = backgroundImage_.size().scaled(area.size(), Qt::KeepAspectRatio);
        canvasView_->setGeometry(QRect(QPoint(area.left() + (area.width() - fitted.width()) / 2,
                                              area.top() + (area.height() - fitted.height()) / 2),
                                       fitted));
    }
    const QSize hint = unreadable_->sizeHint();
    unreadable_->setGeometry(
        QRect(area.center() - QPoint(hint.width() / 2, hint.height() / 2), hint));
    // Asks whether the panel would show within the body, so that it is also placed before the
    // window itself is on screen.
    if (panel_->isVisibleTo(body_)) {
        // The panel shrinks with a narrow body to keep a gap of 10 on both sides: a width of 300
        // leaves at most 280.
        const int width = std::min(EditSettingsPanel::kMaxWidth, area.width() - 2 * kPanelGap);
        const int height = panel_->sizeHint().height();
        panel_->setGeometry((area.width() - width) / 2, area.height() - kPanelGap - height, width,
                            height);
        panel_->raise();
    }
    busyIndicator_->move(0, 0);
}

bool ImageEditView::eventFilter(QObject* watched, QEvent* event) {
    if (watched == body_ && event->type() == QEvent::Resize) {
        layoutBody();
    }
    // The event is passed on after the layout, so the body still handles its own resize.
    return QWidget::eventFilter(watched, event);
}

// --- loading and saving ----------------------------------------------------------------------

QCoro::Task<> ImageEditView::initBackground() {
    // No path means nothing to read, so the failure is reported without the "could not be opened"
    // text.
    if (imagePath_.isEmpty()) {
        emit backgroundLoaded(false);
        co_return;
    }
    // Turns null if the view is deleted during the wait. After that no member may be used, hence
    // the test right after the await.
    QPointer<ImageEditView> self(this);
    // Futures and tasks are named before they are awaited: GCC 12 can destroy temporaries of a
    // co_await expression twice.
    QFuture<QImage> reading = QtConcurrent::run(readBackground, imagePath_);
    const QImage image = co_await reading;
    if (!self) {
        co_return;
    }
    if (image.isNull()) {
        unreadable_->show();
        refresh();
        emit backgroundLoaded(false);
        co_return;
    }
    // Stored before the canvas gets it, because a changed signal from the canvas runs refresh,
    // which reads this field.
    backgroundImage_ = image;
    canvas_->setBackgroundImage(image);
    refresh();
    // Follows refresh, which makes the canvas view visible; a hidden widget cannot take the focus.
    canvasView_->setFocus(Qt::OtherFocusReason);
    emit backgroundLoaded(true);
}

// The name depends on the current time, so a second call can give another path. A save therefore
// asks once and keeps the answer.
QString ImageEditView::targetPath() const {
    // Beside the screenshot. The folder is taken whole, so a relative path stays in its folder.
    return QFileInfo(imagePath_).absolutePath() + QStringLiteral("/Screenshot-") +
           QString::number(QDateTime::currentMSecsSinceEpoch()) + QStringLiteral(".png");
}

// Goes through refresh, so the buttons and the indicator follow the flag at once.
void ImageEditView::setBusy(bool busy) {
    busy_ = busy;
    refresh();
}

// Ends the busy state first, so the buttons work again and the save can be repeated; the drawing
// stays on the canvas.
void ImageEditView::failSave(const QString& reason) {
    setBusy(false);
    Notices::instance().show(
        QStringLiteral("Error"),
        QStringLiteral("The edited screenshot could not be saved: %1.").arg(reason), Notices::kRed);
}

QCoro::Task<> ImageEditView::renderAndDisplayImage() {
    // The Save button stays enabled in refresh, so this test is what stops a press with no picture
    // loaded, or a second one during a save.
    if (backgroundImage_.isNull() || busy_) {
        co_return;
    }
    QPointer<ImageEditView> self(this);
    setBusy(true);
    // The picture's own size in pixels, not the fitted size on screen, so that the saved file
    // keeps the full resolution.
    const QSize size = backgroundImage_.size();
    const QString target = targetPath();
    // Rendering takes a moment on this thread; the indicator shows once the loop turns, while
    // the PNG is encoded and written on a worker thread.
    const QImage image = canvas_->render(size);
    if (image.isNull()) {
        failSave(QStringLiteral("the drawing could not be rendered"));
        co_return;
    }
    // The worker gets copies of the image and the path and never touches the view, which may be
    // gone before the writing ends.
    QFuture<QString> writing = QtConcurrent::run(encodeAndWrite, image, target);
    const QString error = co_await writing;
    if (!self) {
        // Nobody is left to take the new file: leave the screenshot as the only copy.
        if (error.isEmpty()) {
            QFile::remove(target);
        }
        co_return;
    }
    // On failure the old screenshot is still in place, as it is removed further down, after a
    // successful write.
    if (!error.isEmpty()) {
        failSave(error);
        co_return;
    }
    const QFileInfo old(imagePath_);
    // Absolute paths are compared so that a relative imagePath_ naming the same file as the target
    // is recognised; removing it would delete the picture just written.
    if (old.exists() && old.absoluteFilePath() != QFileInfo(target).absoluteFilePath()) {
        QFile::remove(imagePath_);
    }
    setBusy(false);
    // Sent last, with the busy state already cleared, because a listener may close the editor in
    // response.
    emit finished(target);
}

}  // namespace tandrel

namespace tandrel {

// Picture and drawing together at full size, as a save would write them, or a null image when no
// picture is loaded.
QImage ImageEditView::renderPicture() {
    if (backgroundImage_.isNull()) {
        return {};
    }
    return canvas_->render(backgroundImage_.size());
}

QCoro::Task<bool> ImageEditView::copyPicture() {
    // A request refused here answers false without a notice or a copied signal; those are for
    // copies that were really tried.
    if (backgroundImage_.isNull() || busy_ || copying_) {
        co_return false;
    }
    QPointer<ImageEditView> self(this);
    // Rendered and encoded before the wait, so edits made while the copy is under way do not
    // change it.
    QByteArray png = DrawingCanvas::encodePng(renderPicture());
    if (png.isEmpty()) {
        Notices::instance().show(QStringLiteral("Cannot copy"),
                                 QStringLiteral("The picture could not be rendered."), Notices::kRed);
        emit copied(false);
        co_return false;
    }
    // Set for the length of the handover, so pressing the key or the button again does not start a
    // second copy.
    copying_ = true;
    // No file link beside it: the file is the picture before the edits, redactions included.
    const bool done = co_await CopyHandover::copy(std::move(png), QString());
    // With the view gone the caller still gets the result, but there is no notice and no signal.
    if (!self) {
        co_return done;
    }
    // Cleared before copied goes out, so a listener can ask for another copy.
    copying_ = false;
    CopyHandover::announce(done, QStringLiteral("The picture"));
    emit copied(done);
    co_return done;
}

void ImageEditView::saveAs() {
    if (backgroundImage_.isNull() || busy_) {
        return;
    }
    // Passes on the edited picture, not the file on disk. completeBaseName drops just the last
    // suffix, so "a.b.png" gives "a.b".
    PictureSaveAs::run(this, renderPicture(), QFileInfo(imagePath_).completeBaseName());
}

}  // namespace tandrel
