#include <gtest/gtest.h>

#include <string>

#include "tests/localkelo/accounts/AccountsServerFixture.h"

namespace localkelo::testing {
namespace {

struct GeoCase {
  const char* list;
  const char* key;
};

class GeoDetailsEndpointTest : public AccountsServerFixture {};

class GeoListTest : public GeoDetailsEndpointTest, public ::testing::WithParamInterface<GeoCase> {};

TEST_P(GeoListTest, AnswersTheListWithoutCredentials) {
  const auto reply = send("GET", std::string("/api/public/v1/geodetails?get=") + GetParam().list);
  ASSERT_EQ(reply.status, 200);
  ASSERT_TRUE(reply.json[GetParam().key].is_array());
  ASSERT_FALSE(reply.json[GetParam().key].empty());
  EXPECT_TRUE(reply.json[GetParam().key][0]["code"].is_string());
  EXPECT_TRUE(reply.json[GetParam().key][0]["name"].is_string());
}

INSTANTIATE_TEST_SUITE_P(Lists, GeoListTest,
                         ::testing::Values(GeoCase{"countries", "COUNTRY"}, GeoCase{"languages", "LANGUAGE"},
                                           GeoCase{"timezones", "TIMEZONE"}),
                         [](const auto& info) { return std::string(info.param.list); });

TEST_F(GeoDetailsEndpointTest, UnknownListIsAnError) {
  EXPECT_EQ(send("GET", "/api/public/v1/geodetails?get=planets").status, 400);
  EXPECT_EQ(send("GET", "/api/public/v1/geodetails").status, 400);
}

}  // namespace
}  // namespace localkelo::testing
