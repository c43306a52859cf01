#pragma once

#include <QString>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <typeinfo>

namespace tandrel {

// Something the container must close when it disposes it (controllers).
class Closable {
public:
    virtual ~Closable() = default;
    virtual void onClose() = 0;
};

// The dependency container. Registrations are lazy factories keyed by type and tag.
// A re-creatable registration survives disposal of its instance and makes a new one on the
// next lookup; a one-shot registration goes away with its instance. Instances are tied to the
// routes that looked them up and disposed when the last of those routes leaves the stack.
// Tagged registrations are the data layer (repositories, data sources): they live as long as
// the process and are never tied to a route.
class Container {
public:
    static Container& instance();

    template <class T>
    void lazyPut(std::function<std::shared_ptr<T>()> factory, bool recreatable = false,
                 const QString& tag = {}) {
        put(key<T>(tag), [factory] { return std::static_pointer_cast<void>(factory()); },
            [](const std::shared_ptr<void>& object) { closeIfClosable<T>(object); }, recreatable,
            tag.isEmpty());
    }

    // The instance for type and tag, made on first lookup. Looking up a type that was never
    // registered is a programming error and throws.
    template <class T>
    std::shared_ptr<T> find(const QString& tag = {}) {
        return std::static_pointer_cast<T>(findErased(key<T>(tag)));
    }

    template <class T>
    bool isRegistered(const QString& tag = {}) const {
        return entries_.count(key<T>(tag)) > 0;
    }

    template <class T>
    bool hasInstance(const QString& tag = {}) const {
        auto it = entries_.find(key<T>(tag));
        return it != entries_.end() && it->second.object != nullptr;
    }

    // Disposes the instance (and drops a one-shot registration) of type and tag.
    template <class T>
    void remove(const QString& tag = {}) {
        dispose(key<T>(tag));
    }

    // Route scope: lookups made while a route is current tie the instance to that route.
    void setCurrentRoute(int routeId) { currentRoute_ = routeId; }
    int currentRoute() const { return currentRoute_; }
    // Called by the router when a route left the stack; `remaining` are the routes still on it.
    void routeRemoved(int routeId, const std::set<int>& remaining);

    // Disposes every instance and drops every registration.
    void reset();

private:
    struct Entry {
        std::function<std::shared_ptr<void>()> factory;
        std::function<void(const std::shared_ptr<void>&)> close;
        bool recreatable = false;
        bool routeScoped = true;
        std::shared_ptr<void> object;
        std::set<int> routes;
    };

    template <class T>
    static std::string key(const QString& tag) {
        return std::string(typeid(T).name()) + "#" + tag.toStdString();
    }

    template <class T>
    static void closeIfClosable(const std::shared_ptr<void>& object) {
        if constexpr (std::is_base_of_v<Closable, T>) {
            static_cast<T*>(object.get())->onClose();
        }
    }

    void put(const std::string& key, std::function<std::shared_ptr<void>()> factory,
             std::function<void(const std::shared_ptr<void>&)> close, bool recreatable,
             bool routeScoped);
    std::shared_ptr<void> findErased(const std::string& key);
    void dispose(const std::string& key);

    std::map<std::string, Entry> entries_;
    int currentRoute_ = -1;
};

}  // namespace tandrel
