#pragma once

#include <cstdint>
#include <optional>

namespace searchkit {

// What start-up does with the framework's debug logging.
enum class SearchKitBuildType {
  unspecified = 0,  // leaves it as it is
  debug = 1,        // turns it on
  release = 2,      // turns it off
};

std::int64_t rawValue(SearchKitBuildType type);
// Absent for any value but 0, 1 and 2.
std::optional<SearchKitBuildType> searchKitBuildTypeFromRawValue(std::int64_t value);

}  // namespace searchkit
