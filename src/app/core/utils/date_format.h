#pragma once

#include <QString>
#include <QtGlobal>
#include <memory>
#include <optional>
#include <unicode/uversion.h>

U_NAMESPACE_BEGIN
class SimpleDateFormat;
U_NAMESPACE_END

namespace tandrel {

// An ICU date pattern in English (month names, AM/PM marker) bound to one time zone. Qt's own
// formats read "a" and "MMM" differently, so the patterns go through ICU.
class DateFormat {
  public:
    // `zone` is an IANA time zone id; empty means the machine's zone.
    explicit DateFormat(const QString& pattern, const QString& zone = {});
    ~DateFormat();
    DateFormat(DateFormat&&) noexcept;
    DateFormat& operator=(DateFormat&&) noexcept;

    // Empty when the pattern or zone could not be set up.
    QString format(qint64 msSinceEpoch) const;
    // The instant the whole text names, read strictly; nothing when it does not follow the
    // pattern.
    std::optional<qint64> parse(const QString& text) const;

  private:
    std::unique_ptr<icu::SimpleDateFormat> format_;
};

}  // namespace tandrel
