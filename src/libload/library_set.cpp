#include "libload/library_set.h"

#include <dlfcn.h>

namespace tandrel {

LibrarySet::LibrarySet(std::initializer_list<const char*> fileNames) {
    for (const char* fileName : fileNames) {
        // Local binding: nothing loaded later resolves against these by accident.
        void* handle = dlopen(fileName, RTLD_NOW | RTLD_LOCAL);
        if (handle == nullptr) {
            const char* why = dlerror();
            error_ = why != nullptr ? why : std::string("cannot open ") + fileName;
            return;
        }
        handles_.push_back(handle);
    }
}

// Never closed: code of these libraries may still run on their own threads at exit.
LibrarySet::~LibrarySet() = default;

void* LibrarySet::find(const char* name) {
    if (!ok()) {
        return nullptr;
    }
    for (void* handle : handles_) {
        if (void* symbol = dlsym(handle, name)) {
            return symbol;
        }
    }
    error_ = std::string("no function ") + name + " in the loaded libraries";
    return nullptr;
}

}  // namespace tandrel
