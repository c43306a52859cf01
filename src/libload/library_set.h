#pragma once

#include <QString>

#include <initializer_list>
#include <stdexcept>
#include <string>
#include <vector>

namespace tandrel {

// Shared libraries opened together on first use and never closed. The player's and the
// recorder's libraries pull in some two hundred others; a process that never plays or records
// (a screenshot preview) starts without mapping and binding any of them.
class LibrarySet {
  public:
    LibrarySet(std::initializer_list<const char*> fileNames);
    ~LibrarySet();
    LibrarySet(const LibrarySet&) = delete;
    LibrarySet& operator=(const LibrarySet&) = delete;

    // False when a library cannot be opened or a symbol resolved; error() says which.
    bool ok() const { return error_.empty(); }
    const std::string& error() const { return error_; }

    // Points `slot` at the function `name` of the first library that has it.
    template <typename Function>
    void resolve(Function& slot, const char* name) {
        slot = reinterpret_cast<Function>(find(name));
    }

  private:
    void* find(const char* name);

    std::vector<void*> handles_;
    std::string error_;
};

// A table of functions resolved from a LibrarySet when first asked for.
template <typename Api>
class LazyApi {
  public:
    using ResolveAll = void (*)(LibrarySet&, Api&);

    LazyApi(const char* what, std::initializer_list<const char*> fileNames, ResolveAll resolveAll) {
        LibrarySet libraries(fileNames);
        resolveAll(libraries, functions_);
        if (!libraries.ok()) {
            error_ = QStringLiteral("%1 could not be loaded: %2")
                         .arg(QString::fromUtf8(what), QString::fromStdString(libraries.error()));
        }
    }

    // Null when the libraries cannot be used; `error`, when given, then says why.
    const Api* load(QString* error) const {
        if (!error_.isEmpty()) {
            if (error != nullptr) {
                *error = error_;
            }
            return nullptr;
        }
        return &functions_;
    }

    // Throws std::runtime_error when the libraries cannot be used.
    const Api& get() const {
        if (!error_.isEmpty()) {
            throw std::runtime_error(error_.toStdString());
        }
        return functions_;
    }

  private:
    Api functions_;
    QString error_;
};

}  // namespace tandrel
