// The start of a request as a client sends it: where its head ends, and where its bound stops it.
#include <cstdlib>
#include <string>
#include <string_view>

#include "fuzz/FuzzInput.h"
#include "localkelo/RequestHead.h"

namespace {

// Where the HTTP library stops reading header lines: after the first line that is "\r\n" alone.
std::size_t libraryHeadEnd(std::string_view bytes) {
  std::size_t lineStart = 0;
  while (lineStart < bytes.size()) {
    const auto lineEnd = bytes.find('\n', lineStart);
    if (lineEnd == std::string_view::npos) break;
    if (bytes.substr(lineStart, lineEnd + 1 - lineStart) == "\r\n") return lineEnd + 1;
    lineStart = lineEnd + 1;
  }
  return std::string_view::npos;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  // The first byte picks a bound, so that heads end before, at and past it.
  const std::size_t bound = data[0];
  const auto bytes = keyvantfuzz::textOf(data + 1, size - 1);
  localkelo::RequestHead head(bound);
  std::size_t fed = 0;
  // A byte at a time while the head lasts, as the library reads it, then the rest at once.
  while (fed < bytes.size() && head.room() > 0) {
    const std::size_t count = head.ended() ? bytes.size() - fed : 1;
    head.saw(bytes.substr(fed, count));
    fed += count;
  }
  const auto end = libraryHeadEnd(bytes);
  const bool endsInBound = end != std::string_view::npos && end <= bound;
  if (head.ended() != endsInBound) std::abort();
  if (head.tooLarge() != (!endsInBound && fed >= bound)) std::abort();
  if (!head.ended() && fed > bound) std::abort();
  return 0;
}
