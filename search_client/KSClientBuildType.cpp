/*
 * Converts build types to and from integers. The switch names each value by hand, so a new
 * enumerator without a case here would convert to a number but not back.
 */
#include "search_client/KSClientBuildType.h"

namespace searchclient {

std::int64_t rawValue(KSClientBuildType type) { return static_cast<std::int64_t>(type); }

std::optional<KSClientBuildType> ksClientBuildTypeFromRawValue(std::int64_t value) {
  switch (value) {
    case 0:
      return KSClientBuildType::unspecified;
    case 1:
      return KSClientBuildType::debug;
    case 2:
      return KSClientBuildType::release;
    default:
      return std::nullopt;
  }
}

}  // namespace searchclient
