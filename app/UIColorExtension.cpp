#include "app/UIColorExtension.h"

#include <cstdint>
#include <string_view>

#include "app/Utils/UnicodeText.h"

namespace keyvant {
namespace {

int hexDigitValue(char character) {
  if (character >= '0' && character <= '9') return character - '0';
  if (character >= 'a' && character <= 'f') return character - 'a' + 10;
  if (character >= 'A' && character <= 'F') return character - 'A' + 10;
  return -1;
}

// The leading hexadecimal number, as a scanner reads it: it stops at the first other character
// and gives 0 when there is none; a number too large for 32 bits stays at the largest value.
std::uint32_t leadingHexNumber(std::string_view text) {
  std::uint64_t value = 0;
  for (const char character : text) {
    const int digit = hexDigitValue(character);
    if (digit < 0) break;
    value = value * 16 + static_cast<std::uint64_t>(digit);
    if (value > UINT32_MAX) return UINT32_MAX;
  }
  return static_cast<std::uint32_t>(value);
}

}  // namespace

platform::ui::Color UIColorExtension::fromHexString(const std::string& hexString) {
  const auto digits = UnicodeText::trimming(
      hexString, [](char32_t codePoint) { return !UnicodeText::isAlphanumeric(codePoint); });
  const std::uint32_t v = leadingHexNumber(digits);
  std::uint32_t alpha = 255;
  std::uint32_t red = 0;
  std::uint32_t green = 0;
  std::uint32_t blue = 0;
  switch (UnicodeText::characters(digits).size()) {
    case 3:
      red = (v >> 8) * 17;
      green = ((v >> 4) & 0xF) * 17;
      blue = (v & 0xF) * 17;
      break;
    case 6:
      red = v >> 16;
      green = (v >> 8) & 0xFF;
      blue = v & 0xFF;
      break;
    case 8:
      alpha = v >> 24;
      red = (v >> 16) & 0xFF;
      green = (v >> 8) & 0xFF;
      blue = v & 0xFF;
      break;
    default:
      break;
  }
  return platform::ui::Color::rgba(red / 255.0, green / 255.0, blue / 255.0, alpha / 255.0);
}

}  // namespace keyvant
