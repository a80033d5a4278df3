#pragma once

#include <optional>
#include <string>

namespace searchkit {

// The font names of the framework's labels; an absent name means the framework's default.
class KSFontConfig {
 public:
  std::optional<std::string> regularFontName;
  std::optional<std::string> boldFontName;
  std::optional<std::string> lightFontName;
  std::optional<std::string> mediumBoldFontName;
  std::optional<std::string> thinFontName;
};

}  // namespace searchkit
