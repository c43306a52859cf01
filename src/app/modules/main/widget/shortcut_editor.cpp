/*
 * Builds a row for each action in ShortcutSettings and keeps the rows in step with the shared
 * InstantShortcuts. Where canGrab() holds, a row has a key field with Reset and Off; otherwise it
 * has a command to copy. Edits go out through setKeys() and reset(), and the changed signal comes
 * back to refresh(), which rewrites the fields and problem lines. Refused keys never reach the
 * shared object: the reason is kept in refusals_ under the action's name.
 */
#include "app/modules/main/widget/shortcut_editor.h"

#include <QApplication>
#include <QClipboard>
#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeySequenceEdit>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/core/shortcuts/instant_shortcuts.h"
#include "app/core/shortcuts/shortcut_settings.h"
#include "platform/session/session_autostart.h"
#include "platform/shortcuts/global_shortcut_rule.h"

namespace tandrel {

namespace {

// The rows repeat the same short button texts, so the accessible name has to say which action a
// button belongs to.
QPushButton* smallButton(const QString& text, const QString& accessibleName, QWidget* parent) {
    auto* button = new QPushButton(text, parent);
    button->setAccessibleName(accessibleName);
    button->setCursor(Qt::PointingHandCursor);
    button->setStyleSheet(QStringLiteral(
        "QPushButton { color: #2D72CB; background: white; border: 1px solid #2D72CB;"
        " border-radius: 4px; padding: 3px 8px; font-size: 12px; }"
        "QPushButton:focus { border: 2px solid #173F75; }"));
    return button;
}

}  // namespace

ShortcutEditor::ShortcutEditor(std::shared_ptr<InstantShortcuts> shortcuts, QWidget* parent)
    : QWidget(parent), shortcuts_(std::move(shortcuts)) {
    setAccessibleName(QStringLiteral("Shortcuts"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(8, 8, 8, 8);
    column->setSpacing(6);
    auto* title = new QLabel(QStringLiteral("Shortcuts"), this);
    title->setStyleSheet(QStringLiteral("color: #1F2937; font-size: 14px; font-weight: 600;"));
    column->addWidget(title);
    if (!shortcuts_->canGrab()) {
        auto* hint = new QLabel(
            QStringLiteral("This desktop keeps shortcuts to itself. Bind these commands in its "
                           "keyboard settings:"),
            this);
        hint->setWordWrap(true);
        hint->setStyleSheet(QStringLiteral("color: #4B5563; font-size: 12px;"));
        column->addWidget(hint);
    }
    // The rows have to exist before refresh() below, which fills in their keys and problem lines.
    for (const ShortcutSettings::Action& action : ShortcutSettings::actions()) {
        column->addWidget(buildRow(action.name, action.label, action.command));
    }
    connect(shortcuts_.get(), &InstantShortcuts::changed, this, &ShortcutEditor::refresh);
    refresh();
}

QString ShortcutEditor::commandFor(const QString& program, const QString& words) {
    // Only the program is quoted. The words are added as they are, so several words stay separate
    // arguments, and an empty result is passed on instead of a command that lacks its program.
    const QString quoted = SessionAutostart::quotedArgument(program);
    return quoted.isEmpty() ? QString() : quoted + QLatin1Char(' ') + words;
}

QWidget* ShortcutEditor::buildRow(const QString& name, const QString& label, const QString& words) {
    auto* row = new QWidget(this);
    auto* grid = new QGridLayout(row);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(2);
    auto* caption = new QLabel(label, row);
    caption->setStyleSheet(QStringLiteral("color: #1F2937; font-size: 13px;"));
    caption->setMinimumWidth(110);
    grid->addWidget(caption, 0, 0);
    // The edit pointer stays null in a row that only shows a command, and refresh() tests it for
    // that reason.
    Row entry{name};
    if (shortcuts_->canGrab()) {
        entry.edit = new QKeySequenceEdit(row);
        entry.edit->setAccessibleName(label + QStringLiteral(" shortcut"));
        caption->setBuddy(entry.edit);
        grid->addWidget(entry.edit, 0, 1);
        auto* reset = smallButton(QStringLiteral("Reset"), QStringLiteral("Reset the %1 shortcut").arg(label.toLower()), row);
        auto* off = smallButton(QStringLiteral("Off"), QStringLiteral("Turn the %1 shortcut off").arg(label.toLower()), row);
        grid->addWidget(reset, 0, 2);
        grid->addWidget(off, 0, 3);
        // The handler outlives this call, so it captures the field's pointer by value. A reference
        // to the entry would dangle, and the copies in rows_ can move as the vector grows.
        QKeySequenceEdit* edit = entry.edit;
        connect(edit, &QKeySequenceEdit::editingFinished, this, [this, name, edit] {
            // The field can record several combinations in a row; Ctrl+K, Ctrl+C is cut down to
            // Ctrl+K. An empty field stays empty, because there is no first key to take.
            const QKeySequence keys = edit->keySequence();
            // One chord: a global shortcut is a single key combination.
            const QKeySequence chord = keys.isEmpty() ? QKeySequence() : QKeySequence(keys[0]);
            // An earlier refusal goes first, so that keys accepted now are not shown under an old
            // reason.
            refusals_.remove(name);
            // Empty keys skip the rule, as there is no chord to test, and go on to setKeys() just
            // as the Off button sends them.
            if (!chord.isEmpty() && !GlobalShortcutRule::allows(chord[0])) {
                // The keys stay as they were; the field shows them again under the reason.
                refusals_.insert(name, GlobalShortcutRule::refusal(chord[0]));
                // Nothing was sent to shortcuts_, so no changed signal can be expected and the
                // field is put back by a direct call.
                refresh();
                return;
            }
            shortcuts_->setKeys(name, chord);
        });
        connect(reset, &QPushButton::clicked, this, [this, name] {
            // Removed before the reset, since refresh() prefers a stored refusal to the shared
            // object's own problem text.
            refusals_.remove(name);
            shortcuts_->reset(name);
        });
        connect(off, &QPushButton::clicked, this, [this, name] {
            refusals_.remove(name);
            shortcuts_->setKeys(name, QKeySequence());
        });
    } else {
        const QString command = commandFor(QCoreApplication::applicationFilePath(), words);
        auto* text = new QLabel(
            command.isEmpty()
                ? QStringLiteral("This program's path cannot be written as a command.")
                : command,
            row);
        text->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
        text->setAccessibleName(label + QStringLiteral(" command"));
        text->setStyleSheet(QStringLiteral("font-family: monospace; font-size: 11px;"));
        grid->addWidget(text, 0, 1);
        auto* copy = smallButton(QStringLiteral("Copy"), QStringLiteral("Copy the %1 command").arg(label.toLower()), row);
        grid->addWidget(copy, 0, 2);
        // Without a command the label holds an explanation, which must not be copied. For the same
        // reason the handler uses the command string and not the label's text.
        copy->setEnabled(!command.isEmpty());
        connect(copy, &QPushButton::clicked, this,
                [command] { QApplication::clipboard()->setText(command); });
    }
    entry.problem = new QLabel(row);
    entry.problem->setWordWrap(true);
    entry.problem->setStyleSheet(QStringLiteral("color: #D32F2F; font-size: 12px;"));
    entry.problem->hide();
    // Spans all four columns under the controls and is hidden until refresh() finds a problem, so
    // a row without one takes no extra height.
    grid->addWidget(entry.problem, 1, 0, 1, 4);
    grid->setColumnStretch(1, 1);
    // rows_ takes a copy, so both pointers have to be set by now.
    rows_.push_back(entry);
    return row;
}

void ShortcutEditor::refresh() {
    for (const Row& row : rows_) {
        if (row.edit) {
            // Filling the field from code must not be announced as a change of keys.
            const QSignalBlocker quiet(row.edit);
            row.edit->setKeySequence(shortcuts_->keys(row.name));
        }
        // A refusal comes before the shared object's problem, as it answers what the member just
        // typed. It stays through later refreshes until that action is edited, reset or turned
        // off.
        QString problem = refusals_.value(row.name);
        if (problem.isEmpty() && shortcuts_->canGrab()) {
            problem = shortcuts_->problem(row.name);
        }
        row.problem->setText(problem);
        row.problem->setAccessibleName(problem);
        row.problem->setVisible(!problem.isEmpty());
    }
}

}  // namespace tandrel
