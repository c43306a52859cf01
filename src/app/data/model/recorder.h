#pragma once

#include <QList>
#include <QString>

namespace tandrel {

// The kinds of recording.
enum class RECORDER { FULLSCREEN, WINDOW, REGION };

// The display text of a record type ("FULL SCREEN", "WINDOW (Beta)", "REGION").
QString RECORDER_EXTENSION(RECORDER type);
// The types this platform offers, in picker order.
QList<RECORDER> offeredRecorders();

}  // namespace tandrel
