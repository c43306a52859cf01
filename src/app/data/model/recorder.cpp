/*
 * Supplies the display text of each recording type and the list of types to offer, which is full
 * screen alone on macOS and all three elsewhere.
 */
#include "app/data/model/recorder.h"

namespace tandrel {

QString RECORDER_EXTENSION(RECORDER type) {
    switch (type) {
        case RECORDER::FULLSCREEN:
            return QStringLiteral("FULL SCREEN");
        case RECORDER::WINDOW:
            return QStringLiteral("WINDOW (Beta)");
        case RECORDER::REGION:
            return QStringLiteral("REGION");
    }
    // Reached only by a value outside the enumerators, which gets an empty text.
    return {};
}

QList<RECORDER> offeredRecorders() {
#ifdef Q_OS_MACOS
    return {RECORDER::FULLSCREEN};
#else
    return {RECORDER::FULLSCREEN, RECORDER::WINDOW, RECORDER::REGION};
#endif
}

}  // namespace tandrel
