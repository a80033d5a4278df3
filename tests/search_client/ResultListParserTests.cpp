/*
 * Runs JSON lists through ResultListParser with a record class whose input decides whether it is
 * built, lacks a field or has a wrong type. Each case runs once with the recording error listener
 * and once with no listeners, and must give the same lists both times. Records, failed fields and
 * events are compared in order.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "search_client/KeloSearchClientKit.h"
#include "search_client/Model/Search/Results/ResultListParser.h"
#include "search_client/Model/Search/Results/SearchResult.h"
#include "tests/search_client/ReplyParsingFixture.h"

namespace searchclienttest {
namespace {

using nlohmann::json;
using searchclient::SearchResultError;
using searchclient::SearchResultOutcome;
using ::testing::ElementsAreArray;

// Built from {"id": ...}; {"missing": key} lacks that key; {"mistyped": true} is of the wrong type.
class ScriptedRecord : public searchclient::SearchResult {
 public:
  using SearchResult::SearchResult;

  static SearchResultOutcome<ScriptedRecord> fromDictionary(const json& item) {
    if (item.contains("missing"))
      return SearchResultError::missingField(item.at("missing").get<std::string>());
    if (item.contains("mistyped")) return SearchResultError(SearchResultError::Kind::DataTypeError);
    // An item without an id still becomes a record, with an empty ID.
    return std::make_shared<ScriptedRecord>(item.value("id", ""));
  }
};

struct ParserListCase {
  // Becomes the suffix of the test's name, so it must be unique and hold only letters, digits and
  // underscores.
  std::string name;
  std::string items;
  std::vector<std::string> recordIDs;
  // Holds missing-field failures only; a wrong type shows up in events alone.
  std::vector<std::string> failedFields;
  std::vector<std::string> events;
};

class ParseEntry : public ReplyParsingFixture, public ::testing::WithParamInterface<ParserListCase> {
 protected:
  searchclient::SearchResultList<ScriptedRecord> parse() {
    return searchclient::ResultListParser::parse<ScriptedRecord>(json::parse(GetParam().items), "scripted");
  }

  static std::vector<std::string> idsOf(const searchclient::SearchResultList<ScriptedRecord>& list) {
    std::vector<std::string> ids;
    for (const auto& record : list.results) ids.push_back(record->entityID());
    return ids;
  }

  static std::vector<std::string> fieldsOf(const searchclient::SearchResultList<ScriptedRecord>& list) {
    std::vector<std::string> fields;
    for (const auto& failed : list.failedResults) {
      fields.push_back(failed.fieldName());
      // Compares the whole error, so its kind is checked along with the field. A fatal ASSERT_EQ
      // would not compile here, since the function returns a value.
      EXPECT_EQ(failed.errorType(), SearchResultError::missingField(failed.fieldName()));
    }
    return fields;
  }
};

TEST_P(ParseEntry, KeepsOrderListsMissingFieldsAndTellsTheHostOfEveryFailure) {
  const auto list = parse();
  EXPECT_THAT(idsOf(list), ElementsAreArray(GetParam().recordIDs));
  EXPECT_THAT(fieldsOf(list), ElementsAreArray(GetParam().failedFields));
  EXPECT_THAT(listener->events(), ElementsAreArray(GetParam().events));
}

TEST_P(ParseEntry, WithoutAnErrorListenerGivesTheSameListsAndTellsNobody) {
  // Has to come before parse(), because the fixture's constructor has already registered the
  // recorder. The test still owns listener and can therefore check that nothing reached it.
  searchclient::KeloSearchClientKit::sharedInstance()->setSearchClientKitEventListeners(nullptr);
  const auto list = parse();
  EXPECT_THAT(idsOf(list), ElementsAreArray(GetParam().recordIDs));
  EXPECT_THAT(fieldsOf(list), ElementsAreArray(GetParam().failedFields));
  EXPECT_TRUE(listener->events().empty());
}

// The last word is the service name parse() passes in, so the two have to match.
const std::string kFailed = "failedToParseSpecificSearchResult scripted";

// An object in place of a list gives empty lists and no event. In the last case the mistyped item
// causes one event but no failed field, and record b after it is still kept.
INSTANTIATE_TEST_SUITE_P(
    ResultListParser, ParseEntry,
    ::testing::Values(
        ParserListCase{"Empty", "[]", {}, {}, {}}, ParserListCase{"NotAList", R"({"id": "a"})", {}, {}, {}},
        ParserListCase{"AllGood", R"([{"id": "a"}, {"id": "b"}, {"id": "c"}])", {"a", "b", "c"}, {}, {}},
        ParserListCase{"OneMissingFieldInTheMiddle",
                 R"([{"id": "a"}, {"missing": "chid"}, {"id": "c"}])",
                 {"a", "c"},
                 {"chid"},
                 {kFailed}},
        ParserListCase{"EveryFailureIsTold",
                 R"([{"missing": "x"}, {"missing": "y"}, {"id": "c"}])",
                 {"c"},
                 {"x", "y"},
                 {kFailed, kFailed}},
        ParserListCase{
            "OtherErrorsAreToldButNotListed", R"([{"mistyped": true}, {"id": "b"}])", {"b"}, {}, {kFailed}}),
    [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace searchclienttest
