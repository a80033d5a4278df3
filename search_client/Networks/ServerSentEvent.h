#pragma once

#include <optional>
#include <string>

namespace searchclient {

// One event cut from a server-sent event stream.
struct ServerSentEvent {
  // Present when the event carried an "id" field: the stream's new last event id.
  std::optional<std::string> id;
  // Empty for an event without a name.
  std::string event;
  // Absent when the event carried no "data" field; such an event is not dispatched.
  std::optional<std::string> data;

  bool operator==(const ServerSentEvent&) const = default;
};

}  // namespace searchclient
