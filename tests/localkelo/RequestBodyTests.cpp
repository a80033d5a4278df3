/*
 * Feeds RequestBody the reads an HTTP library would make and checks how many bytes get through
 * before it refuses more. Each read first asks for room, then reports what was taken, and a room
 * of zero ends the reading. The bound on a line and the bound on the whole body are both
 * exercised, on either side of their limits.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

#include "localkelo/RequestBody.h"

namespace localkelo {
namespace {

// A piece of what follows a head as the HTTP library reads it: a line a byte at a time, a chunk's
// data in one block.
struct ReadPiece {
  bool line;
  std::string bytes;
};

struct BodyReading {
  std::size_t read = 0;
  bool refused = false;
};

BodyReading readAsTheLibraryDoes(RequestBody& body, const std::vector<ReadPiece>& pieces) {
  BodyReading reading;
  for (const auto& piece : pieces) {
    for (std::size_t at = 0; at < piece.bytes.size();) {
      // The size asked for is how a line is told from a block: one byte for a line, all that is
      // left of the piece for a block.
      const std::size_t wanted = piece.line ? 1 : piece.bytes.size() - at;
      // Capped at the wanted size, so a larger room cannot carry the position past the end of the
      // piece.
      const std::size_t count = std::min(body.room(wanted), wanted);
      if (count == 0) {
        reading.refused = true;
        return reading;
      }
      body.saw(std::string_view(piece.bytes).substr(at, count), wanted);
      at += count;
      reading.read += count;
    }
  }
  return reading;
}

// Bounds of 40 bytes in all and lines of 8, line feed included.
struct BodyReadCase {
  const char* name;
  std::vector<ReadPiece> pieces;
  BodyReading expected;
};

TEST(RequestBody, BoundsWhatFollowsAHeadInAllAndInEachLine) {
  const BodyReadCase cases[] = {
      {"chunks within the bounds",
       {{true, "4\r\n"},
        {false, "data"},
        {true, "\r\n"},
        {true, "1\r\n"},
        {true, "x"},
        {true, "\r\n"},
        {true, "0\r\n"},
        {true, "\r\n"}},
       {20, false}},
      {"a size line as long as a line may be", {{true, "1;abcd\r\n"}, {false, "x"}}, {9, false}},
      {"a size line a byte longer", {{true, "1;abcde\r\n"}}, {8, true}},
      {"the line after the last chunk going on", {{true, "0\r\n"}, {true, std::string(20, 't')}}, {11, true}},
      {"a block longer than a line may be", {{false, std::string(30, 'b')}}, {30, false}},
      {"a body going on past the bound in all",
       {{false, std::string(30, 'b')}, {false, std::string(30, 'b')}},
       {40, true}},
      {"short lines going on past the bound in all", std::vector<ReadPiece>(20, {true, "1\r\n"}), {40, true}},
  };
  for (const auto& testCase : cases) {
    SCOPED_TRACE(testCase.name);
    // A fresh body for each case, because the counts build up over its reads.
    RequestBody body(40, 8);

    const BodyReading reading = readAsTheLibraryDoes(body, testCase.pieces);

    EXPECT_EQ(reading.read, testCase.expected.read);
    EXPECT_EQ(reading.refused, testCase.expected.refused);
  }
}

}  // namespace
}  // namespace localkelo
