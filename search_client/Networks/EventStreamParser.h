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
// leading space. Bytes that are not UTF-8 read as U+FFFD. A line or an event's data past its bound
// fails the stream: a server that never ends them cannot make the client hold all it sends.
class EventStreamParser {
 public:
  static constexpr std::size_t kMaximumLineLength = 1024 * 1024;
  static constexpr std::size_t kMaximumDataLength = 4 * 1024 * 1024;
  // A day: no reconnection waits longer, and the value stays safe to turn into a duration.
  static constexpr std::int64_t kMaximumRetryTime = 24 * 60 * 60 * 1000;

  struct Output {
    // The events completed by the chunk, in stream order.
    std::vector<ServerSentEvent> events;
    // The last valid reconnection time the chunk's lines gave, in milliseconds; it counts once its
    // line is read, whether or not its event ends.
    std::optional<std::int64_t> retry;
    // The stream passed a bound: nothing more is read from it.
    bool exceededLimit = false;
  };

  Output feed(std::string_view bytes);
  // Forgets everything, for a new connection.
  void reset();

 private:
  void appendToLine(std::string_view bytes);
  void endLine(Output& output);
  void processField(std::string_view name, std::string_view value, Output& output);
  void endEvent(Output& output);
  // Drops what is held: a stream past a bound is not read further.
  void exceedLimit();

  std::string line_;
  // A CR ended the last line: an LF right after it belongs to the same line end.
  bool lineFeedMayFollow_ = false;
  bool atStreamStart_ = true;

  std::optional<std::string> id_;
  std::string eventType_;
  std::optional<std::string> data_;
  bool exceededLimit_ = false;
};

}  // namespace searchclient
