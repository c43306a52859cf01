#pragma once

#include <QFile>
#include <QRect>
#include <QString>

#include <cstdint>
#include <vector>

struct GifFileType;

namespace tandrel {

// Writes an animated GIF that loops forever, one frame at a time, with giflib. Every frame is
// drawn over the one before it (nothing is cleared), so a frame holds only the rectangle that
// changed and leaves unchanged pixels transparent. The first frame's palette becomes the
// file's global one; frames that use the same palette do not repeat it.
class GifWriter {
  public:
    struct Frame {
        QRect rect;                      // in the picture
        std::vector<uint32_t> palette;   // 0xRRGGBB, at most 256
        int transparent = -1;            // palette index of "leave as it is", or -1
        std::vector<uint8_t> indices;    // rect.width() * rect.height()
        int delay = 0;                   // hundredths of a second
    };

    // Throws MediaJobError when the file cannot be created or giflib cannot be opened.
    GifWriter(const QString& path, int width, int height);
    ~GifWriter();
    GifWriter(const GifWriter&) = delete;
    GifWriter& operator=(const GifWriter&) = delete;

    // Throws MediaJobError when the frame cannot be written (a full disk among the causes).
    void add(const Frame& frame);
    // Ends the file and flushes it to disk; throws MediaJobError when that fails.
    void finish();

  private:
    static int output(GifFileType* gif, const unsigned char* data, int size);
    void start(const Frame& first);
    void check(int result, const char* what);

    QFile file_;
    GifFileType* gif_ = nullptr;
    int width_;
    int height_;
    bool started_ = false;
    std::vector<uint32_t> global_;
    QString writeError_;
};

}  // namespace tandrel
