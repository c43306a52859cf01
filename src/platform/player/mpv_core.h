#pragma once

#include <QString>
#include <QStringList>
#include <memory>
#include <mpv/client.h>

namespace tandrel {

// Owns one mpv core: created and initialised with the options an embedded, silent player needs,
// terminated when this goes. Calls here are the thin, typed layer over the C client API.
class MpvCore {
  public:
    MpvCore();

    // False when libmpv could not make or start a core; errorString() says why.
    bool isValid() const { return handle_ != nullptr; }
    const QString& errorString() const { return error_; }
    mpv_handle* handle() const { return handle_.get(); }

    // Answers mpv's error code (0 on success).
    int command(const QStringList& arguments);
    int setFlag(const char* name, bool value);
    int setString(const char* name, const QString& value);
    bool flag(const char* name, bool fallback = false) const;
    double number(const char* name, double fallback = 0.0) const;
    qint64 integer(const char* name, qint64 fallback = 0) const;
    QString string(const char* name) const;
    void observe(const char* name, mpv_format format);

  private:
    struct Destroy {
        void operator()(mpv_handle* handle) const;
    };
    std::unique_ptr<mpv_handle, Destroy> handle_;
    QString error_;
};

}  // namespace tandrel
