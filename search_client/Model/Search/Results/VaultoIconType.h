#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace searchclient {

// The icon of a file or folder of the file-storage service.
enum class VaultoIconType {
  folder = 0,
  zip = 1,
  writer = 2,
  sheet = 3,
  show = 4,
  pdf = 5,
  docs = 6,
  spreadsheet = 7,
  presentation = 8,
  video = 9,
  audio = 10,
  img = 11,
  text = 12,
  script = 13,
  other = 14,
};

std::int64_t rawValue(VaultoIconType type);
// Absent for anything but 0 to 14.
std::optional<VaultoIconType> vaultoIconTypeFromRawValue(std::int64_t value);
// The icon an item's "icon" text names, compared exactly; `other` for any other text.
VaultoIconType getVaultoIconType(std::string_view iconText);

}  // namespace searchclient
