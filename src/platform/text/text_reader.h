#pragma once

#include <QCoro/QCoroTask>
#include <QImage>
#include <QString>

#include <atomic>
#include <memory>

#include "platform/text/text_reading.h"

class QThreadPool;

namespace tandrel {

class TextEngine;

// Reads text off a picture on a thread of its own, with the engine kept warm between
// readings, so the interface never waits. One reading at a time; cancel() stops the current
// one (Esc).
class TextReader {
  public:
    TextReader();
    ~TextReader();
    TextReader(const TextReader&) = delete;
    TextReader& operator=(const TextReader&) = delete;

    // The program's reader.
    static TextReader& instance();

    QCoro::Task<TextReading> read(QImage picture, QString language);
    // The same, waiting on the calling thread (tools and the benchmark).
    TextReading readNow(const QImage& picture, const QString& language);
    void cancel();
    bool isReading() const { return reading_.load(); }

  private:
    struct Shared;
    std::shared_ptr<Shared> shared_;
    std::atomic_bool reading_{false};
};

}  // namespace tandrel
