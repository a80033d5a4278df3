/*
 * Converts build types to and from integers; the range check relies on consecutive enumerators, so
 * 2 gives release and 3 gives nothing.
 */
#include "search_ui/SearchKitBuildType.h"

namespace searchkit {

std::int64_t rawValue(SearchKitBuildType type) { return static_cast<std::int64_t>(type); }

std::optional<SearchKitBuildType> searchKitBuildTypeFromRawValue(std::int64_t value) {
  if (value < rawValue(SearchKitBuildType::unspecified) || value > rawValue(SearchKitBuildType::release)) {
    return std::nullopt;
  }
  return static_cast<SearchKitBuildType>(value);
}

}  // namespace searchkit
