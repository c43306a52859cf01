#pragma once

#include <QSize>
#include <QtGlobal>

namespace tandrel {

// What a media player reports at one moment; times in microseconds.
struct PlayerState {
    bool playing = false;
    qint64 position = 0;
    qint64 duration = 0;
    QSize videoSize;
    bool endReached = false;
};

}  // namespace tandrel
