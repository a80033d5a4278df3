#pragma once

#include <cstdint>
#include <optional>

namespace searchclient {

// How the host builds: switches the client's debug logging at initialisation.
enum class KSClientBuildType {
  unspecified = 0,  // leaves debug logging as it is
  debug = 1,
  release = 2,
};

std::int64_t rawValue(KSClientBuildType type);
// Absent for any value but 0, 1 and 2.
std::optional<KSClientBuildType> ksClientBuildTypeFromRawValue(std::int64_t value);

}  // namespace searchclient
