/*
 * Shows three check boxes that start from the stored settings and write all three choices back on
 * each toggle. redraw() derives from them whether typing can be chosen and whether its warning
 * shows. Once setUnavailable() has run, available_ blocks saving, so the boxes can be cleared
 * without touching what is stored.
 */
#include "app/modules/main/widget/record_input_options.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "app/data/local/recording_input_settings.h"

namespace tandrel {

namespace {

// One text for both the tooltip and the visible label, so the two cannot differ.
const QString kTypingWarning =
    QStringLiteral("Everything typed is shown, passwords too (except in this program's own "
                   "password fields).");

QCheckBox* makeBox(const QString& text, const QString& description, QWidget* parent) {
    auto* box = new QCheckBox(text, parent);
    box->setAccessibleName(text);
    box->setAccessibleDescription(description);
    box->setToolTip(description);
    return box;
}

}  // namespace

RecordInputOptions::RecordInputOptions(StorageBox& box, QWidget* parent)
    : QWidget(parent), box_(box) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    auto* row = new QHBoxLayout();
    row->setContentsMargins(0, 0, 0, 0);
    clicks_ = makeBox(QStringLiteral("Show clicks"),
                      QStringLiteral("Each mouse click is drawn into the recording as a ring."),
                      this);
    keys_ = makeBox(QStringLiteral("Show keys"),
                    QStringLiteral("Shortcuts and special keys are shown as a caption near the "
                                   "bottom of the recording."),
                    this);
    typing_ = makeBox(QStringLiteral("Show typing"), kTypingWarning, this);
    row->addWidget(clicks_);
    row->addWidget(keys_);
    row->addWidget(typing_);
    row->addStretch();
    column->addLayout(row);
    warning_ = new QLabel(kTypingWarning, this);
    warning_->setWordWrap(true);
    warning_->setStyleSheet(QStringLiteral("color: #8A5A00;"));
    column->addWidget(warning_);

    // The boxes are filled before toggled is connected, so loading does not write the settings
    // back. That is also why redraw() is called by hand here.
    const RecordingInputSettings settings(box_);
    clicks_->setChecked(settings.clicks());
    keys_->setChecked(settings.keys());
    typing_->setChecked(settings.typing());
    redraw();
    for (QCheckBox* choice : {clicks_, keys_, typing_}) {
        connect(choice, &QCheckBox::toggled, this, [this] {
            save();
            redraw();
        });
    }
}

void RecordInputOptions::save() {
    if (available_) {
        RecordingInputSettings(box_).save(clicks_->isChecked(), keys_->isChecked(),
                                          typing_->isChecked());
    }
}

void RecordInputOptions::redraw() {
    // Turning keys off disables typing but leaves its check mark, which is saved as it stands and
    // counts again when keys come back.
    typing_->setEnabled(available_ && keys_->isChecked());
    warning_->setVisible(available_ && keys_->isChecked() && typing_->isChecked());
}

void RecordInputOptions::setUnavailable(const QString& reason) {
    // The kept choices stay for a session where they can be used.
    available_ = false;
    for (QCheckBox* choice : {clicks_, keys_, typing_}) {
        // With signals blocked the toggled handler does not run for each box; the single redraw()
        // below brings the rest up to date.
        const QSignalBlocker quiet(choice);
        choice->setChecked(false);
        choice->setEnabled(false);
        choice->setToolTip(reason);
        choice->setAccessibleDescription(reason);
    }
    redraw();
}

}  // namespace tandrel
