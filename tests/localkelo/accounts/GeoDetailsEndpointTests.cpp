/*
 * Asks the public geodetails address for its lists without sending credentials and checks the
 * shape of the answers, not their contents. Each table row names a list, the member it comes back
 * under and the texts its entries must have.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/localkelo/accounts/AccountsServerFixture.h"

namespace localkelo::testing {
namespace {

struct GeoCase {
  // Sent as the query's value and also used as the test's name, so it must be unique and fit a
  // GoogleTest name.
  const char* list;
  const char* key;
  std::vector<const char*> entryKeys;
};

class GeoDetailsEndpointTest : public AccountsServerFixture {};

class GeoListTest : public GeoDetailsEndpointTest, public ::testing::WithParamInterface<GeoCase> {};

TEST_P(GeoListTest, AnswersTheListWithoutCredentials) {
  const auto reply = send("GET", std::string("/api/public/v1/geodetails?get=") + GetParam().list);
  ASSERT_EQ(reply.status, 200);
  ASSERT_TRUE(reply.json[GetParam().key].is_array());
  // An empty list would let the loop below pass without checking an entry.
  ASSERT_FALSE(reply.json[GetParam().key].empty());
  for (const auto& entry : reply.json[GetParam().key]) {
    for (const auto* key : GetParam().entryKeys) EXPECT_TRUE(entry[key].is_string()) << key;
  }
}

INSTANTIATE_TEST_SUITE_P(Lists, GeoListTest,
                         ::testing::Values(GeoCase{"countries", "COUNTRY", {"ISO2_CODE", "DISPLAY_NAME"}},
                                           GeoCase{"languages", "LANGUAGE", {"CODE", "DISPLAY_NAME"}},
                                           GeoCase{"timezones", "TIMEZONE", {"ID", "DISPLAY_NAME", "GMT_TIME_STAMP"}}),
                         [](const auto& info) { return std::string(info.param.list); });

TEST_F(GeoDetailsEndpointTest, UnknownListIsAnError) {
  EXPECT_EQ(send("GET", "/api/public/v1/geodetails?get=planets").status, 400);
  EXPECT_EQ(send("GET", "/api/public/v1/geodetails").status, 400);
}

}  // namespace
}  // namespace localkelo::testing
