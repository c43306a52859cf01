#pragma once

#include <tesseract/capi.h>

#include <QString>

// Every Tesseract function text recognition calls, reached through a table so that only a
// process that reads text from a picture opens the library (and its own dependencies).
#define TANDREL_TESSERACT_FUNCTIONS(X)                                                            \
    X(TessVersion) X(TessDeleteText) X(TessDeleteTextArray) X(TessBaseAPICreate)                 \
    X(TessBaseAPIDelete) X(TessBaseAPIInit4) X(TessBaseAPIEnd) X(TessBaseAPISetVariable)        \
    X(TessBaseAPISetPageSegMode) X(TessBaseAPISetImage) X(TessBaseAPISetSourceResolution)       \
    X(TessBaseAPIRecognize) X(TessBaseAPIClear) X(TessBaseAPIGetIterator)                        \
    X(TessResultIteratorDelete) X(TessResultIteratorNext) X(TessResultIteratorGetUTF8Text)      \
    X(TessResultIteratorGetPageIteratorConst) X(TessResultIteratorConfidence)                    \
    X(TessPageIteratorBoundingBox) X(TessPageIteratorIsAtBeginningOf)                            \
    X(TessMonitorCreate) X(TessMonitorDelete) X(TessMonitorSetCancelFunc)                        \
    X(TessMonitorSetCancelThis)

namespace tandrel {

struct TesseractApi {
#define TANDREL_TESSERACT_SLOT(name) decltype(&::name) name = nullptr;
    TANDREL_TESSERACT_FUNCTIONS(TANDREL_TESSERACT_SLOT)
#undef TANDREL_TESSERACT_SLOT
};

// Opens libtesseract on the first call (from any thread). Null when it cannot be opened;
// `error`, when given, then says why.
const TesseractApi* loadTesseract(QString* error = nullptr);

}  // namespace tandrel
