#pragma once

#include <cstdint>
#include <optional>

namespace searchclient {

// The kinds of chat of the chat service.
enum class ChatType {
  chat = 0,     // between users, one-to-one or group
  channel = 1,  // its kind in ChannelType
  bot = 2,
};

std::int64_t rawValue(ChatType type);
// Absent for anything but 0, 1 and 2.
std::optional<ChatType> chatTypeFromRawValue(std::int64_t value);
// The number the chat service uses for the kind: 1, 8 or 9.
std::int64_t getValueOf(ChatType type);
// The kind the chat service means by `value`; absent for any other number.
std::optional<ChatType> chatTypeFrom(std::int64_t value);

}  // namespace searchclient
