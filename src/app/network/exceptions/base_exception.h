#pragma once

#include <QString>
#include <exception>
#include <string>

namespace tandrel {

// Base of every application exception; `message` is fit to show to the member.
class BaseException : public std::exception {
  public:
    explicit BaseException(QString message)
        : message_(std::move(message)), what_(message_.toStdString()) {}
    const QString& message() const { return message_; }
    const char* what() const noexcept override { return what_.c_str(); }
    // Class name for log lines.
    virtual QString typeName() const { return QStringLiteral("BaseException"); }

  private:
    QString message_;
    std::string what_;
};

}  // namespace tandrel
