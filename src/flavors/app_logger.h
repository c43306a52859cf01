#pragma once

#include <QString>
#include <memory>

namespace tandrel {

// The application logger: emits only in debug builds; release builds print nothing.
class AppLogger {
  public:
    // The logger of the build configuration, or a plain one where none is configured (tools
    // and tests).
    static std::shared_ptr<AppLogger> current();

    void error(const QString& text) const;
    void info(const QString& text) const;
};

}  // namespace tandrel
