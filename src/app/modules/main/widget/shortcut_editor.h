#pragma once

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

    // The command bound on desktops that grab the keys themselves, "/usr/bin/tandrel capture region".
    static QString commandFor(const QString& words);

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
};

}  // namespace tandrel
