/*
 * Counts what is read after the head against a total and a line bound: room() before each read,
 * saw() after it.
 */
#include "localkelo/RequestBody.h"

#include <algorithm>

namespace localkelo {

std::size_t RequestBody::room(std::size_t wanted) const {
  if (wanted == 1 && line_ >= lineBound_) return 0;
  // The subtraction cannot wrap as long as saw() is given no more than room() allowed.
  return std::min(wanted, bound_ - seen_);
}

void RequestBody::saw(std::string_view bytes, std::size_t wanted) {
  seen_ += bytes.size();
  if (wanted != 1) {
    line_ = 0;
    return;
  }
  for (const char byte : bytes) line_ = byte == '\n' ? 0 : line_ + 1;
}

}  // namespace localkelo
