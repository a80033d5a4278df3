#include "platform/foundation/DateFormatter.h"

#include <unicode/locid.h>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>
#include <unicode/unistr.h>

#include <climits>
#include <cmath>
#include <mutex>
#include <utility>

#include "platform/foundation/Locale.h"
#include "platform/foundation/internal/IcuText.h"

namespace platform {
namespace {

// Well inside the range of both std::int64_t and the dates ICU can represent.
constexpr double kLargestMilliseconds = 1e17;

using internal::icuText;

// English time formats read "5:30 PM" with a plain space on the platform, where newer ICU data
// writes U+202F NARROW NO-BREAK SPACE.
void usePlainSpaces(icu::UnicodeString& text) {
  text.findAndReplace(icu::UnicodeString(u'\u202F'), icu::UnicodeString(u' '));
}

std::unique_ptr<icu::TimeZone> makeTimeZone(const std::string& identifier) {
  std::unique_ptr<icu::TimeZone> zone(icu::TimeZone::createTimeZone(icuText(identifier)));
  if (*zone == icu::TimeZone::getUnknown())
    zone.reset(icu::TimeZone::createTimeZone(icu::UnicodeString(u"UTC")));
  return zone;
}

}  // namespace

struct DateFormatter::Impl {
  // ICU formatters keep a mutable calendar, so even formatting must not run on two threads at once.
  std::mutex mutex;
  std::unique_ptr<icu::SimpleDateFormat> format;
  bool plainSpacesOnly = false;
};

DateFormatter::DateFormatter(std::string_view pattern, std::optional<std::string> localeIdentifier,
                             std::optional<std::string> timeZoneIdentifier)
    : impl_(std::make_unique<Impl>()) {
  const icu::Locale locale(localeIdentifier.value_or(Locale::currentIdentifier()).c_str());
  impl_->plainSpacesOnly = std::string_view(locale.getLanguage()) == "en";
  auto icuPattern = icuText(pattern);
  // A plain space in the pattern also matches a narrow one in parsed text, but not the reverse.
  if (impl_->plainSpacesOnly) usePlainSpaces(icuPattern);
  UErrorCode status = U_ZERO_ERROR;
  auto format = std::make_unique<icu::SimpleDateFormat>(icuPattern, locale, status);
  if (U_FAILURE(status)) return;
  format->adoptTimeZone(makeTimeZone(timeZoneIdentifier.value_or(Locale::currentTimeZone())).release());
  format->setLenient(false);
  impl_->format = std::move(format);
}

DateFormatter::~DateFormatter() = default;
DateFormatter::DateFormatter(DateFormatter&&) noexcept = default;
DateFormatter& DateFormatter::operator=(DateFormatter&&) noexcept = default;

std::string DateFormatter::string(std::int64_t fromMilliseconds) const {
  if (!impl_) return {};
  std::lock_guard lock(impl_->mutex);
  if (!impl_->format) return {};
  icu::UnicodeString text;
  UErrorCode status = U_ZERO_ERROR;
  impl_->format->format(static_cast<UDate>(fromMilliseconds), text, nullptr, status);
  if (U_FAILURE(status)) return {};
  if (impl_->plainSpacesOnly) usePlainSpaces(text);
  std::string out;
  return text.toUTF8String(out);
}

std::optional<std::int64_t> DateFormatter::date(std::string_view fromString) const {
  if (!impl_ || fromString.size() > static_cast<std::size_t>(INT32_MAX)) return std::nullopt;
  std::lock_guard lock(impl_->mutex);
  if (!impl_->format) return std::nullopt;
  const auto text = icuText(fromString);
  icu::ParsePosition position(0);
  const UDate parsed = impl_->format->parse(text, position);
  if (position.getErrorIndex() >= 0 || position.getIndex() != text.length() ||
      !(std::fabs(parsed) < kLargestMilliseconds)) {
    return std::nullopt;
  }
  return static_cast<std::int64_t>(std::llround(parsed));
}

}  // namespace platform
