#pragma once

#include <cstddef>
#include <string_view>

namespace localkelo {

// Follows the first bytes of a request, its request line and header lines, to the empty line that
// ends them, and says when they pass their bound before it: the HTTP library bounds each line, but
// not how many there are.
class RequestHead {
 public:
  explicit RequestHead(std::size_t bound) : bound_(bound) {}

  // How many more bytes may be read before the head passes its bound; no limit once it ended.
  std::size_t room() const;
  // The next bytes read, no more than room().
  void saw(std::string_view bytes);
  bool ended() const { return state_ == State::ended; }
  // Its bound is reached and it has not ended.
  bool tooLarge() const { return !ended() && seen_ >= bound_; }

 private:
  // A line ends at "\n"; the head ends at a line that is "\r\n" alone, as the library reads it.
  enum class State { lineStart, carriageReturnAtLineStart, inLine, ended };

  const std::size_t bound_;
  std::size_t seen_ = 0;
  State state_ = State::lineStart;
};

}  // namespace localkelo
