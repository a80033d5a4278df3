#include "localkelo/ChunkFraming.h"

#include <algorithm>
#include <array>
#include <charconv>

namespace localkelo {
namespace {

// Far beyond any body a server takes; a size past it is refused rather than overflowing.
constexpr std::uint64_t kLargestChunk = std::uint64_t{1} << 60;

bool isSpace(char byte) { return byte == ' ' || byte == '\t'; }

}  // namespace

void ChunkFraming::rewrite(std::string_view raw, std::string& out) {
  while (!raw.empty()) {
    switch (state_) {
      case State::data: {
        const auto count = static_cast<std::size_t>(std::min<std::uint64_t>(bytesLeft_, raw.size()));
        out.append(raw.substr(0, count));
        raw.remove_prefix(count);
        bytesLeft_ -= count;
        if (bytesLeft_ == 0) state_ = State::dataEnd;
        break;
      }
      case State::sizeLine:
      case State::dataEnd:
      case State::trailer: {
        const auto lineFeed = raw.find('\n');
        const auto count = lineFeed == std::string_view::npos ? raw.size() : lineFeed + 1;
        if (line_.size() + count > lineBound_) {
          state_ = State::lineTooLong;
          line_.clear();
          return;
        }
        line_.append(raw.substr(0, count));
        raw.remove_prefix(count);
        if (lineFeed != std::string_view::npos) endLine(out);
        break;
      }
      case State::ended:
      case State::broken:
      case State::lineTooLong:
        return;
    }
  }
}

void ChunkFraming::endLine(std::string& out) {
  switch (state_) {
    case State::sizeLine:
      endSizeLine(out);
      break;
    case State::dataEnd:
      if (!lineIsEmpty()) return breakOff();
      out.append("\r\n");
      state_ = State::sizeLine;
      break;
    case State::trailer:
      // A field after the last chunk is dropped; the empty line ends the body.
      if (lineIsEmpty()) {
        out.append("\r\n");
        state_ = State::ended;
      }
      break;
    default:
      break;
  }
  line_.clear();
}

// chunk-size [ BWS ";" extensions ] CRLF, as RFC 9112 gives it; the extensions are not kept.
void ChunkFraming::endSizeLine(std::string& out) {
  std::uint64_t size = 0;
  const char* const begin = line_.data();
  const char* const end = begin + line_.size();
  const auto [digitsEnd, error] = std::from_chars(begin, end, size, 16);
  const char* rest = digitsEnd;
  while (rest != end && isSpace(*rest)) ++rest;
  const std::string_view after(rest, static_cast<std::size_t>(end - rest));
  const bool lineEnds = after == "\r\n" || after == "\n";
  // from_chars takes a sign the framing has not.
  if (error != std::errc() || *begin == '-' || size > kLargestChunk || !(lineEnds || after.starts_with(';'))) {
    return breakOff();
  }
  std::array<char, 17> digits{};
  const auto written = std::to_chars(digits.data(), digits.data() + digits.size(), size, 16);
  out.append(digits.data(), written.ptr);
  out.append("\r\n");
  bytesLeft_ = size;
  state_ = size == 0 ? State::trailer : State::data;
}

void ChunkFraming::breakOff() {
  line_.clear();
  state_ = State::broken;
}

}  // namespace localkelo
