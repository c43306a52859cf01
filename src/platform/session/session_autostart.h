#pragma once

#include <QString>
#include <QStringList>

namespace tandrel {

// The program's XDG autostart entry ($XDG_CONFIG_HOME/autostart/<id>.desktop): written when the
// member wants the program started with the session, removed when not. The entry runs the given
// executable (an absolute path, so any copy of the program works) with the given arguments.
class SessionAutostart {
public:
    SessionAutostart(QString desktopId, QString name, QString executable, QStringList arguments);

    static QString folder();
    QString entryPath() const;

    // An entry exists and the desktop has not switched it off (Hidden, X-GNOME-Autostart-enabled).
    bool isEnabled() const;
    // Writes or removes the entry. False, with error() saying why, when it could not be done;
    // the entry on disk is then as it was.
    bool setEnabled(bool enabled);
    QString error() const { return error_; }

    // One argument of an Exec line: quoted and escaped where the desktop entry rules ask for
    // it, so that a path with spaces, quotes or `$` stays one literal argument. Empty for a
    // text that no Exec line can carry (a control character).
    static QString execArgument(const QString& argument);
    // The same argument quoted for a command line (a desktop's keyboard settings, a shell):
    // double quotes where it holds a reserved character, with `"`, `` ` ``, `$` and `\`
    // escaped inside them. Empty for a text with a control character.
    static QString quotedArgument(const QString& argument);

private:
    QString entryText() const;

    QString desktopId_;
    QString name_;
    QString executable_;
    QStringList arguments_;
    QString error_;
};

}  // namespace tandrel
