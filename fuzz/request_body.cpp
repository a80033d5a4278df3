// What follows a request's head as a client sends it: where its bounds, in all and on each line,
// stop the HTTP library's reads.
#include <algorithm>
#include <cstdlib>
#include <string_view>

#include "fuzz/FuzzInput.h"
#include "localkelo/RequestBody.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  // The first two bytes pick the bounds, so that bodies and lines end before, at and past them.
  const std::size_t bound = data[0];
  const std::size_t lineBound = data[1] % 32;
  const auto bytes = keyvantfuzz::textOf(data + 2, size - 2);
  localkelo::RequestBody body(bound, lineBound);
  std::size_t read = 0;
  // The library's line so far, its line feed left out, and the bytes read one at a time since the
  // last line feed, which a block of one byte adds to.
  std::size_t line = 0;
  std::size_t readSingly = 0;
  bool inLine = true;
  // As the library reads chunks: a line a byte at a time to its line feed, then a block as long as
  // the byte after it says.
  while (read < bytes.size()) {
    const std::size_t wanted = inLine ? 1 : static_cast<unsigned char>(bytes[read]) % 64 + 1;
    const std::size_t count = std::min({body.room(wanted), wanted, bytes.size() - read});
    if (count == 0) {
      // Refused only at a bound.
      if (read != bound && !(wanted == 1 && readSingly == lineBound)) std::abort();
      break;
    }
    const auto piece = bytes.substr(read, count);
    body.saw(piece, wanted);
    read += count;
    const bool lineFeed = piece == "\n";
    readSingly = wanted != 1 || lineFeed ? 0 : readSingly + 1;
    if (inLine) line = lineFeed ? 0 : line + 1;
    inLine = !(inLine && lineFeed);
    if (read > bound || line > lineBound) std::abort();
  }
  return 0;
}
