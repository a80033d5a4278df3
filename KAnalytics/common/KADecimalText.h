#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace kanalytics {

// Whole decimal texts as the SDK reads them back from the keychain, the lists and server answers.
class KADecimalText {
 public:
  // Absent unless the whole text is one signed 64-bit decimal number.
  static std::optional<std::int64_t> parse(std::string_view text);
};

}  // namespace kanalytics
