/*
 * Hands out a QImage that borrows the pixels of a heap-allocated owner; when the last copy goes,
 * its cleanup function gives the whole pages back with madvise and then deletes the owner.
 */
#include "platform/capture/frame_memory.h"

#include <QColorSpace>

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>

namespace tandrel {

namespace {

// The whole pages inside the pixels only: the allocator's own records around the block stay.
void returnPages(const uchar* pixels, qsizetype size) {
    const auto page = std::uintptr_t(sysconf(_SC_PAGESIZE));
    const auto start = std::uintptr_t(pixels);
    // Start rounds up and end rounds down: with 4096-byte pages, pixels from 5000 to 20000 give
    // back 8192 to 16384. A small block may leave no whole page, hence the test below.
    const std::uintptr_t begin = (start + page - 1) & ~(page - 1);
    const std::uintptr_t end = (start + std::uintptr_t(size)) & ~(page - 1);
    if (end > begin) {
        madvise(reinterpret_cast<void*>(begin), end - begin, MADV_DONTNEED);
    }
}

void release(void* owner) {
    auto* frame = static_cast<QImage*>(owner);
    // MADV_DONTNEED discards the contents, so it must not run while another QImage still reads
    // these pixels.
    if (frame->isDetached()) {
        returnPages(frame->constBits(), frame->sizeInBytes());
    }
    delete frame;
}

}  // namespace

QImage FrameMemory::returnedOnRelease(QImage frame) {
    if (frame.isNull()) {
        return frame;
    }
    auto* owner = new QImage(std::move(frame));
    // constBits() does not detach, so no pixels are copied here.
    QImage shown(const_cast<uchar*>(owner->constBits()), owner->width(), owner->height(),
                 owner->bytesPerLine(), owner->format(), &release, owner);
    // The constructor above takes only size, stride and format; the rest must be carried over.
    if (owner->colorCount() > 0) {
        shown.setColorTable(owner->colorTable());
    }
    shown.setColorSpace(owner->colorSpace());
    shown.setDevicePixelRatio(owner->devicePixelRatio());
    return shown;
}

}  // namespace tandrel
