/*
 * Accepts a text only when the number fills it completely, so "-12" gives -12 while "12a" and "+5"
 * are both refused.
 */
#include "KAnalytics/common/KADecimalText.h"

#include <charconv>

namespace kanalytics {

std::optional<std::int64_t> KADecimalText::parse(std::string_view text) {
  std::int64_t value = 0;
  const auto* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  if (text.empty() || error != std::errc() || stop != end) return std::nullopt;
  return value;
}

}  // namespace kanalytics
