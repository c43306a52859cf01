/*
 * Keeps a stack of named routes and announces by signals which page to show and which to drop.
 * open finds the route, runs its binding, pushes an entry and builds the page; back, offAllNamed
 * and reset take entries off and hand each to removeEntry. The Container is told the id of the
 * current entry and which ids remain after a removal. Entries have their own ids, so one name can
 * be on the stack twice.
 */
#include "platform/router.h"

#include <QPointer>
#include <QWidget>
#include <set>

#include "platform/container.h"

namespace tandrel {

Router& Router::instance() {
    // Never deleted, so no destructor runs at exit, when objects it uses may already be gone.
    static Router* router = new Router;
    return *router;
}

void Router::setRoutes(std::vector<RouteDefinition> routes) { routes_ = std::move(routes); }

bool Router::hasRoute(const QString& name) const { return find(name) != nullptr; }

// The first of two equal names wins. The pointer holds only until setRoutes or reset changes the
// table.
const RouteDefinition* Router::find(const QString& name) const {
    for (const auto& route : routes_) {
        if (route.name == name) {
            return &route;
        }
    }
    return nullptr;
}

namespace {

// A name missing from the table is a programming error; staying on the current screen is
// kinder than ending the program, but it must not go unnoticed.
void reportUnknown(const QString& name, const std::vector<RouteDefinition>& routes) {
    QStringList known;
    for (const auto& route : routes) {
        known << route.name;
    }
    qCritical("Router: no route named \"%s\" in the route table (%s); navigation ignored",
              qPrintable(name), qPrintable(known.join(QStringLiteral(", "))));
}

}  // namespace

QString Router::currentRoute() const { return stack_.empty() ? QString() : stack_.back().name; }

QStringList Router::stackNames() const {
    QStringList names;
    for (const auto& entry : stack_) {
        names << entry.name;
    }
    return names;
}

QVariant Router::currentArguments() const {
    return stack_.empty() ? QVariant() : stack_.back().arguments;
}

QWidget* Router::currentPage() const { return stack_.empty() ? nullptr : stack_.back().page; }

void Router::open(const QString& name, const QVariant& arguments, ResultHandler onResult) {
    const RouteDefinition* route = find(name);
    if (!route) {
        reportUnknown(name, routes_);
        return;
    }
    auto& container = Container::instance();
    StackEntry entry{nextId_++, name, arguments, nullptr, std::move(onResult)};
    // Must come before the binding and the page builder, so that both run with the new entry as
    // the Container's current route.
    container.setCurrentRoute(entry.id);
    if (route->binding) {
        route->binding();
    }
    // Pushed with a null page first, so code run by the page builder already sees this route and
    // its arguments as current.
    stack_.push_back(entry);
    if (route->page) {
        stack_.back().page = route->page(arguments);
    }
    // Set again in case the binding or the page builder changed it.
    container.setCurrentRoute(entry.id);
    emit pageShown(stack_.back().page, canPop());
    emit stackChanged();
}

// The entry must already be off stack_, or its own id would count among the remaining ones. A
// route without a page sends no pageRemoved.
void Router::removeEntry(StackEntry entry) {
    std::set<int> remaining;
    for (const auto& other : stack_) {
        remaining.insert(other.id);
    }
    if (entry.page) {
        emit pageRemoved(entry.page);
    }
    Container::instance().routeRemoved(entry.id, remaining);
}

void Router::toNamed(const QString& name, const QVariant& arguments, ResultHandler onResult) {
    open(name, arguments, std::move(onResult));
}

void Router::offAllNamed(const QString& name, const QVariant& arguments) {
    // Checked before the stack is touched: open refuses an unknown name too, but by then the old
    // entries would be off the stack.
    if (!find(name)) {
        reportUnknown(name, routes_);
        return;
    }
    // Build the new route first so instances shared with the old stack survive the swap.
    std::vector<StackEntry> old = std::move(stack_);
    // A moved-from vector has no guaranteed content, so it is emptied explicitly.
    stack_.clear();
    open(name, arguments, {});
    // Removes the newest entry first. Their result handlers are not called.
    while (!old.empty()) {
        StackEntry entry = std::move(old.back());
        old.pop_back();
        removeEntry(std::move(entry));
    }
    emit stackChanged();
}

void Router::back(const QVariant& result) {
    if (stack_.empty()) {
        return;
    }
    StackEntry entry = std::move(stack_.back());
    stack_.pop_back();
    // -1 tells the Container that no route is current.
    Container::instance().setCurrentRoute(stack_.empty() ? -1 : stack_.back().id);
    // Passed as a copy because onResult is still needed below.
    removeEntry(entry);
    if (!stack_.empty()) {
        emit pageShown(stack_.back().page, canPop());
    }
    emit stackChanged();
    // Called last, once the stack is settled and the signals are out, so the handler may navigate
    // itself.
    if (entry.onResult) {
        entry.onResult(result);
    }
}

void Router::reset() {
    while (!stack_.empty()) {
        StackEntry entry = std::move(stack_.back());
        stack_.pop_back();
        removeEntry(std::move(entry));
    }
    // The table goes too, so setRoutes must be called before the next navigation.
    routes_.clear();
    Container::instance().setCurrentRoute(-1);
    emit stackChanged();
}

}  // namespace tandrel
