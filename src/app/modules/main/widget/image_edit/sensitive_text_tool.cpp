/*
 * Finds words worth hiding in the edited picture and covers the chosen ones with redactions. A
 * click or the shortcut starts findAndRedact, a coroutine that renders the canvas, waits for the
 * text reading and then opens a dialog with the findings. Accepting the dialog saves the style and
 * redacts the chosen areas on the canvas. The reading_ flag, switched through setReading, marks
 * the time between start and result.
 */
#include "app/modules/main/widget/image_edit/sensitive_text_tool.h"

#include <QShortcut>

#include "app/data/local/text_settings.h"
#include "app/modules/main/controllers/text_capture_controller.h"
#include "app/modules/main/widget/image_edit/edit_tool_button.h"
#include "app/modules/main/widget/image_edit/sensitive_text_dialog.h"
#include "platform/canvas/area_redaction.h"
#include "platform/canvas/drawing_canvas.h"
#include "platform/notices.h"
#include "platform/storage_box.h"

namespace tandrel {

SensitiveTextTool::SensitiveTextTool(DrawingCanvas& canvas, QWidget& editor)
    : QObject(&editor), canvas_(canvas), editor_(editor) {
    button_ = new EditToolButton(QStringLiteral("find_sensitive"),
                                 QStringLiteral("Find sensitive text (Ctrl+Shift+F)"));
    button_->setObjectName(QStringLiteral("findSensitiveAction"));
    button_->setAccessibleName(QStringLiteral("Find sensitive text"));
    auto* key = new QShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F), &editor, nullptr,
                              nullptr, Qt::WidgetWithChildrenShortcut);
    cancel_ = new QShortcut(QKeySequence(Qt::Key_Escape), &editor, nullptr, nullptr,
                            Qt::WidgetWithChildrenShortcut);
    // Esc is claimed just for the length of a reading; enabled all the time, it would compete with
    // other uses of the key in the editor.
    cancel_->setEnabled(false);
    connect(button_, &QToolButton::clicked, this, [this] { findAndRedact(); });
    connect(key, &QShortcut::activated, this, [this] { findAndRedact(); });
    connect(cancel_, &QShortcut::activated, this,
            [] { TextCaptureController::instance().cancel(); });
}

void SensitiveTextTool::setReading(bool reading) {
    reading_ = reading;
    cancel_->setEnabled(reading);
    button_->setEnabled(!reading);
}

QCoro::Task<> SensitiveTextTool::findAndRedact() {
    const QImage& background = canvas_.backgroundImage();
    // The button is disabled during a reading but the shortcut is not, so the flag has to stop a
    // second run here.
    if (reading_ || background.isNull()) {
        co_return;
    }
    // The tool is a child of the editor and can be destroyed during the wait. This guard is a
    // local of the coroutine, so it can be tested afterwards without touching a member.
    QPointer<SensitiveTextTool> self(this);
    // The picture as drawn: words already redacted are not listed again.
    QImage picture = canvas_.render(background.size());
    setReading(true);
    TextCaptureController& text = TextCaptureController::instance();
    QCoro::Task<TextReading> reading = text.read(std::move(picture));
    const TextReading result = co_await reading;
    if (!self) {
        co_return;
    }
    // Comes before the outcome is examined, so a cancelled or failed reading also gives the button
    // back and releases Esc.
    setReading(false);
    if (result.cancelled) {
        co_return;
    }
    if (!result.error.isEmpty()) {
        Notices::instance().show(QStringLiteral("Cannot read the picture"), result.error,
                                 Notices::kRed);
        co_return;
    }
    TextSettings settings(StorageBox::open());
    auto* dialog = new SensitiveTextDialog(text.findSensitive(result), settings.redactStyle(),
                                           &editor_);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // The style is stored on acceptance alone, so dismissing the list keeps the saved one. The
    // dialog can still be read here because delete-on-close leaves the deletion to the event loop.
    connect(dialog, &QDialog::accepted, this, [this, dialog] {
        TextSettings(StorageBox::open()).setRedactStyle(dialog->style());
        AreaRedaction::redact(canvas_, dialog->selectedAreas(), dialog->style());
    });
    dialog->open();
    emit dialogShown(dialog);
}

}  // namespace tandrel
