#pragma once

#include <string_view>
#include <vector>

namespace keyvant {

// Taking texts apart the way the platform's string operations do.
class TextComponents {
 public:
  // Every piece between separators, as it stands: "" gives one empty piece, "a," gives "a" and "".
  static std::vector<std::string_view> separatedBy(std::string_view text, char separator);
  // Without the characters of `set` at either end.
  static std::string_view trimming(std::string_view text, std::string_view set);
};

}  // namespace keyvant
