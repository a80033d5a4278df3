/*
 * Holds the generated seed page to the client's own parser: a page for a query must parse with no
 * failed record and no listener event, and it must depend on the query alone. This ties the seed
 * generator to the parser, so a field changed on one side shows up here.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <variant>
#include <vector>

#include "localkelo/search/SearchSeedData.h"
#include "search_client/Model/Search/Results/MultiPortalSearchResults.h"
#include "search_client/Model/Search/Results/SearchResults.h"
#include "tests/search_client/ReplyParsingFixture.h"

namespace searchclienttest {
namespace {

using localkelo::SearchSeedData;
using searchclient::SearchResults;
using ::testing::IsEmpty;
using ::testing::UnorderedElementsAreArray;

class SeedResultPage : public ReplyParsingFixture {};

// The page that tests and the benchmark send: the client reads every record and reports nothing.
TEST_F(SeedResultPage, EveryRecordOfEveryServiceIsWellFormed) {
  const auto page = nlohmann::json::parse(SearchSeedData::resultPage("budget"));
  auto outcome = SearchResults::searchResultsFromResponse("budget", page.at("results"));
  const auto* parsed = std::get_if<std::shared_ptr<SearchResults>>(&outcome);
  ASSERT_NE(parsed, nullptr);
  std::vector<std::string> services;
  for (const auto& [service, portals] : (*parsed)->serviceToMultiPortalDataMap()) {
    services.push_back(service);
    for (const auto& [index, portal] : portals) {
      // A full page is required, since a service with no records would otherwise pass the check
      // for failures.
      EXPECT_EQ(portal->results().size(), static_cast<std::size_t>(SearchSeedData::kPageSize)) << service;
      EXPECT_THAT(portal->failedResults(), IsEmpty()) << service;
    }
  }
  // Compared without order, as the map's order need not be that of the seed list.
  EXPECT_THAT(services, UnorderedElementsAreArray(SearchSeedData::services()));
  EXPECT_THAT(listener->events(), IsEmpty());
}

TEST_F(SeedResultPage, IsTheSameForTheSameQuery) {
  EXPECT_EQ(SearchSeedData::resultPage("budget"), SearchSeedData::resultPage("budget"));
  // Guards against a generator that is repeatable merely because it ignores the query.
  EXPECT_NE(SearchSeedData::resultPage("budget"), SearchSeedData::resultPage("travel"));
}

}  // namespace
}  // namespace searchclienttest
