// A body sent in chunks as a client frames it: its framing rewritten for the HTTP library.
#include <cstdlib>
#include <string>
#include <string_view>

#include "fuzz/FuzzInput.h"
#include "localkelo/ChunkFraming.h"

namespace {

std::string rewritten(std::string_view raw, std::size_t lineBound, std::size_t piece, bool& lineTooLong) {
  localkelo::ChunkFraming framing(lineBound);
  std::string out;
  for (std::size_t at = 0; at < raw.size(); at += piece) framing.rewrite(raw.substr(at, piece), out);
  lineTooLong = framing.lineTooLong();
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  // The first two bytes pick the line bound and how the bytes are split into reads.
  const std::size_t lineBound = data[0] % 64 + 1;
  const std::size_t piece = data[1] % 17 + 1;
  const auto raw = keyvantfuzz::textOf(data + 2, size - 2);
  bool wholeTooLong = false;
  bool piecesTooLong = false;
  const std::string whole = rewritten(raw, lineBound, raw.size() + 1, wholeTooLong);
  const std::string pieces = rewritten(raw, lineBound, piece, piecesTooLong);
  // However the bytes come, they are rewritten alike; a rewritten line is never longer than a raw
  // one but for a carriage return, so nothing grows faster than what was sent.
  if (whole != pieces || wholeTooLong != piecesTooLong) std::abort();
  if (whole.size() > 2 * raw.size() + 2) std::abort();
  return 0;
}
