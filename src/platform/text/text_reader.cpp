#include "platform/text/text_reader.h"

#include <QCoro/QCoroFuture>
#include <QMutex>
#include <QMutexLocker>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>

#include "platform/text/text_engine.h"

namespace tandrel {

// The engine and its cancel flag outlive the reader while a reading still runs.
struct TextReader::Shared {
    QMutex mutex;
    TextEngine engine;
    std::atomic_bool cancel{false};
    QThreadPool pool;

    TextReading read(const QImage& picture, const QString& language) {
        QMutexLocker lock(&mutex);
        return engine.read(picture, language, &cancel);
    }
};

TextReader::TextReader() : shared_(std::make_shared<Shared>()) {
    shared_->pool.setMaxThreadCount(1);
    // The engine's thread stays: Tesseract keeps per-thread state that is costly to rebuild.
    shared_->pool.setExpiryTimeout(-1);
}

TextReader::~TextReader() {
    shared_->cancel = true;
    shared_->pool.waitForDone();
}

TextReader& TextReader::instance() {
    static TextReader reader;
    return reader;
}

QCoro::Task<TextReading> TextReader::read(QImage picture, QString language) {
    shared_->cancel = false;
    reading_ = true;
    const std::shared_ptr<Shared> shared = shared_;
    // Named before it is awaited: GCC 12 can destroy temporaries of a co_await expression twice.
    QFuture<TextReading> reading = QtConcurrent::run(
        &shared->pool, [shared, picture, language] { return shared->read(picture, language); });
    TextReading result = co_await reading;
    reading_ = false;
    co_return result;
}

TextReading TextReader::readNow(const QImage& picture, const QString& language) {
    shared_->cancel = false;
    return shared_->read(picture, language);
}

void TextReader::cancel() { shared_->cancel = true; }

}  // namespace tandrel
