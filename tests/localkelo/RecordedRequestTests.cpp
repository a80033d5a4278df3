/*
 * Checks how a recorded request is read back: headers are found and counted whatever their case,
 * and query items are looked up by their percent-decoded name.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "localkelo/LocalKelo.h"

namespace localkelo {
namespace {

TEST(RecordedRequest, FindsHeadersWithoutRegardToCase) {
  RecordedRequest request;
  request.headers = {{"Content-Type", "application/json"}, {"content-length", "2"}, {"Content-Length", "2"}};
  EXPECT_EQ(request.header("content-type"), "application/json");
  EXPECT_EQ(request.headerCount("CONTENT-LENGTH"), 2u);
  EXPECT_FALSE(request.header("User-Agent").has_value());
}

struct QueryItemCase {
  const char* query;
  const char* name;
  std::optional<std::string> expected;
};

TEST(RecordedRequest, DecodesQueryItems) {
  // A plus stays a plus, the first of two equal names wins, and an item splits at its first equals
  // sign, so x=a=b gives a=b. A name with no value yields an empty string, while an absent name or
  // a broken escape such as %4 yields nullopt. Decoded bytes need not be complete UTF-8.
  const QueryItemCase cases[] = {
      {"q=caf%C3%A9%20au%20lait", "q", "caf\xC3\xA9 au lait"},
      {"q=a+b", "q", "a+b"},
      {"a=1&a=2", "a", "1"},
      {"empty=&x=1", "empty", ""},
      {"flag&x=1", "flag", ""},
      {"x=1", "missing", std::nullopt},
      {"", "x", std::nullopt},
      {"na%6De=v", "name", "v"},
      {"x=a=b", "x", "a=b"},
      {"x=%E2%82", "x", "\xE2\x82"},
      {"x=%4", "x", std::nullopt},
      {"x=%G0", "x", std::nullopt},
      {"x=100%", "x", std::nullopt},
  };
  for (const auto& testCase : cases) {
    SCOPED_TRACE(std::string(testCase.query) + " / " + testCase.name);
    RecordedRequest request;
    request.query = testCase.query;
    EXPECT_EQ(request.queryItem(testCase.name), testCase.expected);
  }
}

}  // namespace
}  // namespace localkelo
