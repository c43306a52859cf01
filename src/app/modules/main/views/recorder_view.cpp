/*
 * Lets the user choose what to record and with which sound, start and stop the recording, and
 * watch its time. The widgets keep no recording state of their own: a choice goes to the
 * controller, the controller's change signals lead to redraw(), and redraw() sets the widgets
 * again from what the controller says. The microphone list takes a separate path, asked from the
 * recorder channel in a coroutine that may outlast the tab. A level meter runs beside this and has
 * to let go of the microphone before a recording takes it, so updateMeter() follows both the tab's
 * visibility and the controller's state.
 */
#include "app/modules/main/views/recorder_view.h"

#include <QHBoxLayout>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

#include "app/bindings/recorder_channel_binding.h"
#include "app/core/utils/app_images.h"
#include "app/core/widget/loading.h"
#include "app/data/data_layer.h"
#include "app/data/model/recorder.h"
#include "app/modules/main/controllers/recorder_controller.h"
#include "app/modules/main/controllers/recorder_failure.h"
#include "app/modules/main/views/interrupted_recording_offer.h"
#include "app/modules/main/widget/modal_record_type.h"
#include "app/modules/main/widget/modal_select_window.h"
#include "app/modules/main/widget/password_focus_watch.h"
#include "app/modules/main/widget/record_input_options.h"
#include "app/modules/main/widget/record_sound_picker.h"
#include "platform/notices.h"
#include "platform/storage_box.h"
#include "platform/window/window_manager.h"
#include "screenrecorder/portal_recorder_channel.h"
#include "screenrecorder/recorder_messages.h"
#include "screenrecorder/screen_recorder_channel.h"
#include "screenrecorder/sound_level_meter.h"

namespace tandrel {

// Builds the widgets first, then connects them, and draws last. The controller and the channel are
// held by shared pointers, so either may live on after the tab; connections whose context is this
// tab end with it.
RecorderView::RecorderView(QWidget* parent)
    : FileTabView(TABS::RECORD, QStringLiteral(":/images/ic_record.png"),
                  QStringLiteral("Record Videos"), parent),
      controller_(findController<RecorderController>()),
      channel_(RecorderChannelBinding::channel()) {
    auto* area = new QWidget(this);
    auto* column = new QVBoxLayout(area);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);

    typePicker_ = new ModalRecordType(area);
    column->addWidget(typePicker_);

    // The picker and its refresh button share one row widget, so redraw() can show or hide both
    // with a single call when the record type changes.
    windowRow_ = new QWidget(area);
    auto* windowLine = new QHBoxLayout(windowRow_);
    windowLine->setContentsMargins(0, 0, 0, 0);
    windowPicker_ = new ModalSelectWindow(windowRow_);
    refresh_ = new QToolButton(windowRow_);
    refresh_->setIcon(AppImages::icon(QStringLiteral(":/images/ic_refresh.png")));
    refresh_->setIconSize(QSize(22, 22));
    refresh_->setAutoRaise(true);
    refresh_->setToolTip(QStringLiteral("Refresh the window list"));
    refresh_->setAccessibleName(QStringLiteral("Refresh the window list"));
    windowLine->addWidget(windowPicker_);
    windowLine->addWidget(refresh_);
    windowLine->addStretch();
    column->addWidget(windowRow_);

    soundPicker_ = new RecordSoundPicker(area);
    column->addWidget(soundPicker_);
    meter_ = new SoundLevelMeter(this);
    inputOptions_ = new RecordInputOptions(StorageBox::open(), area);
    column->addWidget(inputOptions_);
    // Under the portal recorder the input options stay in the tab but are disabled with the
    // reason, so the user sees why they cannot be used.
    if (qobject_cast<PortalRecorderChannel*>(channel_.get())) {
        inputOptions_->setUnavailable(
            QStringLiteral("Not available on Wayland: the desktop does not let a program read "
                           "the clicks and keys meant for other programs."));
    }
    PasswordFocusWatch::install();

    overlayNotice_ = new QLabel(
        QStringLiteral("This desktop does not let a window stay above the others, so recordings "
                       "here run without the drawing tools. Stop a recording from this tab or "
                       "from the tray."),
        area);
    overlayNotice_->setWordWrap(true);
    overlayNotice_->setStyleSheet(QStringLiteral("color: #8A5A00;"));
    // Decided once, when the tab is built; redraw() does not touch this notice.
    overlayNotice_->setVisible(!WindowManager::canStayAboveOthers());
    column->addWidget(overlayNotice_);

    recordButton_ = new QPushButton(area);
    recordButton_->setMinimumHeight(44);
    recordButton_->setCursor(Qt::PointingHandCursor);
    recordButton_->setStyleSheet(QStringLiteral(
        "QPushButton { background: #2D72CB; color: white; border: none; border-radius: 6px;"
        " font-weight: 600; }"
        "QPushButton:focus { border: 2px solid #173F75; }"));
    column->addWidget(recordButton_);

    time_ = new QLabel(area);
    time_->setAlignment(Qt::AlignCenter);
    time_->setAccessibleName(QStringLiteral("Recorded time"));
    QFont large = time_->font();
    large.setPixelSize(32);
    large.setBold(true);
    time_->setFont(large);
    column->addWidget(time_);
    setActionArea(area);

    // While the finished file is looked for.
    busyBox_ = new QWidget(this);
    busyBox_->setObjectName(QStringLiteral("recorderBusy"));
    busyBox_->setAttribute(Qt::WA_StyledBackground);
    busyBox_->setStyleSheet(
        QStringLiteral("#recorderBusy { background: white; border-radius: 12px; }"));
    busyBox_->setAccessibleName(QStringLiteral("Looking for the recording"));
    auto* ringBox = new QVBoxLayout(busyBox_);
    ringBox->addWidget(new ProgressRing(busyBox_), 0, Qt::AlignCenter);
    busyBox_->setGeometry(0, 0, 72, 72);

    connect(typePicker_, &ModalRecordType::typeChosen, this, [this](const QString& text) {
        // The type has to be stored before the check below, because isWindowType() reads it back
        // from the controller and not from the picker.
        controller_->setRecorderType(text);
        if (isWindowType()) {
            getWindowList();
        }
    });
    connect(windowPicker_, &ModalSelectWindow::windowChosen, controller_.get(),
            &RecorderController::setWindowSelected);
    connect(refresh_, &QToolButton::clicked, this, [this] { getWindowList(); });
    connect(recordButton_, &QPushButton::clicked, this, &RecorderView::onRecordButton);
    connect(soundPicker_, &RecordSoundPicker::sourceChosen, this,
            &RecorderView::onSoundSourceChosen);
    connect(soundPicker_, &RecordSoundPicker::microphoneChosen, controller_.get(),
            &RecorderController::setSoundMicrophone);
    connect(controller_.get(), &RecorderController::soundChanged, this, &RecorderView::redraw);
    connect(meter_, &SoundLevelMeter::levelChanged, soundPicker_, &RecordSoundPicker::showLevel);
    connect(meter_, &SoundLevelMeter::unavailable, this, [this] {
        // clear() makes the name null, which marks the meter as not listening. The next
        // updateMeter() that wants the meter therefore tries to listen again, even to the same
        // microphone.
        meteredMicrophone_.clear();
        soundPicker_->showLevel(0);
    });
    auto* recorder = qobject_cast<ScreenRecorderChannel*>(channel_.get());
    // The portal channel wraps a screen recorder, and the signals connected below come from that
    // inner object. With a channel of neither type, recorder stays null and none of them are
    // connected.
    if (auto* portal = qobject_cast<PortalRecorderChannel*>(channel_.get())) {
        recorder = portal->recorder();
    }
    if (recorder) {
        // The controller may outlive this tab: one connection, whichever tab made it.
        connect(recorder, &ScreenRecorderChannel::recordingEnded, controller_.get(),
                &RecorderController::onRecordingEnded, Qt::UniqueConnection);
        connect(recorder, &ScreenRecorderChannel::soundLevelChanged, controller_.get(),
                &RecorderController::setSoundLevel);
        connect(recorder, &ScreenRecorderChannel::inputUnavailable, this,
                [](const QString& message) {
                    // The message is continued with a full stop and a second sentence, so it
                    // should arrive without one of its own: "No access" reads "No access. The
                    // recording goes on without them."
                    Notices::instance().show(
                        QStringLiteral("Clicks and keys not shown"),
                        message + QStringLiteral(". The recording goes on without them."),
                        Notices::kRed);
                });
        connect(recorder, &ScreenRecorderChannel::soundSourceLost, this, [] {
            Notices::instance().show(
                QStringLiteral("Sound source lost"),
                QStringLiteral("The microphone or the desktop's sound went away. The recording "
                               "goes on with silence in its place."),
                Notices::kRed);
        });
    }
    interruptedOffer_ = new InterruptedRecordingOffer(controller_, this);
    connect(controller_.get(), &RecorderController::recordingSettled, this,
            &RecorderView::recordingSettled);
    connect(controller_.get(), &RecorderController::previewOpened, this,
            &RecorderView::previewOpened);
    connect(controller_.get(), &RecorderController::selectionChanged, this, &RecorderView::redraw);
    connect(controller_.get(), &RecorderController::recordingChanged, this, &RecorderView::redraw);
    // Has to come after the widgets are made, since redraw() uses them without null checks. The
    // tab is not visible yet, so updateMeter() leaves the meter off until showEvent().
    redraw();
}

RecorderView::~RecorderView() = default;

bool RecorderView::isWindowType() const {
    return controller_->getRecordType() == RECORDER_EXTENSION(RECORDER::WINDOW);
}

// Sets the widgets from the controller's present state alone, so it can be called at any time and
// as often as needed. The meter comes last because the same changes, such as a recording starting,
// decide whether it may run.
void RecorderView::redraw() {
    typePicker_->showType(controller_->getRecordType());
    windowRow_->setVisible(isWindowType());
    windowPicker_->showWindows(controller_->windowList(), controller_->windowSelected());
    recordButton_->setText(controller_->isRecording() ? QStringLiteral("Stop Recording")
                                                      : QStringLiteral("Start Recording "));
    // The accessible name drops the trailing space that the start label carries.
    recordButton_->setAccessibleName(recordButton_->text().trimmed());
    // Without the overlay the countdown shows here.
    const bool countingDown = controller_->isUnderWay() && !controller_->recordsWithOverlay() &&
                              !controller_->isRecording() && controller_->countdown() > 0;
    // The label is hidden while there is nothing to count. With the overlay off and a countdown of
    // 3 it shows "3"; once recording, it stays hidden at 0 elapsed seconds and shows the formatted
    // time from 1 on. With the overlay on, the countdown never makes it visible.
    time_->setVisible(controller_->elapsedSeconds() != 0 || countingDown);
    time_->setText(countingDown ? QString::number(controller_->countdown())
                                : controller_->formatedTime());
    busyBox_->setVisible(controller_->getAnnonationProccess());
    busyBox_->raise();
    soundPicker_->showSource(controller_->soundSource(), controller_->recordsMicrophone());
    updateMeter();
}

// Asks for the microphones each time the tab is shown, so one plugged in while the tab was hidden
// can appear. The meter may start here, as the tab now counts as visible.
void RecorderView::showEvent(QShowEvent* event) {
    FileTabView::showEvent(event);
    if (controller_->recordsMicrophone()) {
        getMicrophoneList();
    }
    updateMeter();
}

// Visibility is part of the meter's condition, so it is checked again here; a tab no longer
// visible gives the microphone back.
void RecorderView::hideEvent(QHideEvent* event) {
    FileTabView::hideEvent(event);
    updateMeter();
}

// The source is stored first because recordsMicrophone() answers from it. The list is asked for
// only when the new source includes a microphone.
void RecorderView::onSoundSourceChosen(const QString& source) {
    controller_->setSoundSource(source);
    if (controller_->recordsMicrophone()) {
        getMicrophoneList();
    }
}

// Brings the meter in line with the current state and does nothing when it already is, which lets
// redraw() call it on every change. Going from microphone "a" to "b" calls listen("b"); a second
// call with "b" changes nothing.
void RecorderView::updateMeter() {
    // The recording takes the microphone itself; the meter must not hold it meanwhile.
    const bool wanted = isVisible() && controller_->recordsMicrophone() &&
                        !controller_->isUnderWay() && !controller_->isRecording();
    if (!wanted) {
        // Only a running meter is stopped, and the level is set to 0 so the picker does not keep
        // showing the last sound heard.
        if (!meteredMicrophone_.isNull()) {
            meter_->stop();
            meteredMicrophone_ = QString();
            soundPicker_->showLevel(0);
        }
        return;
    }
    const QString microphone = controller_->soundMicrophone();
    if (meteredMicrophone_.isNull() || meteredMicrophone_ != microphone) {
        // Null means not listening, so a controller without a chosen microphone is recorded as
        // empty but not null. Otherwise each redraw would start the meter anew. The name is stored
        // before listen(), so an unavailable signal raised during that call can clear it without
        // being overwritten.
        meteredMicrophone_ = microphone.isNull() ? QStringLiteral("") : microphone;
        meter_->listen(microphone);
    }
}

QRect RecorderView::previewFrame(const QSize& video, const QRect& screen) {
    return RecorderController::previewFrame(video, screen);
}

QRect RecorderView::lastPreviewFrame() const {
    return controller_->lastPreviewFrame();
}

// --- window list -------------------------------------------------------------------------------

QCoro::Task<> RecorderView::getWindowList() {
    // Passes on the controller's task without awaiting it, so no code of this tab runs after the
    // wait and no guard is needed here.
    return controller_->getWindowList();
}

// Callers in this class drop the returned task; the coroutine still runs on by itself, so it must
// cope with the tab being destroyed while it waits.
QCoro::Task<> RecorderView::getMicrophoneList() {
    QPointer<RecorderView> self(this);
    // A copy of its own keeps the channel alive across the wait even if the tab, with its channel_
    // member, is gone by then.
    const std::shared_ptr<MethodChannel> channel = channel_;
    auto call = channel->invokeMethod(QLatin1String(recorder_method::kGetSoundSourceList));
    const MethodResult result = co_await call;
    // No member may be touched after the wait before this check.
    if (!self) {
        co_return;
    }
    if (result.isError()) {
        // A failed call empties the picker but leaves the microphone stored in the controller as
        // it was.
        soundPicker_->showMicrophones({}, {});
        Notices::instance().show(QStringLiteral("Microphones"), RecorderFailure::text(result.error()),
                                 Notices::kRed);
        co_return;
    }
    QList<RecordSoundPicker::Microphone> microphones;
    // The answer is JSON text holding an array of objects. Text that does not parse, or is not an
    // array, gives an empty list: the picker is emptied without a notice and the stored choice
    // stays.
    const QJsonArray listed = QJsonDocument::fromJson(result.value().toString().toUtf8()).array();
    for (const QJsonValue& entry : listed) {
        const QString name = entry[QLatin1String(recorder_key::kName)].toString();
        // The name identifies a microphone when it is chosen, so an entry without one is skipped.
        // A missing description falls back to the name.
        if (!name.isEmpty()) {
            microphones.append(
                {name, entry[QLatin1String(recorder_key::kDescription)].toString(name)});
        }
    }
    QString selected = controller_->soundMicrophone();
    const bool listedSelected = std::any_of(microphones.begin(), microphones.end(),
                                            [&](const auto& m) { return m.name == selected; });
    // A microphone no longer there gives way to the default one, which the list has first.
    if (!listedSelected && !microphones.isEmpty()) {
        // With "b" stored and "a" and "c" listed, "a" is taken. It is also written to the
        // controller, so that what the picker shows and what the controller holds agree.
        selected = microphones.first().name;
        controller_->setSoundMicrophone(selected);
    }
    soundPicker_->showMicrophones(microphones, selected);
}

// --- start and stop ---------------------------------------------------------------------------

void RecorderView::onRecordButton() {
    // The controller decides; the button does nothing when it refuses.
    controller_->toggleRecording();
}

}  // namespace tandrel
