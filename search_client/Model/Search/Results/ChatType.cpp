/*
 * Maps chat kinds to raw numbers and to the chat service's own, which are not consecutive.
 */
#include "search_client/Model/Search/Results/ChatType.h"

namespace searchclient {

std::int64_t rawValue(ChatType type) { return static_cast<std::int64_t>(type); }

std::optional<ChatType> chatTypeFromRawValue(std::int64_t value) {
  if (value < 0 || value > 2) return std::nullopt;
  return static_cast<ChatType>(value);
}

// The one place that holds the service's numbers; chatTypeFrom searches through it.
std::int64_t getValueOf(ChatType type) {
  switch (type) {
    case ChatType::chat:
      return 1;
    case ChatType::channel:
      return 8;
    case ChatType::bot:
      return 9;
  }
  // Reached just for a value outside the enumerators, which counts as a chat.
  return 1;
}

std::optional<ChatType> chatTypeFrom(std::int64_t value) {
  // A new kind must be added to this list to be found: 8 gives channel, 2 gives nothing.
  for (const auto type : {ChatType::chat, ChatType::channel, ChatType::bot}) {
    if (getValueOf(type) == value) return type;
  }
  return std::nullopt;
}

}  // namespace searchclient
