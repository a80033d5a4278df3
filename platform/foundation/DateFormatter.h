#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// Formats and parses dates with a fixed LDML pattern ("yyyy-MM-dd HH:mm:ss.SSS", "d MMM yyyy,h:mm a")
// in one locale and time zone. Safe to share between threads.
class DateFormatter {
 public:
  // Absent locale and time zone take the device's current ones (platform::Locale) at construction.
  // An unknown time zone is treated as UTC; an unknown locale uses the root locale's names.
  explicit DateFormatter(std::string_view pattern, std::optional<std::string> localeIdentifier = std::nullopt,
                         std::optional<std::string> timeZoneIdentifier = std::nullopt);
  ~DateFormatter();
  DateFormatter(DateFormatter&&) noexcept;
  DateFormatter& operator=(DateFormatter&&) noexcept;

  // Empty when the pattern is invalid (an unquoted letter that is not a field, say).
  std::string string(std::int64_t fromMilliseconds) const;
  // Milliseconds since 1970; absent unless the whole text matches the pattern with valid field values.
  std::optional<std::int64_t> date(std::string_view fromString) const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace platform
