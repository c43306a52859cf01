#pragma once

#include <QDBusConnection>
#include <QDBusObjectPath>
#include <QList>
#include <QString>
#include <optional>

namespace tandrel::test {

// Reads and works one program's widgets from outside, as a screen reader does: through the
// accessibility bus (AT-SPI) of the session. The bus is started on first use, so a program
// started afterwards registers its widgets there.
class AccessibleTree {
  public:
    struct Node {
        QString service;
        QDBusObjectPath path;
    };

    // Connects to the session's accessibility bus, starting it when needed.
    static bool connectBus(QString* error);

    // The widgets of the program whose process is `pid`.
    explicit AccessibleTree(qint64 pid) : pid_(pid) {}

    // The first showing widget, depth first, whose accessible name is `name` (and whose role
    // is `role`, "push button", "dialog" …, unless empty), in the program or below `within`.
    std::optional<Node> find(const QString& name, const QString& role = {}) const;
    std::optional<Node> findIn(const Node& within, const QString& name,
                               const QString& role = {}) const;
    // Whether a showing widget of that name has the state "checked".
    bool isChecked(const Node& node) const;
    // Carries out the widget's action of that name ("Press", "Toggle"); false when it has none.
    bool act(const Node& node, const QString& action) const;
    // Finds the widget and carries out the action; false when either is missing.
    bool actOn(const QString& name, const QString& action) const;

  private:
    std::optional<Node> applicationRoot() const;
    std::optional<Node> findBelow(const Node& node, const QString& name, const QString& role,
                                  int depth) const;
    QList<Node> children(const Node& node) const;
    QString nameOf(const Node& node) const;
    QString roleOf(const Node& node) const;
    QList<uint> statesOf(const Node& node) const;

    qint64 pid_;
};

}  // namespace tandrel::test
