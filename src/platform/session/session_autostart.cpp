/*
 * Switches a program's start entry on or off by writing or deleting one .desktop file, so the
 * state is read from disk and not kept in the object. Enabling first checks the path and
 * arguments, then builds the text, in which each argument passes through shell-like quoting and
 * then value escaping, and replaces the file in one step. Reading back looks at just two keys of
 * the entry.
 */
#include "platform/session/session_autostart.h"

#include <algorithm>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

namespace tandrel {

namespace {

// Covers tab and line breaks as well as 0x7f. A line break would end the value and let the rest of
// the text start a new line of the entry.
bool hasControlCharacter(const QString& text) {
    for (const QChar c : text) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7f) {
            return true;
        }
    }
    return false;
}

// The value of a string key: a backslash is written as "\\".
QString escapeValue(QString text) {
    return text.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
}

// The value of a key in the [Desktop Entry] group, empty when absent.
QString entryValue(const QByteArray& text, const QByteArray& key) {
    // Tracks the current group, because other groups of the file may repeat the same key names.
    bool inEntry = false;
    for (const QByteArray& raw : text.split('\n')) {
        const QByteArray line = raw.trimmed();
        if (line.startsWith('[')) {
            inEntry = line == "[Desktop Entry]";
        } else if (inEntry && line.startsWith(key + '=')) {
            // The first match wins. For "Hidden=true" the key has 6 characters, so mid(7) leaves
            // "true"; requiring the "=" keeps a longer key with the same beginning from matching.
            return QString::fromUtf8(line.mid(key.size() + 1)).trimmed();
        }
    }
    return {};
}

}  // namespace

SessionAutostart::SessionAutostart(QString desktopId, QString name, QString executable,
                                   QStringList arguments)
    : desktopId_(std::move(desktopId)),
      name_(std::move(name)),
      executable_(std::move(executable)),
      arguments_(std::move(arguments)) {}

QString SessionAutostart::folder() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/autostart");
}

QString SessionAutostart::entryPath() const {
    return folder() + QLatin1Char('/') + desktopId_ + QStringLiteral(".desktop");
}

bool SessionAutostart::isEnabled() const {
    QFile file(entryPath());
    if (!file.open(QIODevice::ReadOnly)) {
        return false;
    }
    // A bounded read: keys beyond the first 64 KiB are not seen.
    const QByteArray text = file.read(64 * 1024);
    // An absent key yields an empty string, which differs from both values, so an entry with
    // neither key counts as enabled.
    return entryValue(text, "Hidden") != QLatin1String("true") &&
           entryValue(text, "X-GNOME-Autostart-enabled") != QLatin1String("false");
}

QString SessionAutostart::quotedArgument(const QString& argument) {
    // An empty result means refusal. An empty argument comes out as two double quotes instead, so
    // callers can tell the two apart.
    if (hasControlCharacter(argument)) {
        return {};
    }
    static const QString reserved = QStringLiteral(" \t\"'\\><~|&;$*?#()`");
    QString escaped;
    // Without quotes an empty argument would vanish from the command line and shift those after
    // it.
    bool quote = argument.isEmpty();
    for (const QChar c : argument) {
        if (reserved.contains(c)) {
            quote = true;
        }
        if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') ||
            c == QLatin1Char('\\')) {
            escaped += QLatin1Char('\\');
        }
        escaped += c;
    }
    // Quoting escapes apply inside quotes only; unquoted, none of their characters occur.
    return quote ? QLatin1Char('"') + escaped + QLatin1Char('"') : escaped;
}

QString SessionAutostart::execArgument(const QString& argument) {
    QString quoted = quotedArgument(argument);
    if (quoted.isEmpty()) {
        return {};
    }
    // "%" starts a field code everywhere, quoted or not.
    quoted.replace(QLatin1Char('%'), QStringLiteral("%%"));
    // Value escaping comes last because a reader of the file undoes it first: $5 is quoted as
    // "\$5" and stored as "\\$5".
    return escapeValue(quoted);
}

QString SessionAutostart::entryText() const {
    QStringList exec{execArgument(executable_)};
    for (const QString& argument : arguments_) {
        exec << execArgument(argument);
    }
    // The multi-argument arg() substitutes in one pass, so a "%2" inside the name or path is not
    // taken for a placeholder. TryExec holds a bare path, not a command line, hence no quoting and
    // no doubled "%" there.
    return QStringLiteral("[Desktop Entry]\n"
                          "Type=Application\n"
                          "Name=%1\n"
                          "Exec=%2\n"
                          "TryExec=%3\n"
                          "Icon=%4\n"
                          "Terminal=false\n"
                          "X-GNOME-Autostart-enabled=true\n")
        .arg(escapeValue(name_), exec.join(QLatin1Char(' ')), escapeValue(executable_),
             desktopId_);
}

bool SessionAutostart::setEnabled(bool enabled) {
    error_.clear();
    const QString path = entryPath();
    if (!enabled) {
        QFile file(path);
        // A file that does not exist already means disabled, so that case succeeds.
        if (file.exists() && !file.remove()) {
            error_ = QStringLiteral("%1 could not be removed: %2").arg(path, file.errorString());
            return false;
        }
        return true;
    }
    // Checked before the disk is touched, and it guarantees that execArgument() does not return
    // its empty refusal while the text is built.
    if (!QFileInfo(executable_).isAbsolute() || hasControlCharacter(executable_) ||
        std::any_of(arguments_.begin(), arguments_.end(), hasControlCharacter)) {
        error_ = QStringLiteral("The program's path cannot be written into a start entry.");
        return false;
    }
    if (!QDir().mkpath(folder())) {
        error_ = QStringLiteral("%1 could not be created.").arg(folder());
        return false;
    }
    // QSaveFile writes to a temporary file and renames it on commit, so a failure in any of these
    // steps leaves the previous entry in place.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(entryText().toUtf8()) < 0 ||
        !file.commit()) {
        error_ = QStringLiteral("%1 could not be written: %2").arg(path, file.errorString());
        return false;
    }
    return true;
}

}  // namespace tandrel
