#pragma once

#include <QString>
#include <QVariant>

#include <variant>

namespace tandrel {

// The error side of a method call: a machine-readable code, a text fit for a log and optional
// details.
struct MethodError {
    QString code;
    QString message;
    QVariant details;
};

// What a method call answers: either a value (possibly null) or an error.
class MethodResult {
  public:
    // A success without a value.
    MethodResult() = default;
    static MethodResult success(QVariant value = {});
    static MethodResult failure(QString code, QString message, QVariant details = {});

    bool isSuccess() const { return std::holds_alternative<QVariant>(data_); }
    bool isError() const { return !isSuccess(); }

    // The value of a successful call; a null QVariant for an error.
    QVariant value() const;
    // The error of a failed call; an empty error for a success.
    MethodError error() const;

  private:
    explicit MethodResult(std::variant<QVariant, MethodError> data) : data_(std::move(data)) {}

    std::variant<QVariant, MethodError> data_;
};

}  // namespace tandrel
