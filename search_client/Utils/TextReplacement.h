#pragma once

#include <string>
#include <string_view>

namespace searchclient {

// Plain, case-sensitive replacement in texts from the server.
class TextReplacement {
 public:
  // Every occurrence of a non-empty `target`, left to right; a replacement is never searched again.
  static std::string replacingOccurrences(const std::string& text, std::string_view target,
                                          std::string_view replacement);
};

}  // namespace searchclient
