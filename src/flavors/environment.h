/*
 * Defines the single build environment and its text form.
 */
#pragma once

#include <QString>

namespace tandrel {

enum class Environment { PRODUCTION };

inline QString toString(Environment environment) {
    switch (environment) {
        case Environment::PRODUCTION:
            return QStringLiteral("Environment.PRODUCTION");
    }
    // Reached only by a value that is no enumerator.
    return {};
}

}  // namespace tandrel
