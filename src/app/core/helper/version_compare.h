#pragma once

#include <QString>
#include <optional>

namespace tandrel {

// Whether the service offers a newer desktop version than the running one.
class VersionCompare {
  public:
    // True exactly when `server` is greater than `app`, comparing the dot-separated parts as
    // numbers (a missing part counts as 0). nullopt when a part is not a number: the check
    // then fails quietly.
    static std::optional<bool> isUpdateAvailable(const QString& server, const QString& app);
};

}  // namespace tandrel
