#pragma once

#include <cstdint>
#include <optional>

namespace searchclient {

// The categories of low-code applications; the result cells mark the last three with a badge.
enum class BuildrAppCategory {
  standard = 1,
  shared = 2,
  groupShared = 3,
  customApp = 4,
};

std::int64_t rawValue(BuildrAppCategory category);
// Absent for anything but 1 to 4.
std::optional<BuildrAppCategory> buildrAppCategoryFromRawValue(std::int64_t value);

}  // namespace searchclient
