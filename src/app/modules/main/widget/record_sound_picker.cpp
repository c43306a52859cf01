/*
 * Builds the sound and microphone choices with a level meter, shows the state it is handed and
 * reports what the member picks. State comes in through showSource(), showMicrophones() and
 * showLevel(); choices leave through sourceChosen() and microphoneChosen(). Each entry carries its
 * identifier as item data beside the visible text, and the signals send that identifier. The boxes
 * hold the only copy of the choice, and the caller decides when the microphone row shows.
 */
#include "app/modules/main/widget/record_sound_picker.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <algorithm>

#include "app/core/widget/level_meter.h"
#include "screenrecorder/recorder_messages.h"

namespace tandrel {

RecordSoundPicker::RecordSoundPicker(QWidget* parent) : QWidget(parent) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);

    source_ = new QComboBox(this);
    source_->setAccessibleName(QStringLiteral("Sound"));
    source_->setMinimumHeight(40);
    // The item data is the string that showSource() looks up and sourceChosen() sends, so the
    // visible text can change without touching either.
    source_->addItem(QStringLiteral("No sound"), QString::fromLatin1(recorder_sound::kNone));
    source_->addItem(QStringLiteral("Microphone"),
                     QString::fromLatin1(recorder_sound::kMicrophone));
    source_->addItem(QStringLiteral("Desktop sound"),
                     QString::fromLatin1(recorder_sound::kDesktop));
    source_->addItem(QStringLiteral("Microphone and desktop sound"),
                     QString::fromLatin1(recorder_sound::kBoth));
    column->addWidget(source_);

    // One parent for the list and the meter lets showSource() hide both with a single call.
    microphoneRow_ = new QWidget(this);
    auto* line = new QHBoxLayout(microphoneRow_);
    line->setContentsMargins(0, 0, 0, 0);
    microphone_ = new QComboBox(microphoneRow_);
    microphone_->setAccessibleName(QStringLiteral("Microphone"));
    // Shown while no entry is current, which is how showMicrophones() leaves the box for an empty
    // list.
    microphone_->setPlaceholderText(QStringLiteral("No microphone found"));
    microphone_->setMinimumWidth(220);
    meter_ = new LevelMeter(QStringLiteral("Microphone level"), microphoneRow_);
    line->addWidget(microphone_, 1);
    line->addWidget(meter_, 1);
    column->addWidget(microphoneRow_);

    // activated comes only from the member's own pick, not from setCurrentIndex(), so showing a
    // state is not sent back as a choice. It also comes when the current entry is picked again.
    connect(source_, &QComboBox::activated, this,
            [this](int index) { emit sourceChosen(source_->itemData(index).toString()); });
    connect(microphone_, &QComboBox::activated, this,
            [this](int index) { emit microphoneChosen(microphone_->itemData(index).toString()); });
}

void RecordSoundPicker::showSource(const QString& source, bool withMicrophone) {
    const QSignalBlocker quiet(source_);
    // An unknown source gives -1 from findData(), which is raised to 0, the "No sound" entry.
    source_->setCurrentIndex(std::max(0, source_->findData(source)));
    // Hidden, the row leaves the accessibility tree with its controls.
    microphoneRow_->setVisible(withMicrophone);
}

void RecordSoundPicker::showMicrophones(const QList<Microphone>& microphones,
                                        const QString& selected) {
    // Clearing and refilling moves the current index several times; the blocker keeps those steps
    // from anyone listening to the box.
    const QSignalBlocker quiet(microphone_);
    microphone_->clear();
    for (const Microphone& microphone : microphones) {
        microphone_->addItem(microphone.description, microphone.name);
    }
    microphone_->setCurrentIndex(microphones.isEmpty() ? -1
                                                       : std::max(0, microphone_->findData(selected)));
}

void RecordSoundPicker::showLevel(float level) {
    meter_->showLevel(level);
}

}  // namespace tandrel
