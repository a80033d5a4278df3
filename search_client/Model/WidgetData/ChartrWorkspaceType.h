#pragma once

#include <cstdint>
#include <optional>

namespace searchclient {

// A workspace of the user's own, or one shared with the user.
enum class ChartrWorkspaceType { personal = 0, shared = 1 };

// Absent for anything but 0 and 1.
std::optional<ChartrWorkspaceType> chartrWorkspaceTypeFromRawValue(std::int64_t value);

}  // namespace searchclient
