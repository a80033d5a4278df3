/*
 * Converts text between UTF-8 and ICU's UTF-16 strings, one helper each way; ill-formed UTF-8
 * becomes U+FFFD, so a round trip may alter it.
 */
#pragma once

#include <unicode/unistr.h>

#include <cstdint>
#include <string>
#include <string_view>

namespace platform::internal {

inline icu::UnicodeString icuText(std::string_view text) {
  return icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<std::int32_t>(text.size())));
}

inline std::string utf8Text(const icu::UnicodeString& text) {
  std::string out;
  text.toUTF8String(out);
  return out;
}

}  // namespace platform::internal
