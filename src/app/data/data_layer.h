#pragma once

#include <QString>
#include <memory>

#include "platform/container.h"

namespace tandrel {

// Data-layer components are registered re-creatable under their interface, tagged with the
// interface's name, and looked up by interface and that same tag.
template <class Interface, class Implementation>
void registerDataLayer(const char* interfaceName) {
    Container::instance().lazyPut<Interface>(
        [] { return std::static_pointer_cast<Interface>(std::make_shared<Implementation>()); },
        /*recreatable=*/true, QString::fromLatin1(interfaceName));
}

template <class Interface>
std::shared_ptr<Interface> findDataLayer(const char* interfaceName) {
    return Container::instance().find<Interface>(QString::fromLatin1(interfaceName));
}

// Controllers are keyed by class, untagged.
template <class Controller>
void registerController(bool recreatable) {
    Container::instance().lazyPut<Controller>([] { return std::make_shared<Controller>(); },
                                              recreatable);
}

template <class Controller>
std::shared_ptr<Controller> findController() {
    return Container::instance().find<Controller>();
}

// The one shared instance: registered re-creatable first when nothing registered it yet.
template <class Controller>
std::shared_ptr<Controller> findOrRegisterController() {
    registerController<Controller>(/*recreatable=*/true);
    return findController<Controller>();
}

}  // namespace tandrel
