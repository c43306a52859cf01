#pragma once

#include <QString>

#include <stdexcept>

namespace tandrel {

// A failure inside the recorder, carrying the channel error code it is reported with.
class RecorderError : public std::runtime_error {
  public:
    RecorderError(QString code, const QString& message);

    const QString& code() const { return code_; }
    QString message() const { return QString::fromUtf8(what()); }

  private:
    QString code_;
};

}  // namespace tandrel
