/*
 * Checks how a search request's settings turn into the path, host and parameter map sent to the
 * server. A test configures a builder, build() yields the request, and toRequestURI() derives the
 * components from it. The table compares whole maps, so a parameter that is missing or one too
 * many fails just as a wrong value does. Enabled services matter because a search type outside
 * them is sent as "all".
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/foundation/PropertyValue.h"
#include "search_client/Config/SearchClientKitConfig.h"
#include "search_client/Search/SearchQuery.h"
#include "search_client/Search/SearchRequestParams.h"
#include "tests/search_client/SearchClientFixture.h"

namespace searchclienttest {
namespace {

using platform::PropertyValue;
using searchclient::SearchQuery;
using searchclient::SearchRequestParams;
using SearchBuilder = SearchRequestParams::SearchRequestParamsBuilder;
using Parameters = PropertyValue::Dictionary;

// Both parts can be absent, with different results: no text leaves out "query", while no user
// sends "men_user_kuid" as null. A user of -1 leaves that parameter out, and 0 is sent as a real
// value.
std::shared_ptr<const SearchQuery> query(std::optional<std::string> text, std::optional<std::int64_t> kuid) {
  auto made = std::make_shared<SearchQuery>();
  made->setQuery(std::move(text));
  made->setMentionedUserKUID(kuid);
  return made;
}

struct BuilderCase {
  std::string name;
  std::function<void(SearchBuilder&)> configure;
  Parameters expected;
};

class SearchRequestParameters : public SearchClientFixture,
                                public ::testing::WithParamInterface<BuilderCase> {
 protected:
  SearchRequestParameters() {
    // The table's search types depend on this list: tribo and salix pass because of it, lorra does
    // not.
    searchclient::SearchClientKitConfig::setEnabledServices({"quillos", "salix", "tribo"});
  }
};

TEST_P(SearchRequestParameters, AreTheMapTheServerExpects) {
  SearchBuilder builder;
  GetParam().configure(builder);
  const auto components = builder.build()->toRequestURI();
  EXPECT_EQ(components.apiPath(), "/api/v1/search");
  EXPECT_EQ(components.hostURL(), "search.kelo.test");
  EXPECT_EQ(components.parameters(), GetParam().expected);
}

// The parameters present in every request of the table. The scroll flag is a text, not a boolean,
// and an unset number of results is sent as null rather than left out.
const Parameters kMinimal = {{"services_list", ""},
                             {"search_type", "all"},
                             {"is_scroll", "false"},
                             {"no_of_results", PropertyValue()}};

// Takes base by value, so kMinimal stays as it is; a key in changes replaces its entry or is
// added.
Parameters with(Parameters base, const Parameters& changes) {
  for (const auto& [key, value] : changes) base[key] = value;
  return base;
}

// Search types are matched exactly against the enabled services: "Tribo" and "lorra" become "all",
// "tribo" stays. The rewording of "allsalixmod" to "all_salix_mod" needs exactly "salix", so
// "Salix" leaves the filter alone. Filters are written as JSON without blanks, with count before
// sortBy although sortBy was given first; an empty filter adds no parameter.
INSTANTIATE_TEST_SUITE_P(
    SearchRequestParams, SearchRequestParameters,
    ::testing::Values(
        BuilderCase{"OnlySearchTypeAll", [](SearchBuilder& b) { b.setSearchType("all"); }, kMinimal},
        BuilderCase{"NoSearchTypeSearchesAll", [](SearchBuilder&) {}, kMinimal},
        BuilderCase{
            "UntouchedQueryIsAnEmptyText",
            [](SearchBuilder& b) { b.setSearchType("all").setSearchQuery(std::make_shared<SearchQuery>()); },
            with(kMinimal, {{"query", ""}})},
        BuilderCase{"QueryIsSentUnchanged",
                    [](SearchBuilder& b) { b.setSearchType("all").setSearchQuery(query("  C++ Tips ", -1)); },
                    with(kMinimal, {{"query", "  C++ Tips "}})},
        BuilderCase{"AbsentQueryIsNotSent",
                    [](SearchBuilder& b) { b.setSearchType("all").setSearchQuery(query({}, -1)); }, kMinimal},
        BuilderCase{"MentionedUserZero",
                    [](SearchBuilder& b) { b.setSearchType("all").setSearchQuery(query("a", 0)); },
                    with(kMinimal, {{"query", "a"}, {"men_user_kuid", std::int64_t{0}}})},
        BuilderCase{"AbsentMentionedUserIsNull",
                    [](SearchBuilder& b) { b.setSearchType("all").setSearchQuery(query("a", std::nullopt)); },
                    with(kMinimal, {{"query", "a"}, {"men_user_kuid", PropertyValue()}})},
        BuilderCase{"ServicesJoinedInOrder",
                    [](SearchBuilder& b) {
                      // jabbro is not enabled, yet it is sent: this list is not narrowed to the
                      // enabled services.
                      b.setSearchType("all").setServicesToSearch({"quillos", "jabbro", "tribo"});
                    },
                    with(kMinimal, {{"services_list", "quillos,jabbro,tribo"}})},
        BuilderCase{"LeadingEmptyServiceAddsNoComma",
                    [](SearchBuilder& b) {
                      // An empty first name leaves the text empty, and no comma is put in front of
                      // helpa.
                      b.setSearchType("all").setServicesToSearch({"", "helpa"});
                    },
                    with(kMinimal, {{"services_list", "helpa"}})},
        BuilderCase{"TrailingEmptyServiceKeepsItsComma",
                    [](SearchBuilder& b) {
                      // Here the text already holds helpa when the empty name follows, so the
                      // comma is written.
                      b.setSearchType("all").setServicesToSearch({"helpa", ""});
                    },
                    with(kMinimal, {{"services_list", "helpa,"}})},
        BuilderCase{"EnabledSearchType", [](SearchBuilder& b) { b.setSearchType("tribo"); },
                    with(kMinimal, {{"search_type", "tribo"}})},
        BuilderCase{"SearchTypeNotEnabled", [](SearchBuilder& b) { b.setSearchType("lorra"); }, kMinimal},
        BuilderCase{"SearchTypeIsCaseSensitive", [](SearchBuilder& b) { b.setSearchType("Tribo"); }, kMinimal},
        BuilderCase{"PagingAndScroll",
                    [](SearchBuilder& b) {
                      // A start of 0 is sent, unlike an unset one, which is missing from kMinimal.
                      // Numbers stay integers, while the scroll flag becomes the text "true".
                      b.setSearchType("all").setStartIndex(0).setStartSet(2).setNumberOfResults(25).setScroll(
                          true);
                    },
                    with(kMinimal, {{"start", std::int64_t{0}},
                                    {"startSet", std::int64_t{2}},
                                    {"no_of_results", std::int64_t{25}},
                                    {"is_scroll", "true"}})},
        BuilderCase{"EmptyFilterIsNotSent", [](SearchBuilder& b) { b.setSearchType("all").setSearchFilter({}); },
                    kMinimal},
        BuilderCase{
            "FilterAsCompactJSON",
            [](SearchBuilder&
                   b) { b.setSearchType("all").setSearchFilter({{"sortBy", "sorttime"}, {"count", 2}}); },
            with(kMinimal, {{"filters", R"({"count":2,"sortBy":"sorttime"})"}})},
        BuilderCase{
            "SalixAllModulesInTheServersWords",
            [](SearchBuilder& b) { b.setSearchType("salix").setSearchFilter({{"moduleName", "allsalixmod"}}); },
            with(kMinimal, {{"search_type", "salix"}, {"filters", R"({"moduleName":"all_salix_mod"})"}})},
        BuilderCase{
            "SalixWordingOnlyForSalix",
            [](SearchBuilder& b) { b.setSearchType("Salix").setSearchFilter({{"moduleName", "allsalixmod"}}); },
            with(kMinimal, {{"filters", R"({"moduleName":"allsalixmod"})"}})}),
    [](const auto& info) { return info.param.name; });

class SearchRequestParamsTest : public SearchClientFixture {};

// The rewording goes by the type the caller asked for, not the one sent: no service is enabled
// here, so the type goes out as "all" and the filter still changes.
TEST_F(SearchRequestParamsTest, SalixWordingAppliesEvenWhenSalixIsNotEnabled) {
  const auto request =
      SearchBuilder().setSearchType("salix").setSearchFilter({{"moduleName", "allsalixmod"}}).build();
  const auto parameters = request->toRequestURI().parameters();
  EXPECT_EQ(parameters.at("search_type"), PropertyValue("all"));
  EXPECT_EQ(parameters.at("filters"), PropertyValue(R"({"moduleName":"all_salix_mod"})"));
  // The wording changes in the parameters alone; the request keeps the filter as it was set.
  EXPECT_EQ(request->searchFilter()->at("moduleName"), PropertyValue("allsalixmod"));
}

TEST_F(SearchRequestParamsTest, LaterBuilderChangesDoNotReachBuiltRequests) {
  SearchBuilder builder;
  builder.setSearchType("all").setStartIndex(0);
  const auto first = builder.build();
  // The same builder is used again after build(): the first request must keep its start of 0 and
  // its scroll flag, so it cannot share these settings with the builder.
  builder.setStartIndex(25).setScroll(true);
  const auto second = builder.build();
  EXPECT_EQ(first->toRequestURI().parameters().at("start"), PropertyValue(0));
  EXPECT_FALSE(first->getIsScroll());
  EXPECT_EQ(second->toRequestURI().parameters().at("start"), PropertyValue(25));
}

TEST_F(SearchRequestParamsTest, StreamedSearchDiffersOnlyInItsPath) {
  // The streaming builder is passed through the same SearchBuilder reference as the plain one, so
  // both get identical settings.
  const auto configure = [](SearchBuilder& builder) {
    builder.setSearchType("all")
        .setServicesToSearch({"quillos"})
        .setSearchQuery(query("a", 7))
        .setNumberOfResults(25);
  };
  SearchBuilder plain;
  SearchRequestParams::SSESearchRequestParamsBuilder streamed;
  configure(plain);
  configure(streamed);
  const auto plainComponents = plain.build()->toRequestURI();
  const auto streamedComponents = streamed.build()->toRequestURI();
  EXPECT_EQ(streamedComponents.apiPath(), "/api/v1/ssesearch");
  EXPECT_EQ(streamedComponents.parameters(), plainComponents.parameters());
  EXPECT_EQ(streamedComponents.hostURL(), plainComponents.hostURL());
}

}  // namespace
}  // namespace searchclienttest
