#pragma once

#include <QImage>

namespace tandrel {

// A frozen frame is read on a worker thread, so its pixels live in that thread's heap, and
// glibc keeps a freed block at the top of such a heap resident for the program's lifetime
// (malloc_trim shrinks only the main heap's top). A frame passed through here hands its pages
// back to the system when its last copy goes, whichever heap it came from.
class FrameMemory {
  public:
    // The same pixels, not copied. Pass the only copy: pages that another copy still shares
    // are left alone.
    static QImage returnedOnRelease(QImage frame);
};

}  // namespace tandrel
