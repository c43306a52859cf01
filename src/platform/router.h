#pragma once

#include <QObject>
#include <QString>
#include <QVariant>
#include <functional>
#include <vector>

class QWidget;

namespace tandrel {

// A named route: the binding registers what the screen needs, then the page is built.
struct RouteDefinition {
    QString name;
    std::function<QWidget*(const QVariant& arguments)> page;
    std::function<void()> binding;  // may be empty
};

// Navigation by route name over a stack. Screens are shown by a RouterHost when one is
// attached; without one (controller tests) the router still runs bindings and keeps the stack.
// Lookups in the container made while a route is being opened are tied to that route, and the
// route's instances are disposed when it leaves the stack.
class Router : public QObject {
    Q_OBJECT
public:
    using ResultHandler = std::function<void(const QVariant& result)>;

    static Router& instance();

    void setRoutes(std::vector<RouteDefinition> routes);
    bool hasRoute(const QString& name) const;

    // Pushes a route; `onResult` runs with the value the route is popped with.
    void toNamed(const QString& name, const QVariant& arguments = {}, ResultHandler onResult = {});
    // Replaces the whole stack by one route.
    void offAllNamed(const QString& name, const QVariant& arguments = {});
    // Pops the top route, handing `result` to whoever pushed it.
    void back(const QVariant& result = {});

    bool canPop() const { return stack_.size() > 1; }
    QString currentRoute() const;
    QStringList stackNames() const;
    QVariant currentArguments() const;

    // The widget of the route on top of the stack, or null.
    QWidget* currentPage() const;

    // Empties the stack and forgets the routes (tests).
    void reset();

signals:
    // A page was put on top (or the top page was removed and another is now on top).
    void pageShown(QWidget* page, bool canPop);
    // A page left the stack; the host deletes it.
    void pageRemoved(QWidget* page);
    void stackChanged();

private:
    struct StackEntry {
        int id;
        QString name;
        QVariant arguments;
        QWidget* page = nullptr;
        ResultHandler onResult;
    };

    const RouteDefinition* find(const QString& name) const;
    void open(const QString& name, const QVariant& arguments, ResultHandler onResult);
    void removeEntry(StackEntry entry);

    std::vector<RouteDefinition> routes_;
    std::vector<StackEntry> stack_;
    int nextId_ = 1;
};

}  // namespace tandrel
