/*
 * Builds a cropping page from a dark bar of buttons above a canvas, and hands back its result by
 * signal. The ratio buttons and selectRatio() lead to the same place: the chosen ratio goes to the
 * canvas's frame, which holds the geometry. Confirming copies the pixels inside that frame, while
 * cancelling sends no image. Both share one flag, so a page gives at most one result in its life.
 */
#include "platform/cropper/image_cropper.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

#include "platform/cropper/crop_canvas.h"

namespace tandrel {

namespace {

QPushButton* barButton(const QString& text, QWidget* parent) {
    auto* button = new QPushButton(text, parent);
    button->setAccessibleName(text);
    button->setCursor(Qt::PointingHandCursor);
    button->setFocusPolicy(Qt::StrongFocus);
    return button;
}

}  // namespace

std::vector<ImageCropper::Ratio> ImageCropper::standardRatios() {
    return {{QStringLiteral("Free"), 0},      {QStringLiteral("Original"), -1},
            {QStringLiteral("Square"), 1},    {QStringLiteral("3:2"), 3.0 / 2},
            {QStringLiteral("4:3"), 4.0 / 3}, {QStringLiteral("16:9"), 16.0 / 9}};
}

ImageCropper::ImageCropper(QImage image, const std::vector<Ratio>& extraRatios, QWidget* parent)
    : QWidget(parent), ratios_(standardRatios()) {
    // A ratio's index here is also its button's id, so the order must not change once the buttons
    // exist. Extra ratios follow the six standard ones and start at index 6.
    ratios_.insert(ratios_.end(), extraRatios.begin(), extraRatios.end());
    setAccessibleName(QStringLiteral("Crop"));
    setAutoFillBackground(true);
    QPalette dark = palette();
    dark.setColor(QPalette::Window, QColor(0x1E, 0x1F, 0x22));
    setPalette(dark);
    setStyleSheet(QStringLiteral(
        "QPushButton { color: white; background: transparent; border: 1px solid #5A5D66;"
        " border-radius: 4px; padding: 5px 12px; }"
        "QPushButton:checked { background: #2D72CB; border-color: #2D72CB; }"
        "QPushButton:focus { border-color: white; }"
        "QPushButton#cropDone { background: #2D72CB; border-color: #2D72CB; }"));

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* bar = new QWidget(this);
    bar->setFixedHeight(60);
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(16, 0, 16, 0);
    row->setSpacing(8);
    auto* cancelButton = barButton(QStringLiteral("Cancel"), bar);
    row->addWidget(cancelButton);
    row->addStretch();
    ratioButtons_ = new QButtonGroup(this);
    ratioButtons_->setExclusive(true);
    for (int i = 0; i < int(ratios_.size()); ++i) {
        auto* button = barButton(ratios_[size_t(i)].label, bar);
        button->setCheckable(true);
        button->setAccessibleDescription(QStringLiteral("Aspect ratio"));
        ratioButtons_->addButton(button, i);
        row->addWidget(button);
    }
    row->addStretch();
    auto* doneButton = barButton(QStringLiteral("Done"), bar);
    doneButton->setObjectName(QStringLiteral("cropDone"));
    row->addWidget(doneButton);
    column->addWidget(bar);

    canvas_ = new CropCanvas(std::move(image), this);
    column->addWidget(canvas_, 1);

    connect(cancelButton, &QPushButton::clicked, this, &ImageCropper::cancel);
    connect(doneButton, &QPushButton::clicked, this, &ImageCropper::confirm);
    connect(ratioButtons_, &QButtonGroup::idToggled, this, [this](int index, bool checked) {
        if (checked) {
            selectRatio(index);
        }
    });
    for (const auto key : {Qt::Key_Return, Qt::Key_Enter}) {
        auto* shortcut = new QShortcut(QKeySequence(key), this);
        // Fires only while the keyboard focus is on this page or a child of it, so other parts of
        // the window keep their own Enter.
        shortcut->setContext(Qt::WidgetWithChildrenShortcut);
        connect(shortcut, &QShortcut::activated, this, &ImageCropper::confirm);
    }
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    escape->setContext(Qt::WidgetWithChildrenShortcut);
    connect(escape, &QShortcut::activated, this, &ImageCropper::cancel);

    // Must come after the canvas, the buttons and the connections: it checks the first button,
    // Free, and sets the frame through the canvas.
    selectRatio(0);
    setFocusProxy(canvas_);
}

void ImageCropper::selectRatio(int index) {
    if (index < 0 || index >= int(ratios_.size())) {
        return;
    }
    // Checking a button that wasn't checked fires idToggled, which calls this method again with
    // the same index. That inner call finds the button already checked, so it goes no deeper.
    if (auto* button = ratioButtons_->button(index)) {
        button->setChecked(true);
    }
    double value = ratios_[size_t(index)].value;
    const QSize size = canvas_->image().size();
    if (value < 0 && !size.isEmpty()) {
        // A 1920 x 1080 image gives about 1.78; without the cast, integer division would give 1.
        value = double(size.width()) / size.height();
    }
    canvas_->frame().setRatio(value);
    canvas_->update();
}

QImage ImageCropper::croppedImage() const {
    return canvas_->image().copy(canvas_->frame().pixelRect());
}

void ImageCropper::confirm() {
    if (finished_) {
        return;
    }
    // Set before the signal, so a receiver that calls confirm() or cancel() in turn causes no
    // second result.
    finished_ = true;
    emit cropped(croppedImage());
}

void ImageCropper::cancel() {
    if (finished_) {
        return;
    }
    finished_ = true;
    emit cancelled();
}

}  // namespace tandrel
