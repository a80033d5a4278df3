/*
 * Converts icon types to and from their numbers and finds the type that an icon text names.
 */
#include "search_client/Model/Search/Results/VaultoIconType.h"

#include <array>

namespace searchclient {
namespace {

// The position is the enumerator's value: "pdf" at index 5 becomes VaultoIconType::pdf. Entries
// must therefore keep the enum's order; `other`, 14, has no text here.
constexpr std::array<std::string_view, 14> kIconTexts = {
    "folder",      "zip",          "writer", "sheet", "show", "pdf",  "docs",
    "spreadsheet", "presentation", "video",  "audio", "img",  "text", "script",
};

}  // namespace

std::int64_t rawValue(VaultoIconType type) { return static_cast<std::int64_t>(type); }

std::optional<VaultoIconType> vaultoIconTypeFromRawValue(std::int64_t value) {
  if (value < 0 || value > 14) return std::nullopt;
  return static_cast<VaultoIconType>(value);
}

VaultoIconType getVaultoIconType(std::string_view iconText) {
  for (std::size_t index = 0; index < kIconTexts.size(); ++index) {
    if (kIconTexts[index] == iconText) return static_cast<VaultoIconType>(index);
  }
  return VaultoIconType::other;
}

}  // namespace searchclient
