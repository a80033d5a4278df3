/*
 * Maps channel kinds to two number ranges, the raw values 0 to 3 and the chat service's 1 to 4.
 */
#include "search_client/Model/Search/Results/ChannelType.h"

namespace searchclient {

std::int64_t rawValue(ChannelType type) { return static_cast<std::int64_t>(type); }

std::optional<ChannelType> channelTypeFromRawValue(std::int64_t value) {
  if (value < 0 || value > 3) return std::nullopt;
  return static_cast<ChannelType>(value);
}

// An external channel, raw value 3, gives 4.
std::int64_t getValueOf(ChannelType type) { return rawValue(type) + 1; }

std::optional<ChannelType> channelTypeFrom(std::int64_t value) {
  // Checked before the subtraction, which the smallest integer would overflow.
  if (value < 1 || value > 4) return std::nullopt;
  // Going back, 4 becomes raw value 3, external.
  return channelTypeFromRawValue(value - 1);
}

}  // namespace searchclient
