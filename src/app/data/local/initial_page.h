#pragma once

#include <QString>

namespace tandrel {

// The sign-in state kept under "initialPage", which chooses the first route.
enum class INITIALPAGE { NO_AUTH, SELECT_WORKSPACE, AUTHORIZED };

inline QString toString(INITIALPAGE page) {
    switch (page) {
        case INITIALPAGE::NO_AUTH:
            return QStringLiteral("INITIALPAGE.NO_AUTH");
        case INITIALPAGE::SELECT_WORKSPACE:
            return QStringLiteral("INITIALPAGE.SELECT_WORKSPACE");
        case INITIALPAGE::AUTHORIZED:
            return QStringLiteral("INITIALPAGE.AUTHORIZED");
    }
    return {};
}

}  // namespace tandrel
