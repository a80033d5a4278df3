/*
 * Builds app search requests through the builder, turns them into URI components with
 * toRequestURI, and compares the path and parameters with literal values. The first two tests
 * compare the whole dictionary, so a missing or extra key fails just as a wrong value does. The
 * last one keeps using a builder after build to show that the built request no longer depends on
 * it.
 */
#include <gtest/gtest.h>

#include "platform/foundation/PropertyValue.h"
#include "search_client/AppSearch/AppSearchRequestParams.h"
#include "tests/search_client/SearchClientFixture.h"

namespace searchclienttest {
namespace {

using platform::PropertyValue;
using AppSearchBuilder = searchclient::AppSearchRequestParams::AppSearchRequestParamsBuilder;

class AppSearchRequestParamsTest : public SearchClientFixture {};

TEST_F(AppSearchRequestParamsTest, DefaultsAndTheQuery) {
  // Only the query is set, so the path and the other five expected parameters are the builder's
  // own defaults.
  const auto components = AppSearchBuilder().setQuery("invoices").build()->toRequestURI();
  EXPECT_EQ(components.apiPath(), "/api/v1/gsrelatedproducts");
  EXPECT_EQ(components.parameters(), (PropertyValue::Dictionary{{"is_ks", true},
                                                                {"no_of_results", 70},
                                                                {"start", 0},
                                                                {"type", 2},
                                                                {"site_name", "kelo"},
                                                                {"query", "invoices"}}));
}

TEST_F(AppSearchRequestParamsTest, EverySetterReachesItsParameter) {
  // The path and the five values that have defaults all differ from them here, so a setter that
  // did nothing would show up. The flag given to setIsOriSearch arrives as is_ks with the same
  // sense, false for false.
  const auto components = AppSearchBuilder("/custom")
                              .setQuery("q")
                              .setNoOfResults(5)
                              .setStart(25)
                              .setType(3)
                              .setSiteName("help")
                              .setIsOriSearch(false)
                              .build()
                              ->toRequestURI();
  EXPECT_EQ(components.apiPath(), "/custom");
  EXPECT_EQ(components.parameters(), (PropertyValue::Dictionary{{"is_ks", false},
                                                                {"no_of_results", 5},
                                                                {"start", 25},
                                                                {"type", 3},
                                                                {"site_name", "help"},
                                                                {"query", "q"}}));
}

TEST_F(AppSearchRequestParamsTest, SettersAfterBuildLeaveBuiltRequestsAlone) {
  AppSearchBuilder builder;
  const auto built = builder.setQuery("first").build();
  // The query is overwritten and the start is set for the first time after build; the built
  // request must still give "first" and the default 0, not "second" and 9.
  builder.setQuery("second").setStart(9);
  EXPECT_EQ(built->toRequestURI().parameters().at("query"), PropertyValue("first"));
  EXPECT_EQ(built->toRequestURI().parameters().at("start"), PropertyValue(0));
}

}  // namespace
}  // namespace searchclienttest
