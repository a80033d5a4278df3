#include <gtest/gtest.h>

#include "localkelo/LocalKelo.h"

TEST(RecordedRequest, FindsHeadersWithoutRegardToCase) {
  localkelo::RecordedRequest request;
  request.headers = {{"Content-Type", "application/json"}, {"content-length", "2"}, {"Content-Length", "2"}};
  EXPECT_EQ(request.header("content-type"), "application/json");
  EXPECT_EQ(request.headerCount("CONTENT-LENGTH"), 2u);
  EXPECT_FALSE(request.header("User-Agent").has_value());
}
