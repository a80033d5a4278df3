/*
 * Steps through the head byte by byte, counting against the bound until its closing empty line.
 * The state lasts between calls, so that ending may be split across reads.
 */
#include "localkelo/RequestHead.h"

#include <limits>

namespace localkelo {

std::size_t RequestHead::room() const {
  if (ended()) return std::numeric_limits<std::size_t>::max();
  return seen_ < bound_ ? bound_ - seen_ : 0;
}

void RequestHead::saw(std::string_view bytes) {
  for (const char byte : bytes) {
    // Bytes after the end belong to the body and are not counted.
    if (ended()) return;
    ++seen_;
    switch (state_) {
      case State::lineStart:
        // A bare line feed here starts another line and does not end the head.
        state_ = byte == '\r'   ? State::carriageReturnAtLineStart
                 : byte == '\n' ? State::lineStart
                                : State::inLine;
        break;
      case State::carriageReturnAtLineStart:
        state_ = byte == '\n' ? State::ended : State::inLine;
        break;
      case State::inLine:
        if (byte == '\n') state_ = State::lineStart;
        break;
      case State::ended:
        break;
    }
  }
}

}  // namespace localkelo
