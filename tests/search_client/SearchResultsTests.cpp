/*
 * Covers how a complete search reply is split into services, portals, results, failed results and
 * metadata, and how SearchResults behaves when it is filled by hand. Most tests send a JSON object
 * through the parse helper, whose member keys carry the service name and optionally a section and
 * row, then inspect serviceToMultiPortalDataMap. Others check that one malformed block turns the
 * whole outcome into an error, and that log lines and listener events appear as expected. The last
 * test calls the setters directly, where a portal has to be registered before anything can be
 * added to it.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "search_client/Config/SearchClientKitConfig.h"
#include "search_client/KeloSearchClientKit.h"
#include "search_client/Model/Search/MetaData/SearchResultsMetaData.h"
#include "search_client/Model/Search/Results/MultiPortalSearchResults.h"
#include "search_client/Model/Search/Results/SearchResult.h"
#include "search_client/Model/Search/Results/SearchResults.h"
#include "tests/search_client/ExpectedReply.h"
#include "tests/search_client/ReplyFixtures.h"
#include "tests/search_client/ReplyParsingFixture.h"

namespace searchclienttest {
namespace {

using nlohmann::json;
using searchclient::SearchResponseFormatError;
using searchclient::SearchResults;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

class SearchReplyTest : public ReplyParsingFixture {
 protected:
  // Parses under a fixed query with a non-ASCII letter, so a caller can also check that the query
  // text survives unchanged.
  std::shared_ptr<SearchResults> parse(const json& results) {
    auto outcome = SearchResults::searchResultsFromResponse("caf\u00e9", results);
    auto* parsed = std::get_if<std::shared_ptr<SearchResults>>(&outcome);
    // Records the failure without ending the test, because a fatal assertion cannot be used in a
    // function that returns a value. The empty results returned below keep the caller's
    // dereference valid.
    if (!parsed) ADD_FAILURE() << "failed on " << std::get<SearchResponseFormatError>(outcome).serviceName();
    return parsed ? *parsed : std::make_shared<SearchResults>("");
  }
};

TEST_F(SearchReplyTest, SplitsAReplyIntoServicesPortalsFailuresAndMetaData) {
  const auto fixture = ReplyFixtures::load("multi_service");
  const auto parsed = parse(fixture.at("reply"));
  EXPECT_EQ(parsed->query(), "caf\u00e9");
  ExpectedReply::expectMatches(*parsed, fixture.at("expected"));
  EXPECT_EQ(json(listener->events()), fixture.at("listener"));
}

TEST_F(SearchReplyTest, AnEmptyReplyHasNoServicesAndTellsNobody) {
  EXPECT_THAT(parse(json::object())->serviceToMultiPortalDataMap(), IsEmpty());
  EXPECT_THAT(listener->events(), IsEmpty());
}

// replyKey is the member name as it stands in the reply; the other fields are the service and
// index path it must be split into.
struct ReplyKeyCase {
  std::string name;
  std::string replyKey;
  std::string service;
  int section;
  int row;
};

class ReplyKey : public SearchReplyTest, public ::testing::WithParamInterface<ReplyKeyCase> {};

TEST_P(ReplyKey, NamesItsServiceAndPortal) {
  // Has to run before the parse. "mail_box" contains the separator itself, and it can be kept
  // whole because it is an enabled service; otherwise it would look like a service "mail" with one
  // further piece.
  searchclient::SearchClientKitConfig::setEnabledServices({"quillos", "mail_box"});
  const auto parsed = parse({{GetParam().replyKey, {{"results", json::array()}}}});
  const auto& services = parsed->serviceToMultiPortalDataMap();
  // Both size checks are fatal since begin() is dereferenced after them.
  ASSERT_EQ(services.size(), 1U);
  EXPECT_EQ(services.begin()->first, GetParam().service);
  ASSERT_EQ(services.begin()->second.size(), 1U);
  EXPECT_EQ(services.begin()->second.begin()->first,
            (platform::ui::IndexPath{GetParam().section, GetParam().row}));
}

// "quillos_1_2" splits into the service, section 1 and row 2. Empty pieces vanish first, so
// "quillos__1_2" gives the same result, and a fourth piece is ignored. A section without a row
// counts for nothing: "quillos_1" lands on 0, 0. With both present, each number falls back by
// itself: "quillos_x_2" gives 0, 2, and 99999999999, too large for a 32-bit int, gives section 0
// while row 1 stays. Signs are read, so "-1" and "+2" become -1 and 2.
INSTANTIATE_TEST_SUITE_P(
    SearchResults, ReplyKey,
    ::testing::Values(ReplyKeyCase{"ServiceAlone", "quillos", "quillos", 0, 0},
                      ReplyKeyCase{"SectionAndRow", "quillos_1_2", "quillos", 1, 2},
                      ReplyKeyCase{"SectionWithoutRow", "quillos_1", "quillos", 0, 0},
                      ReplyKeyCase{"UnreadableSection", "quillos_x_2", "quillos", 0, 2},
                      ReplyKeyCase{"ExtraPiecesIgnored", "quillos_1_2_3", "quillos", 1, 2},
                      ReplyKeyCase{"EmptyPiecesDropped", "quillos__1_2", "quillos", 1, 2},
                      ReplyKeyCase{"LeadingUnderscore", "_tribo_3_4", "tribo", 3, 4},
                      ReplyKeyCase{"SignedPieces", "helpa_-1_+2", "helpa", -1, 2},
                      ReplyKeyCase{"PieceBeyondTheIndexRange", "helpa_99999999999_1", "helpa", 0, 1},
                      ReplyKeyCase{"EnabledServiceKeptWhole", "mail_box", "mail_box", 0, 0},
                      ReplyKeyCase{"OnlyUnderscoresStandForThemselves", "___", "___", 0, 0},
                      ReplyKeyCase{"EmptyKey", "", "", 0, 0}),
    [](const auto& info) { return info.param.name; });

TEST_F(SearchReplyTest, AServiceOutsideTheTableKeepsAnEmptyEntryAndIsLogged) {
  // The block of an unknown service is not examined for its shape: a plain text under "all" does
  // no harm, and the record under "gizmo_2_1" is not turned into a result.
  const auto parsed = parse({{"all", "not even an object"}, {"gizmo_2_1", {{"results", {{{"id", "1"}}}}}}});
  const std::vector<std::pair<std::string, platform::ui::IndexPath>> entries = {{"all", {0, 0}},
                                                                                {"gizmo", {2, 1}}};
  for (const auto& [service, index] : entries) {
    const auto& portal = parsed->serviceToMultiPortalDataMap().at(service).at(index);
    EXPECT_THAT(portal->results(), IsEmpty());
    EXPECT_EQ(portal->metaData()->accountID(), "");
  }
  // The strict order holds because nlohmann::json keeps object members sorted by key, so "all" is
  // met before "gizmo_2_1".
  EXPECT_THAT(consoleLines(), ElementsAre(HasSubstr("Unknown service encountered, service name: all"),
                                          HasSubstr("Unknown service encountered, service name: gizmo")));
}

struct MalformedCase {
  std::string replyKey;
  std::string service;
  std::string message;
};

class MalformedBlock : public SearchReplyTest, public ::testing::WithParamInterface<MalformedCase> {};

TEST_P(MalformedBlock, FailsTheWholeReplyForItsService) {
  // The bad block is an array where an object is needed. It stands among well-formed blocks to
  // show that their records do not rescue the reply: the outcome is the error alone.
  const json results = {{"blastr", {{"results", {{{"campaign_created_time", "1"}}}}}},
                        {GetParam().replyKey, json::array({json::object()})},
                        {"tribo", {{"results", {{{"id", "1"}}}}}}};
  const auto outcome = SearchResults::searchResultsFromResponse("q", results);
  const auto* failure = std::get_if<SearchResponseFormatError>(&outcome);
  ASSERT_NE(failure, nullptr);
  // The reported service is the key without its index, so "documents_1_0" is reported as
  // "documents".
  EXPECT_EQ(failure->serviceName(), GetParam().service);
  EXPECT_EQ(failure->errorMsg(), GetParam().message);
}

INSTANTIATE_TEST_SUITE_P(
    SearchResults, MalformedBlock,
    ::testing::Values(
        MalformedCase{"helpa", "helpa", "Invalid Search Response Format for Helpa Service"},
        MalformedCase{"documents_1_0", "documents", "Invalid Search Response Format for Scribo Service"},
        MalformedCase{"website", "website", "Invalid Search Response Format for Help Pages Service"},
        MalformedCase{"personalContacts", "personalContacts",
                      "Invalid Search Response Format for Rolla Service"}));

// Both keys mean section 0, row 0 of quillos. Members are visited in sorted order, so
// "quillos_0_0" comes second, and its block replaces the first one instead of being appended:
// message 2 remains and message 1 is gone.
TEST_F(SearchReplyTest, ALaterMemberForTheSamePortalReplacesTheEarlierOne) {
  const auto parsed = parse({{"quillos", {{"results", {{{"message_id", "1"}, {"account_id", "1"}}}}}},
                             {"quillos_0_0", {{"results", {{{"message_id", "2"}, {"account_id", "1"}}}}}}});
  const auto& portals = parsed->serviceToMultiPortalDataMap().at("quillos");
  ASSERT_EQ(portals.size(), 1U);
  const auto& survivor = portals.begin()->second->results();
  ASSERT_EQ(survivor.size(), 1U);
  EXPECT_EQ(survivor[0]->entityID(), "2");
}

TEST_F(SearchReplyTest, DebugLoggingShowsTheParseAndItsTime) {
  searchclient::KeloSearchClientKit::sharedInstance()->setPrintDebugLog(true);
  parse({{"tribo", {{"results", json::array()}}}});
  // Exactly two lines are expected. The second text stops before the duration, which differs from
  // run to run.
  EXPECT_THAT(
      consoleLines(),
      ElementsAre(HasSubstr(" ::: MESSAGE ::: Going to parse search reponse and create result objects"),
                  HasSubstr(" ::: MESSAGE ::: Parsing search reponse completed in total time: ")));
}

TEST(SearchResultsEntries, ChangeOnlyPortalsThatExist) {
  SearchResults results("q");
  const platform::ui::IndexPath first{0, 0};
  const platform::ui::IndexPath second{1, 0};
  auto record = std::make_shared<searchclient::SearchResult>("r1");
  // No portal is registered yet, so neither call may create the service entry.
  results.addResultsForService("tribo", {record}, first);
  results.setMetaDataForService("tribo", std::make_shared<searchclient::SearchResultsMetaData>("a", "b"),
                                first);
  EXPECT_THAT(results.serviceToMultiPortalDataMap(), IsEmpty());

  // Registering the index creates the portal, and from here on calls for this index take effect.
  results.setPortalIndexForService("tribo", first);
  results.addResultsForService("tribo", {record}, first);
  results.addFailedResultsForService("tribo", {{"id", searchclient::SearchResultError::missingField("id")}},
                                     first);
  // A null metadata pointer must not reach readers: metaData() is dereferenced below and has to
  // give empty texts.
  results.setMetaDataForService("tribo", nullptr, first);
  // The service exists but index 1, 0 was not registered, so this record is dropped and the portal
  // count stays at one.
  results.addResultsForService("tribo", {record}, second);
  const auto& portals = results.serviceToMultiPortalDataMap().at("tribo");
  ASSERT_EQ(portals.size(), 1U);
  EXPECT_EQ(portals.at(first)->results().size(), 1U);
  EXPECT_EQ(portals.at(first)->failedResults().size(), 1U);
  EXPECT_EQ(portals.at(first)->metaData()->accountDisplayName(), "");

  // Registering an index a second time starts it afresh, dropping both its results and its
  // failures.
  results.setPortalIndexForService("tribo", first);
  EXPECT_THAT(portals.at(first)->results(), IsEmpty());
  EXPECT_THAT(portals.at(first)->failedResults(), IsEmpty());
}

}  // namespace
}  // namespace searchclienttest
