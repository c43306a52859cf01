#include "platform/capture/frozen_screen.h"

#include <QGuiApplication>
#include <QScreen>

namespace tandrel {

QList<FrozenScreen> FrozenScreen::fromSnapshot(const ScreenSnapshot& snapshot) {
    QList<FrozenScreen> screens;
    if (snapshot.image.isNull()) {
        return screens;
    }
    for (QScreen* screen : QGuiApplication::screens()) {
        const QRect logical = screen->geometry();
        // Qt keeps a monitor's top-left where the system puts it and scales only its size.
        const QRect physical(logical.topLeft(), logical.size() * screen->devicePixelRatio());
        const QRect shown = physical & snapshot.image.rect();
        if (shown.isEmpty()) {
            continue;
        }
        FrozenScreen frozen;
        frozen.geometry = logical;
        // One monitor covering the snapshot shares its pixels instead of copying them.
        frozen.image = shown == snapshot.image.rect() ? snapshot.image : snapshot.image.copy(shown);
        for (const QRect& window : snapshot.windows) {
            const QRect part = window & shown;
            if (!part.isEmpty()) {
                frozen.windows.append(part.translated(-shown.topLeft()));
            }
        }
        screens.append(frozen);
    }
    return screens;
}

}  // namespace tandrel
