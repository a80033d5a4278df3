/*
 * Checks the search record classes from three sides. The fixture-driven test parses a stored reply
 * through SearchResults::searchResultsFromResponse and compares both the parsed tree and the
 * recorded listener events with the same fixture. The equality cases build two records from small
 * dictionaries and compare them with the record's own operator, which shows which fields decide
 * identity. The enumeration tests pin the numbers and texts that convert to and from enum values,
 * including what is refused just outside a range.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <variant>

#include "search_client/Model/Search/Results/BillrResult.h"
#include "search_client/Model/Search/Results/BlastrResult.h"
#include "search_client/Model/Search/Results/BuildrResult.h"
#include "search_client/Model/Search/Results/ChartrResult.h"
#include "search_client/Model/Search/Results/HelpPagesResult.h"
#include "search_client/Model/Search/Results/HelpaResult.h"
#include "search_client/Model/Search/Results/JabbroResult.h"
#include "search_client/Model/Search/Results/LedgrResult.h"
#include "search_client/Model/Search/Results/QuilloResult.h"
#include "search_client/Model/Search/Results/RereverovResult.h"
#include "search_client/Model/Search/Results/RollaResult.h"
#include "search_client/Model/Search/Results/SalixResult.h"
#include "search_client/Model/Search/Results/ScriboResult.h"
#include "search_client/Model/Search/Results/SearchResults.h"
#include "search_client/Model/Search/Results/StaffaResult.h"
#include "search_client/Model/Search/Results/TriboResult.h"
#include "search_client/Model/Search/Results/VaultoIconType.h"
#include "tests/search_client/ExpectedReply.h"
#include "tests/search_client/ReplyFixtures.h"
#include "tests/search_client/ReplyParsingFixture.h"

namespace searchclienttest {
namespace {

using nlohmann::json;
using namespace searchclient;

// Each parameter is a fixture name from ReplyFixtures::families(), so a new family joins the suite
// without a change here.
class RecordFamily : public ReplyParsingFixture, public ::testing::WithParamInterface<std::string> {};

TEST_P(RecordFamily, ParsesEveryRecordAndPortalOfItsFixture) {
  const auto fixture = ReplyFixtures::load(GetParam());
  // The outcome is a variant of parsed results or a format error. get_if gives null when it holds
  // the error, and the fatal assertion below then ends the test before the pointer is
  // dereferenced.
  const auto outcome = SearchResults::searchResultsFromResponse("query", fixture.at("reply"));
  const auto* parsed = std::get_if<std::shared_ptr<SearchResults>>(&outcome);
  ASSERT_NE(parsed, nullptr);
  ExpectedReply::expectMatches(**parsed, fixture.at("expected"));
  // Compares the complete event list in order, so an extra event fails the test as surely as a
  // lost one.
  EXPECT_EQ(json(listener->events()), fixture.at("listener"));
}

// The family name itself becomes the test name, so it must be unique and hold nothing but letters,
// digits and underscores, as GoogleTest requires.
INSTANTIATE_TEST_SUITE_P(SearchResultRecords, RecordFamily, ::testing::ValuesIn(ReplyFixtures::families()),
                         [](const auto& info) { return info.param; });

// Builds two records of one class from two dictionaries and compares them with the class's own rule.
template <typename Record>
std::function<bool(const json&, const json&)> equalityOf() {
  // The lambda hides the record type, which lets one table hold cases for different classes.
  // std::get throws when fromDictionary yields its other alternative, so both dictionaries of a
  // case must be ones the class accepts. The pointers are dereferenced because comparing the
  // shared pointers would compare addresses, and two separately built records would then differ.
  return [](const json& first, const json& second) {
    return *std::get<std::shared_ptr<Record>>(Record::fromDictionary(first)) ==
           *std::get<std::shared_ptr<Record>>(Record::fromDictionary(second));
  };
}

// One row of the equality table. equal is bound to a single record class, and first and second are
// the dictionaries it turns into records.
struct EqualityCase {
  std::string name;
  std::function<bool(const json&, const json&)> equal;
  json first;
  json second;
  bool expected;
};

class RecordEquality : public ReplyParsingFixture, public ::testing::WithParamInterface<EqualityCase> {};

TEST_P(RecordEquality, FollowsEachClassesIdentity) {
  EXPECT_EQ(GetParam().equal(GetParam().first, GetParam().second), GetParam().expected);
}

// Several rows show that identity is narrower or looser than the input. Staffa goes by empid: ids
// a and b with empid 7 are equal, while the same id a with empid 7 and 8 is not. Salix takes "1"
// and "01" as one id, and Chartr takes "5" and "+5" as one, so those compare by number and not by
// text. Buildr, Rolla and Quillo rows hold ids of an unusable type or text; such ids fall
// together, so Quillo messages 77 and 78 given as numbers come out equal.
INSTANTIATE_TEST_SUITE_P(
    SearchResultRecords, RecordEquality,
    ::testing::Values(
        EqualityCase{"LedgrSameId",
                     equalityOf<LedgrResult>(),
                     {{"id", "1"}, {"name", "a"}},
                     {{"id", "1"}, {"name", "b"}},
                     true},
        EqualityCase{"BillrOtherId", equalityOf<BillrResult>(), {{"id", "1"}}, {{"id", "2"}}, false},
        EqualityCase{"BlastrSameEntityFromOtherKeys",
                     equalityOf<BlastrResult>(),
                     {{"campaign_created_time", "42"}},
                     {{"contacts_id", "42"}},
                     true},
        EqualityCase{"JabbroSameChat",
                     equalityOf<JabbroResult>(),
                     {{"chid", "c"}, {"ctype", "1"}},
                     {{"chid", "c"}, {"ctype", "8"}},
                     true},
        EqualityCase{"BuildrUnreadableIdsMeetAtMinusOne",
                     equalityOf<BuildrResult>(),
                     {{"aId", 1}},
                     {{"aId", "x"}},
                     true},
        EqualityCase{
            "SalixSameIdWrittenTwoWays", equalityOf<SalixResult>(), {{"id", "1"}}, {{"id", "01"}}, true},
        EqualityCase{
            "HelpaOtherId", equalityOf<HelpaResult>(), {{"entity_id", 1}}, {{"entity_id", 2}}, false},
        EqualityCase{"ScriboSameDocument",
                     equalityOf<ScriboResult>(),
                     {{"document_id", "d"}},
                     {{"document_id", "d"}, {"author", "x"}},
                     true},
        EqualityCase{"HelpPagesSamePath",
                     equalityOf<HelpPagesResult>(),
                     {{"path", "/p"}, {"service_name", "a"}},
                     {{"path", "/p"}, {"service_name", "b"}},
                     true},
        EqualityCase{"RereverovSameObject",
                     equalityOf<RereverovResult>(),
                     {{"rereverov_id", "1"}, {"object_id", "9"}},
                     {{"rereverov_id", "2"}, {"object_id", "9"}},
                     true},
        EqualityCase{"TriboOtherPost", equalityOf<TriboResult>(), {{"id", "1"}}, {{"id", "2"}}, false},
        EqualityCase{"RollaUnusableIdsAreEqual",
                     equalityOf<RollaResult>(),
                     {{"contact_id", 5}},
                     {{"contact_id", "x"}},
                     true},
        EqualityCase{"QuilloNumericIdsAreEqual",
                     equalityOf<QuilloResult>(),
                     {{"message_id", 77}, {"account_id", "1"}},
                     {{"message_id", 78}, {"account_id", "2"}},
                     true},
        EqualityCase{"StaffaSameEmployeeOtherId",
                     equalityOf<StaffaResult>(),
                     {{"id", "a"}, {"empid", "7"}},
                     {{"id", "b"}, {"empid", "7"}},
                     true},
        EqualityCase{"StaffaSameIdOtherEmployee",
                     equalityOf<StaffaResult>(),
                     {{"id", "a"}, {"empid", "7"}},
                     {{"id", "a"}, {"empid", "8"}},
                     false},
        EqualityCase{"ChartrSameView", equalityOf<ChartrResult>(), {{"vId", "5"}}, {{"vId", "+5"}}, true}),
    [](const auto& info) { return info.param.name; });

// Walks one table through every conversion: raw number to type, then type back to number, display
// name and server value, and finally server value to type. A new module needs a row here and a
// move of the upper bound checked after the loop.
TEST(SearchResultEnumerations, LedgrModulesHaveTheirNamesAndServerValues) {
  const std::vector<std::tuple<int, std::string, std::string>> table = {
      {1, "Contacts", "contacts"},
      {2, "Invoices", "invoices"},
      {3, "Estimate", "estimates"},
      {4, "Credit Notes", "creditnotes"},
      {5, "Payment Received", "customerpayments"},
      {6, "Recurring Invoices", "recurring_invoices"},
      {7, "Unknown", "all"},
  };
  for (const auto& [raw, name, serverValue] : table) {
    const auto type = ledgrModuleTypeFromRawValue(raw);
    // Fatal, because the lines below dereference the optional.
    ASSERT_TRUE(type.has_value()) << raw;
    EXPECT_EQ(getModuleID(*type), raw);
    EXPECT_EQ(getModuleName(*type), name);
    EXPECT_EQ(getModuleServerValue(*type), serverValue);
    EXPECT_EQ(ledgrModuleTypeFromServerValue(serverValue), *type);
  }
  // 0 and 8 are the neighbours of the accepted range 1 to 7. A missing server value is not refused
  // but becomes the type all.
  EXPECT_FALSE(ledgrModuleTypeFromRawValue(0).has_value());
  EXPECT_FALSE(ledgrModuleTypeFromRawValue(8).has_value());
  EXPECT_EQ(ledgrModuleTypeFromServerValue(std::nullopt), LedgrModuleType::all);
}

// Two numberings meet here and must not be mixed. A bot has raw value 2 but the service number 9,
// so chatTypeFromRawValue(2) and getValueOf(ChatType::bot) speak of the same kind with different
// numbers.
TEST(SearchResultEnumerations, ChatKindsMapToTheChatServicesNumbers) {
  EXPECT_EQ(getValueOf(ChatType::chat), 1);
  EXPECT_EQ(getValueOf(ChatType::channel), 8);
  EXPECT_EQ(getValueOf(ChatType::bot), 9);
  EXPECT_EQ(chatTypeFrom(8), ChatType::channel);
  EXPECT_EQ(chatTypeFrom(0), std::nullopt);
  EXPECT_EQ(chatTypeFromRawValue(2), ChatType::bot);
  EXPECT_EQ(chatTypeFromRawValue(3), std::nullopt);
  // Channel types have raw values 0 to 3 and service numbers one higher, 1 to 4. Raw 0 gives
  // number 1, and number 1 leads back to the same type.
  for (std::int64_t raw = 0; raw < 4; ++raw) {
    const auto type = channelTypeFromRawValue(raw);
    ASSERT_TRUE(type.has_value());
    EXPECT_EQ(getValueOf(*type), raw + 1);
    EXPECT_EQ(channelTypeFrom(raw + 1), type);
  }
  EXPECT_EQ(channelTypeFrom(0), std::nullopt);
  // The smallest 64-bit value guards the offset of one: subtracting 1 from it before checking the
  // range would overflow.
  EXPECT_EQ(channelTypeFrom(INT64_MIN), std::nullopt);
  EXPECT_EQ(channelTypeFromRawValue(4), std::nullopt);
}

// The numeric checks sit on the edges of the accepted ranges: 4 is the last Buildr category and 5
// is refused, 8 is the last Rereverov preview type and 9 is refused. Tribo types are texts instead
// and match by exact case, so "bid" is known and "BID" is not.
TEST(SearchResultEnumerations, RawValuesOutsideEachRangeAreRefused) {
  EXPECT_EQ(buildrAppCategoryFromRawValue(4), BuildrAppCategory::customApp);
  EXPECT_EQ(buildrAppCategoryFromRawValue(5), std::nullopt);
  EXPECT_EQ(rereverovPreviewTypeFromRawValue(8), RereverovPreviewType::unsupported);
  EXPECT_EQ(rereverovPreviewTypeFromRawValue(9), std::nullopt);
  EXPECT_EQ(chartrViewTypeFromRawValue(8), ChartrViewType::other);
  EXPECT_EQ(chartrViewTypeFromRawValue(0), std::nullopt);
  EXPECT_EQ(vaultoIconTypeFromRawValue(14), VaultoIconType::other);
  EXPECT_EQ(vaultoIconTypeFromRawValue(-1), std::nullopt);
  EXPECT_EQ(TriboResult::resultTypeFromRawValue("bid"), TriboResult::ResultType::Forums);
  EXPECT_EQ(TriboResult::resultTypeFromRawValue("BID"), std::nullopt);
  EXPECT_EQ(TriboResult::rawValue(TriboResult::ResultType::Unsupported), "notsupported");
}

TEST(SearchResultEnumerations, EveryIconTextNamesItsIcon) {
  // The position of a text is the raw value its icon must have, so "folder" stands for 0 and
  // "script" for 13. Reordering this list changes what is expected.
  const std::vector<std::string> texts = {"folder", "zip",  "writer",      "sheet",        "show",
                                          "pdf",    "docs", "spreadsheet", "presentation", "video",
                                          "audio",  "img",  "text",        "script"};
  for (std::size_t raw = 0; raw < texts.size(); ++raw)
    EXPECT_EQ(rawValue(getVaultoIconType(texts[raw])), static_cast<std::int64_t>(raw)) << texts[raw];
  // Matching is case-sensitive, and an unknown text yields the type other instead of failing.
  EXPECT_EQ(getVaultoIconType("PDF"), VaultoIconType::other);
}

}  // namespace
}  // namespace searchclienttest
