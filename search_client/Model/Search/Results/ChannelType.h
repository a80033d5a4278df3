#pragma once

#include <cstdint>
#include <optional>

namespace searchclient {

// The kinds of channel of the chat service.
enum class ChannelType {
  organization = 0,
  team = 1,
  personal = 2,
  external = 3,
};

std::int64_t rawValue(ChannelType type);
// Absent for anything but 0 to 3.
std::optional<ChannelType> channelTypeFromRawValue(std::int64_t value);
// The number the chat service uses for the kind: the raw value plus one.
std::int64_t getValueOf(ChannelType type);
// The kind the chat service means by `value`; absent for any other number.
std::optional<ChannelType> channelTypeFrom(std::int64_t value);

}  // namespace searchclient
