#include "app/core/utils/date_format.h"

#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>

namespace tandrel {

namespace {

icu::UnicodeString toIcu(const QString& text) {
    return icu::UnicodeString(reinterpret_cast<const char16_t*>(text.utf16()), int32_t(text.size()));
}

QString toQt(const icu::UnicodeString& text) {
    return QString(reinterpret_cast<const QChar*>(text.getBuffer()), text.length());
}

}  // namespace

DateFormat::DateFormat(const QString& pattern, const QString& zone) {
    UErrorCode status = U_ZERO_ERROR;
    auto format = std::make_unique<icu::SimpleDateFormat>(toIcu(pattern), icu::Locale("en"), status);
    if (U_FAILURE(status)) {
        return;
    }
    if (!zone.isEmpty()) {
        format->adoptTimeZone(icu::TimeZone::createTimeZone(toIcu(zone)));
    }
    format->setLenient(false);
    format_ = std::move(format);
}

DateFormat::~DateFormat() = default;
DateFormat::DateFormat(DateFormat&&) noexcept = default;
DateFormat& DateFormat::operator=(DateFormat&&) noexcept = default;

QString DateFormat::format(qint64 msSinceEpoch) const {
    if (!format_) {
        return {};
    }
    icu::UnicodeString text;
    format_->format(UDate(msSinceEpoch), text);
    return toQt(text);
}

std::optional<qint64> DateFormat::parse(const QString& text) const {
    if (!format_ || text.isEmpty()) {
        return std::nullopt;
    }
    const icu::UnicodeString input = toIcu(text);
    icu::ParsePosition position(0);
    const UDate instant = format_->parse(input, position);
    if (position.getErrorIndex() >= 0 || position.getIndex() != input.length()) {
        return std::nullopt;
    }
    return qint64(instant);
}

}  // namespace tandrel
