/*
 * Converts a raw number into an edition.
 */
#include "search_client/Model/WidgetData/VaultoEdition.h"

namespace searchclient {

std::optional<VaultoEdition> vaultoEditionFromRawValue(std::int64_t value) {
  // The test must precede the cast: casting 2 would give a value that matches no enumerator.
  if (value != 0 && value != 1) return std::nullopt;
  return static_cast<VaultoEdition>(value);
}

}  // namespace searchclient
