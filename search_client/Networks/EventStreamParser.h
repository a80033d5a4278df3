#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "search_client/Networks/ServerSentEvent.h"

namespace searchclient {

// Reads a server-sent event stream as it arrives, in chunks cut anywhere. Lines end at CR LF, LF or
// CR; a blank line ends an event; a line starting with ":" is a comment; a field's value loses one
// leading space. An event whose bytes are not UTF-8 is dropped whole.
class EventStreamParser {
 public:
  struct Output {
    // The events completed by the chunk, in stream order.
    std::vector<ServerSentEvent> events;
    // The last valid reconnection time among them, in milliseconds.
    std::optional<std::int64_t> retry;
  };

  Output feed(std::string_view bytes);
  // Forgets everything, for a new connection.
  void reset();

 private:
  void appendToLine(std::string_view bytes);
  void endLine(Output& output);
  void processField(std::string_view name, std::string_view value);
  void endEvent(Output& output);

  std::string line_;
  // A CR ended the last line: an LF right after it belongs to the same line end.
  bool lineFeedMayFollow_ = false;
  bool atStreamStart_ = true;

  std::optional<std::string> id_;
  std::string eventType_;
  std::optional<std::string> data_;
  std::optional<std::int64_t> retry_;
  bool malformed_ = false;
};

}  // namespace searchclient
