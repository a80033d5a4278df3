#pragma once

#include <string>

namespace searchkittest {

// Path segments that no transfer resolves as a dot segment, but that some server on the way reads
// as one: it drops ";" parameters, decodes twice, folds overlong or fullwidth dots, or cuts at NUL
// or trims blanks.
struct ClimbingSpelling {
  const char* what;
  const char* segment;
};

inline constexpr ClimbingSpelling kClimbingSpellings[] = {
    {"dot-dot with an empty parameter", "..;"}, {"dot-dot with a parameter", "..;x=1"},
    {"a dot with an empty parameter", ".;"},    {"dot-dot escaped twice", "%252e%252e"},
    {"overlong dots", "%c0%ae%c0%ae"},          {"dot-dot cut at NUL", "..%00"},
    {"dot-dot and a blank", "..%20"},           {"a tab between the dots", ".%09."},
    {"fullwidth dots", "%EF%BC%8E%EF%BC%8E"},
};

// `imageAddress` (scheme, host and an image path, no query), then three steps up in `segment`'s
// spelling and a path of the server's API: the address a climbing image reference takes.
inline std::string climbingAddress(const std::string& imageAddress, const ClimbingSpelling& spelling) {
  const std::string up = std::string("/") + spelling.segment;
  return imageAddress + up + up + up + "/api/v1/widgetdata";
}

}  // namespace searchkittest
