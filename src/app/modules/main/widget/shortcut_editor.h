#pragma once

#include <QHash>
#include <QWidget>
#include <memory>
#include <vector>

class QKeySequenceEdit;
class QLabel;

namespace tandrel {

class InstantShortcuts;

// The "Shortcuts" part of Settings: a key-sequence field per action with Reset and Off, and
// under it what keeps a shortcut from working ("Print is used by another program"). Where the
// desktop lets no program take shortcuts, each action shows instead the exact command to bind
// in the desktop's own keyboard settings, with a button that copies it.
class ShortcutEditor : public QWidget {
    Q_OBJECT
  public:
    explicit ShortcutEditor(std::shared_ptr<InstantShortcuts> shortcuts, QWidget* parent = nullptr);

    // The command bound on desktops that grab the keys themselves, "/usr/bin/tandrel capture region",
    // the program quoted where its path needs it. Empty when no command line can carry the path.
    static QString commandFor(const QString& program, const QString& words);

  private:
    struct Row {
        QString name;
        QKeySequenceEdit* edit = nullptr;
        QLabel* problem = nullptr;
    };

    QWidget* buildRow(const QString& name, const QString& label, const QString& words);
    void refresh();

    std::shared_ptr<InstantShortcuts> shortcuts_;
    std::vector<Row> rows_;
    // Keys the member typed and the editor refused, by action, until the next change.
    QHash<QString, QString> refusals_;
};

}  // namespace tandrel
