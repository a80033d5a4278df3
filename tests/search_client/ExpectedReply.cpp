/*
 * Checks a parsed search reply against a JSON fixture in nested steps: the set of services, the
 * set of portals in each service, then each portal's contents. Names are compared as whole sets,
 * so a missing or extra one is reported there, and only names found on both sides go on to the
 * detailed comparison.
 */
#include "tests/search_client/ExpectedReply.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "search_client/Model/Search/MetaData/SearchResultsMetaData.h"
#include "search_client/Model/Search/Results/MultiPortalSearchResults.h"
#include "search_client/Model/Search/Results/SearchResult.h"
#include "search_client/Model/Search/Results/SearchResults.h"
#include "tests/search_client/RecordViews.h"

namespace searchclienttest {
namespace {

using nlohmann::json;

// Builds the key under which the fixture lists a portal: section 1 and row 2 give "1_2".
std::string portalName(const platform::ui::IndexPath& index) {
  return std::to_string(index.section) + "_" + std::to_string(index.row);
}

// Every key of `expected` but "case" is in `view` with the same value.
void expectSubset(const json& view, const json& expected, const std::string& where) {
  for (const auto& [key, value] : expected.items()) {
    if (key == "case") continue;
    // A missing key leaves only this function, so the caller goes on with the next record. Without
    // the check, at() would throw.
    ASSERT_TRUE(view.contains(key)) << where << ": no " << key;
    EXPECT_EQ(view.at(key), value) << where << ": " << key;
  }
}

void expectPortal(const std::string& service, const searchclient::MultiPortalSearchResults& portal,
                  const json& expected) {
  const auto where = service + " " + portalName(portal.portalIndexPath());
  const auto& records = expected.at("records");
  // The loop below uses one index for both lists, so their sizes must agree. A mismatch ends the
  // check of this portal, its failed fields and metadata included.
  ASSERT_EQ(portal.results().size(), records.size()) << where;
  for (std::size_t index = 0; index < records.size(); ++index) {
    const auto& record = records[index];
    expectSubset(RecordViews::of(service, *portal.results()[index]), record,
                 where + " record " + std::to_string(index) + " (" + record.value("case", "") + ")");
  }
  std::vector<std::string> failedFields;
  for (const auto& failed : portal.failedResults()) {
    failedFields.push_back(failed.fieldName());
    EXPECT_EQ(failed.errorType(), searchclient::SearchResultError::missingField(failed.fieldName())) << where;
  }
  // Compared as JSON arrays, so the order of the failed fields counts, and a portal without
  // failures needs an empty "failed" list in the fixture.
  EXPECT_EQ(json(failedFields), expected.at("failed")) << where;
  expectSubset(RecordViews::ofMetaData(*portal.metaData()), expected.at("metaData"), where + " metadata");
}

}  // namespace

void ExpectedReply::expectMatches(const searchclient::SearchResults& parsed, const json& expected) {
  std::set<std::string> parsedServices;
  for (const auto& [service, portals] : parsed.serviceToMultiPortalDataMap()) parsedServices.insert(service);
  std::set<std::string> expectedServices;
  for (const auto& [service, portals] : expected.items()) expectedServices.insert(service);
  EXPECT_EQ(parsedServices, expectedServices);

  for (const auto& [service, portals] : parsed.serviceToMultiPortalDataMap()) {
    // The set comparison above has already reported this service; at() would throw for it.
    if (!expected.contains(service)) continue;
    const auto& expectedPortals = expected.at(service);
    std::set<std::string> parsedNames;
    for (const auto& [index, portal] : portals) {
      parsedNames.insert(portalName(index));
      EXPECT_EQ(portal->portalIndexPath(), index);
      if (expectedPortals.contains(portalName(index)))
        expectPortal(service, *portal, expectedPortals.at(portalName(index)));
    }
    std::set<std::string> expectedNames;
    for (const auto& [name, portal] : expectedPortals.items()) expectedNames.insert(name);
    EXPECT_EQ(parsedNames, expectedNames) << service;
  }
}

}  // namespace searchclienttest
