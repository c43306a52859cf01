#pragma once

#include <QString>

namespace tandrel {

// The application logger: emits only in debug builds; release builds print nothing.
class AppLogger {
public:
    void error(const QString& text) const;
    void info(const QString& text) const;
};

}  // namespace tandrel
