/*
 * Holds the fixed table of actions and reads or writes the member's keys for them. The box stores
 * just the choices that were made, as one JSON object from action name to key text, and keys()
 * fills the gaps with the table's defaults. Nothing is cached: each call goes to the box again, so
 * separate ShortcutSettings objects on one box need no syncing. Changing the box does not grab any
 * keys; that is up to the caller.
 */
#include "app/core/shortcuts/shortcut_settings.h"

#include <QDebug>
#include "platform/storage_box.h"

namespace tandrel {

namespace {

InstantRequest captureOf(CaptureMode mode) {
    InstantRequest request;
    request.action = InstantRequest::Action::Capture;
    request.target = mode;
    return request;
}

InstantRequest copyTextOfRegion() {
    InstantRequest request = captureOf(CaptureMode::Region);
    request.readText = true;
    return request;
}

// The result of readRecordWord() is dropped, so `word` must be one it knows; another would quietly
// become a recording of the screen.
InstantRequest recordOf(const QString& word) {
    InstantRequest request;
    InstantRequest::readRecordWord(word, request);
    return request;
}

}  // namespace

const QList<ShortcutSettings::Action>& ShortcutSettings::actions() {
    // Built once and kept until the program ends, so the pointers action() hands out stay valid.
    // The names are keys in the box: renaming one loses the member's choice for it.
    static const QList<Action> list = {
        {QStringLiteral("captureRegion"), QStringLiteral("Capture region"),
         QKeySequence(Qt::Key_Print), captureOf(CaptureMode::Region),
         QStringLiteral("capture region")},
        {QStringLiteral("captureWindow"), QStringLiteral("Capture window"),
         QKeySequence(Qt::ALT | Qt::Key_Print), captureOf(CaptureMode::Window),
         QStringLiteral("capture window")},
        {QStringLiteral("captureScreen"), QStringLiteral("Capture screen"),
         QKeySequence(Qt::SHIFT | Qt::Key_Print), captureOf(CaptureMode::Screen),
         QStringLiteral("capture screen")},
        // Unbound until the member picks keys: scrolling takes the pointer for a while.
        {QStringLiteral("captureScroll"), QStringLiteral("Scrolling capture"), QKeySequence(),
         captureOf(CaptureMode::Scroll), QStringLiteral("capture scroll")},
        // Unbound until the member picks keys: Print and its variants are taken above.
        {QStringLiteral("copyText"), QStringLiteral("Copy text from an area"), QKeySequence(),
         copyTextOfRegion(), QStringLiteral("capture region --text")},
        {QStringLiteral("toggleRecording"), QStringLiteral("Start recording"),
         QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_R), recordOf(QStringLiteral("screen")),
         QStringLiteral("record screen")},
        // Unbound until the member picks keys: a global grab of a common combination would
        // take it from every other program.
        {QStringLiteral("recordRegion"), QStringLiteral("Record region"), QKeySequence(),
         recordOf(QStringLiteral("region")), QStringLiteral("record region")},
        {QStringLiteral("recordLastRegion"), QStringLiteral("Record the last region again"),
         QKeySequence(), recordOf(QStringLiteral("last-region")),
         QStringLiteral("record last-region")},
        {QStringLiteral("pauseRecording"), QStringLiteral("Pause recording"), QKeySequence(),
         recordOf(QStringLiteral("pause")), QStringLiteral("record pause")},
    };
    return list;
}

const ShortcutSettings::Action* ShortcutSettings::action(const QString& name) {
    for (const Action& candidate : actions()) {
        if (candidate.name == name) {
            return &candidate;
        }
    }
    return nullptr;
}

ShortcutSettings::ShortcutSettings(StorageBox& box) : box_(box) {}

// An unknown name gives no keys. For a known one, a missing or unreadable entry gives the default,
// but a stored empty text gives an empty sequence, so that a shortcut turned off stays off.
QKeySequence ShortcutSettings::keys(const QString& name) const {
    const Action* known = action(name);
    if (!known) {
        return {};
    }
    const auto stored = box_.read(QString::fromLatin1(kBoxKey));
    if (!stored || !stored->is_object() || !stored->contains(name.toStdString())) {
        return known->defaults;
    }
    const Json& value = (*stored)[name.toStdString()];
    if (!value.is_string()) {
        qWarning().noquote() << QStringLiteral("the stored shortcut of %1 is not a text; using %2")
                              .arg(name, known->defaults.toString());
        return known->defaults;
    }
    const QString text = QString::fromStdString(value.get<std::string>());
    const QKeySequence keys = QKeySequence::fromString(text, QKeySequence::PortableText);
    // An empty text is meant and passes; a text that yields no key, or an unknown one, is damaged.
    if (!text.isEmpty() && (keys.isEmpty() || keys[0].key() == Qt::Key_unknown)) {
        qWarning().noquote() << QStringLiteral("the stored shortcut '%1' of %2 is not a key; using %3")
                              .arg(text, name, known->defaults.toString());
        return known->defaults;
    }
    // Only the first combination counts, as in setKeys(): a stored "Ctrl+K, Ctrl+C" is read as
    // Ctrl+K.
    return keys.isEmpty() ? QKeySequence() : QKeySequence(keys[0]);
}

void ShortcutSettings::setKeys(const QString& name, const QKeySequence& keys) {
    if (!action(name)) {
        return;
    }
    auto stored = box_.read(QString::fromLatin1(kBoxKey));
    // Starts from the stored object so that the other actions' choices survive the write; a value
    // that is not an object is replaced by a new one.
    Json all = stored && stored->is_object() ? *stored : Json::object();
    const QKeySequence first = keys.isEmpty() ? QKeySequence() : QKeySequence(keys[0]);
    // An empty sequence becomes an empty text, which keys() reads as turned off. PortableText does
    // not change with the system's language, so the entry can be read back after a switch.
    all[name.toStdString()] = first.toString(QKeySequence::PortableText).toStdString();
    box_.write(QString::fromLatin1(kBoxKey), all);
}

void ShortcutSettings::reset(const QString& name) {
    auto stored = box_.read(QString::fromLatin1(kBoxKey));
    if (!stored || !stored->is_object()) {
        return;
    }
    Json all = *stored;
    // Removing the entry, rather than writing the default into it, lets the shortcut follow the
    // table if its default changes. Erasing an absent name does nothing.
    all.erase(name.toStdString());
    box_.write(QString::fromLatin1(kBoxKey), all);
}

QList<std::pair<QString, QKeySequence>> ShortcutSettings::all() const {
    QList<std::pair<QString, QKeySequence>> list;
    for (const Action& known : actions()) {
        // Actions without keys are listed too, with an empty sequence.
        list.append({known.name, keys(known.name)});
    }
    return list;
}

}  // namespace tandrel
