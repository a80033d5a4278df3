#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace localkelo {

// Rewrites the framing of a body sent in chunks into the plainest form, which the HTTP library
// reads whole: each chunk's size line without its extensions ("5;a=b" becomes "5"), the chunk's
// bytes as they came, and after the last chunk no fields, only the empty line that ends the body.
// At the first line that is not such framing, the body ends, cut short, for the library to refuse.
class ChunkFraming {
 public:
  // Lines of at most `lineBound` bytes, the line feed included.
  explicit ChunkFraming(std::size_t lineBound) : lineBound_(lineBound) {}

  // The next bytes of the body; appends what the library is to read of them to `out`. Nothing is
  // appended once a line passed its bound or was broken, nor after the body's end.
  void rewrite(std::string_view raw, std::string& out);
  // A size line, or a field after the last chunk, passed the bound.
  bool lineTooLong() const { return state_ == State::lineTooLong; }
  // A line was not the framing that was due.
  bool broken() const { return state_ == State::broken; }

 private:
  enum class State { sizeLine, data, dataEnd, trailer, ended, broken, lineTooLong };

  // Ends the line held: the framing it stands for goes to `out`.
  void endLine(std::string& out);
  void endSizeLine(std::string& out);
  // Nothing from the line held on is rewritten.
  void breakOff();
  bool lineIsEmpty() const { return line_ == "\r\n" || line_ == "\n"; }

  const std::size_t lineBound_;
  State state_ = State::sizeLine;
  // The line read so far, its line feed included once it came.
  std::string line_;
  // Of the chunk being read.
  std::uint64_t bytesLeft_ = 0;
};

}  // namespace localkelo
