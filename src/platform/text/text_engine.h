#pragma once

#include <QImage>
#include <QString>

#include <atomic>

#include "platform/text/text_reading.h"

namespace tesseract {
class TessBaseAPI;
}

namespace tandrel {

struct TesseractApi;

// One Tesseract instance, kept warm for the language it was last used with. Not for two
// threads at once: TextReader gives it a thread of its own.
class TextEngine {
  public:
    // Opens the library on first use (a process that never reads text never maps it).
    TextEngine();
    // With a given table of functions, or none and the reason (the library is missing).
    TextEngine(const TesseractApi* api, QString loadError);
    ~TextEngine();
    TextEngine(const TextEngine&) = delete;
    TextEngine& operator=(const TextEngine&) = delete;

    // Reads the picture in the language ("eng", "deu+eng"). Boxes are in the picture's pixels.
    // Setting `cancel` stops the reading soon after; the result then says cancelled.
    TextReading read(const QImage& picture, const QString& language,
                     const std::atomic_bool* cancel = nullptr);

  private:
    QString useLanguage(const QString& language);
    void collect(TextReading& reading, double scale);

    const TesseractApi* api_ = nullptr;
    QString loadError_;
    bool loaded_ = false;
    tesseract::TessBaseAPI* handle_ = nullptr;
    QString language_;
};

}  // namespace tandrel
