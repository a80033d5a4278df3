#pragma once

#include <cstddef>
#include <string_view>

namespace localkelo {

// Follows what the HTTP library reads of a request after its head, and says how much more it may
// read: in all, the body with the framing of its chunks, and in each line it reads, a chunk's size
// line or the line after the last chunk, which the library keeps whole however long it goes on.
class RequestBody {
 public:
  // At most `bound` bytes in all, and lines of at most `lineBound` bytes, the line feed included.
  RequestBody(std::size_t bound, std::size_t lineBound) : bound_(bound), lineBound_(lineBound) {}

  // How many of the `wanted` bytes may be read next; none once a bound is reached. The library
  // reads a line a byte at a time and a body in blocks, so reads of one byte make up a line.
  std::size_t room(std::size_t wanted) const;
  // The bytes of the last read, no more than room(wanted).
  void saw(std::string_view bytes, std::size_t wanted);

 private:
  const std::size_t bound_;
  const std::size_t lineBound_;
  std::size_t seen_ = 0;
  // Bytes read one at a time since the last line feed.
  std::size_t line_ = 0;
};

}  // namespace localkelo
