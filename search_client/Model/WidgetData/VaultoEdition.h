#pragma once

#include <cstdint>
#include <optional>

namespace searchclient {

enum class VaultoEdition { enterprise = 0, team = 1 };

// Absent for anything but 0 and 1.
std::optional<VaultoEdition> vaultoEditionFromRawValue(std::int64_t value);

}  // namespace searchclient
