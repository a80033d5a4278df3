#include <gtest/gtest.h>

#include <cstddef>
#include <limits>
#include <string>

#include "localkelo/RequestHead.h"

namespace localkelo {
namespace {

// The head ends where the HTTP library stops reading header lines, at a line that is "\r\n" alone:
// a body read as head would be cut, and head read as body would go unbounded.
struct HeadEndCase {
  const char* name;
  std::string bytes;
  std::size_t bound;
  bool ended;
  bool tooLarge;
};

TEST(RequestHead, EndsWhereTheLibraryStopsReadingHeadersAndNoLaterThanItsBound) {
  const HeadEndCase cases[] = {
      {"lines ending in CRLF", "GET / HTTP/1.1\r\nHost: a\r\n\r\nbody", 100, true, false},
      {"no headers", "GET / HTTP/1.1\r\n\r\n", 100, true, false},
      {"lines ending in LF alone", "GET / HTTP/1.1\nHost: a\n\nbody", 100, false, false},
      {"a line ending in LF, then the empty line", "GET / HTTP/1.1\r\nX: y\n\r\nbody", 100, true, false},
      {"carriage returns inside a line", "GET / HTTP/1.1\r\nX: \r\r\n\rX\r\n", 100, false, false},
      {"ending on its last allowed byte", "GET / HTTP/1.1\r\n\r\n", 18, true, false},
      {"passing its bound", "GET / HTTP/1.1\r\nX: yyyyyyyy\r\n\r\n", 20, false, true},
  };
  for (const auto& testCase : cases) {
    SCOPED_TRACE(testCase.name);
    RequestHead head(testCase.bound);
    // A byte at a time, as the library reads a head, and never past the room left.
    for (const char byte : testCase.bytes) {
      if (head.room() == 0) break;
      head.saw(std::string(1, byte));
    }

    EXPECT_EQ(head.ended(), testCase.ended);
    EXPECT_EQ(head.tooLarge(), testCase.tooLarge);
    EXPECT_EQ(head.room() == std::numeric_limits<std::size_t>::max(), testCase.ended);
  }
}

}  // namespace
}  // namespace localkelo
