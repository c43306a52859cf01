/*
 * Runs Tesseract through a table of C functions and turns its result into words with boxes, lines
 * and blocks. read() loads the library if that has not been tried, has useLanguage() check and
 * load the data, prepares the picture and recognises it; collect() then walks the result and
 * scales the boxes back. The engine handle and its language stay between calls, so a repeated
 * language skips the slow setup. Failures come back as text in the reading's error, and a
 * cancelled run is marked separately.
 */
#include "platform/text/text_engine.h"

#include <QStringList>

#include <cmath>

#include "libload/tesseract_api.h"
#include "platform/text/text_languages.h"
#include "platform/text/text_picture_prep.h"

namespace tandrel {

namespace {

// Smaller than this there is nothing to read.
constexpr int kSmallestSide = 4;

bool cancelRequested(void* flag, int /*words*/) {
    // Called by the engine during recognition, while another thread may set the flag, hence the
    // atomic.
    return static_cast<const std::atomic_bool*>(flag)->load();
}

// Lines and frames of a user interface come back as lone strokes; words of letters or digits
// stay.
bool isNoise(const QString& word, float confidence) {
    for (const QChar c : word) {
        if (c.isLetterOrNumber()) {
            return false;
        }
    }
    // A "|" read with confidence 40 is dropped, but kept at 80; "---" stays at any confidence
    // because of its length.
    return word.size() <= 2 && confidence < 60.0F;
}

}  // namespace

TextEngine::TextEngine() = default;

// Marks the library as loaded even without a table, so that read() reports the given reason
// instead of trying to load it.
TextEngine::TextEngine(const TesseractApi* api, QString loadError)
    : api_(api), loadError_(std::move(loadError)), loaded_(true) {}

TextEngine::~TextEngine() {
    // A handle exists only if read() found a function table, so api_ is set here.
    if (handle_ != nullptr) {
        api_->TessBaseAPIEnd(handle_);
        api_->TessBaseAPIDelete(handle_);
    }
}

QString TextEngine::useLanguage(const QString& language) {
    // All parts are checked before the engine is touched, so a bad name leaves the loaded language
    // in place. "deu+eng" is checked as "deu" and "eng"; an empty part is refused too.
    for (const QString& code : language.split(QLatin1Char('+'))) {
        const QString problem = TextLanguages::problem(code);
        if (!problem.isEmpty()) {
            return problem;
        }
    }
    if (handle_ != nullptr && language == language_) {
        return {};
    }
    if (handle_ == nullptr) {
        handle_ = api_->TessBaseAPICreate();
    } else {
        // End releases the old language data but leaves the handle itself usable for the new Init.
        api_->TessBaseAPIEnd(handle_);
    }
    // Cleared before Init: if that fails, the next call must not take the old language for loaded
    // and return early.
    language_.clear();
    const QByteArray folder = TextLanguages::dataFolder().toLocal8Bit();
    const QByteArray codes = language.toLatin1();
    // Without this the engine prints a line for every picture it has to guess the size of.
    char debugName[] = "debug_file";
    // Writable arrays, because Init4 takes char** and string literals do not convert to that.
    char debugValue[] = "/dev/null";
    char* names[] = {debugName};
    char* values[] = {debugValue};
    if (api_->TessBaseAPIInit4(handle_, folder.constData(), codes.constData(),
                               tesseract::OEM_DEFAULT, nullptr, 0, names, values, 1, 0) != 0) {
        return QStringLiteral("The language data for %1 could not be read: reinstall %2.")
            .arg(language, TextLanguages::packageFor(language.section(QLatin1Char('+'), 0, 0)));
    }
    language_ = language;
    return {};
}

TextReading TextEngine::read(const QImage& picture, const QString& language,
                             const std::atomic_bool* cancel) {
    TextReading reading;
    if (!loaded_) {
        api_ = loadTesseract(&loadError_);
        // Set on failure as well: loading is tried once, and later calls repeat the kept
        // loadError_.
        loaded_ = true;
    }
    if (api_ == nullptr) {
        reading.error = QStringLiteral("Text recognition is not available (%1). Install the "
                                       "package libtesseract5.")
                            .arg(loadError_);
        return reading;
    }
    if (picture.isNull() || picture.width() < kSmallestSide || picture.height() < kSmallestSide) {
        reading.error = QStringLiteral("The area is too small to hold text.");
        return reading;
    }
    reading.error = useLanguage(language);
    if (!reading.error.isEmpty()) {
        return reading;
    }
    const TextPicturePrep::Prepared prepared = TextPicturePrep::prepare(picture);
    // Preparation does not look at the flag, so a cancel that came in meanwhile is caught before
    // the costly recognition.
    if (cancel != nullptr && cancel->load()) {
        reading.cancelled = true;
        return reading;
    }
    api_->TessBaseAPISetPageSegMode(handle_, tesseract::PSM_AUTO);
    // One byte per pixel. The row length is passed on its own because QImage pads rows, so it can
    // be more than the width.
    api_->TessBaseAPISetImage(handle_, prepared.image.constBits(), prepared.image.width(),
                              prepared.image.height(), 1,
                              static_cast<int>(prepared.image.bytesPerLine()));
    // Screens are about 96 pixels to the inch; the scaled picture proportionally more.
    api_->TessBaseAPISetSourceResolution(handle_, qRound(96 * prepared.scale));
    ETEXT_DESC* monitor = api_->TessMonitorCreate();
    if (cancel != nullptr) {
        api_->TessMonitorSetCancelFunc(monitor, &cancelRequested);
        // The C interface wants a plain void*; cancelRequested() does no more than read the flag.
        api_->TessMonitorSetCancelThis(monitor, const_cast<std::atomic_bool*>(cancel));
    }
    const int failed = api_->TessBaseAPIRecognize(handle_, monitor);
    api_->TessMonitorDelete(monitor);
    // Tested before the result code, so a cancelled run is not reported as an error and none of
    // its words are collected.
    if (cancel != nullptr && cancel->load()) {
        reading.cancelled = true;
    } else if (failed != 0) {
        reading.error = QStringLiteral("The picture could not be read.");
    } else {
        collect(reading, prepared.scale);
    }
    // Frees the picture and the results but keeps the language data for the next read.
    api_->TessBaseAPIClear(handle_);
    return reading;
}

void TextEngine::collect(TextReading& reading, double scale) {
    TessResultIterator* words = api_->TessBaseAPIGetIterator(handle_);
    if (words == nullptr) {
        return;
    }
    // Both counters start below zero because the first word already opens a block and a line. Line
    // numbers run on across blocks, so two lines never share one.
    int line = -1;
    int block = -1;
    // A view of the same iterator: it moves along with words and must not be deleted on its own.
    const TessPageIterator* page = api_->TessResultIteratorGetPageIteratorConst(words);
    do {
        if (api_->TessPageIteratorIsAtBeginningOf(page, tesseract::RIL_BLOCK) != 0) {
            ++block;
        }
        if (api_->TessPageIteratorIsAtBeginningOf(page, tesseract::RIL_TEXTLINE) != 0) {
            ++line;
        }
        char* utf8 = api_->TessResultIteratorGetUTF8Text(words, tesseract::RIL_WORD);
        if (utf8 == nullptr) {
            // In a do-while loop, continue still evaluates the condition, so the iterator moves
            // on.
            continue;
        }
        const QString text = QString::fromUtf8(utf8).trimmed();
        // The engine allocated this text; it is released once the QString holds a copy.
        api_->TessDeleteText(utf8);
        const float confidence = api_->TessResultIteratorConfidence(words, tesseract::RIL_WORD);
        int left = 0;
        int top = 0;
        int right = 0;
        int bottom = 0;
        if (text.isEmpty() || isNoise(text, confidence) ||
            api_->TessPageIteratorBoundingBox(page, tesseract::RIL_WORD, &left, &top, &right,
                                              &bottom) == 0) {
            continue;
        }
        ReadWord word;
        word.text = text;
        // Rounds outwards so that the box covers the whole word. The engine's right and bottom are
        // exclusive while QRect's corner is inclusive, hence the -1. At scale 2, left 11 and right
        // 31 become 5 and 15.
        word.box = QRect(QPoint(static_cast<int>(left / scale), static_cast<int>(top / scale)),
                         QPoint(static_cast<int>(std::ceil(right / scale)) - 1,
                                static_cast<int>(std::ceil(bottom / scale)) - 1));
        word.line = std::max(line, 0);
        word.block = std::max(block, 0);
        reading.words << word;
    } while (api_->TessResultIteratorNext(words, tesseract::RIL_WORD) != 0);
    api_->TessResultIteratorDelete(words);
}

}  // namespace tandrel
