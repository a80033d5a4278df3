/*
 * Formats a double as its shortest exact text, independent of the locale.
 */
#include "search_client/Utils/DecimalText.h"

#include <array>
#include <charconv>

namespace searchclient {

std::string DecimalText::of(double value) {
  std::array<char, 64> buffer{};
  const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
  std::string text(buffer.data(), result.ptr);
  // Marks plain whole numbers as decimals: 12 becomes "12.0", while "0.5", "1e+20", "inf" and
  // "nan" already contain one of these characters and stay unchanged.
  if (text.find_first_of(".eEn") == std::string::npos) text += ".0";
  return text;
}

}  // namespace searchclient
