/*
 * Turns a raw number into a workspace type.
 */
#include "search_client/Model/WidgetData/ChartrWorkspaceType.h"

namespace searchclient {

std::optional<ChartrWorkspaceType> chartrWorkspaceTypeFromRawValue(std::int64_t value) {
  // Tested before the cast, which would cut 4294967296 to 0, personal.
  if (value != 0 && value != 1) return std::nullopt;
  return static_cast<ChartrWorkspaceType>(value);
}

}  // namespace searchclient
