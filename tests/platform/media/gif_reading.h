#pragma once

#include <QByteArray>
#include <QRect>
#include <QString>

#include <vector>

namespace tandrel::testing {

// What a GIF file says about its frames, read block by block without a GIF library.
struct GifReading {
    struct Frame {
        QRect rect;
        int delay = -1;        // hundredths of a second; -1 without a control block
        int transparent = -1;  // palette index, or -1
        int disposal = 0;
        bool localPalette = false;
    };

    bool ok = false;
    QString problem;
    int width = 0;
    int height = 0;
    int loopCount = -1;  // -1: no loop extension; 0: forever
    std::vector<Frame> frames;

    static GifReading read(const QByteArray& bytes);
};

}  // namespace tandrel::testing
