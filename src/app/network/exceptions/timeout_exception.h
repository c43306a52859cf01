#pragma once

#include <QString>
#include <exception>
#include <string>

namespace tandrel {

// Send and receive timeouts. Deliberately not a BaseException: callers treat it on its own.
class TimeoutException : public std::exception {
  public:
    explicit TimeoutException(QString message)
        : message_(std::move(message)), what_(message_.toStdString()) {}
    const QString& message() const { return message_; }
    const char* what() const noexcept override { return what_.c_str(); }
    // Class name for log lines.
    QString typeName() const { return QStringLiteral("TimeoutException"); }

  private:
    QString message_;
    std::string what_;
};

}  // namespace tandrel
