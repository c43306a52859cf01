#pragma once

#include <QString>
#include <exception>

namespace tandrel {

// An exception chosen by the error mapping, kept with its dynamic type so it can be thrown
// later, plus the class name and message that the log and the notice need.
class MappedException {
  public:
    template <class E>
    static MappedException of(const E& exception) {
        return MappedException(std::make_exception_ptr(exception), exception.typeName(),
                               exception.message());
    }

    const QString& typeName() const { return typeName_; }
    const QString& message() const { return message_; }
    std::exception_ptr pointer() const { return exception_; }
    [[noreturn]] void raise() const { std::rethrow_exception(exception_); }

  private:
    MappedException(std::exception_ptr exception, QString typeName, QString message)
        : exception_(std::move(exception)),
          typeName_(std::move(typeName)),
          message_(std::move(message)) {}

    std::exception_ptr exception_;
    QString typeName_;
    QString message_;
};

}  // namespace tandrel
