/*
 * Checks how the stored JSON of a saved search is read and in which order its filters are applied.
 * read() yields a state or nothing, and appliedOrder() then arranges the state's filter entries
 * for a given service. Faults are treated by level: a bad query or mention refuses the whole
 * state, a malformed filter list is dropped as a whole, and a bad entry is left out alone.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "search_ui/Filters/SavedSearchQueryState.h"

namespace searchkittest {
namespace {

using platform::PropertyValue;
using searchkit::SavedSearchQueryState;

// Writes each entry as "type=value" so that order and content compare in one step. Every value
// must be text, because stringValue() is dereferenced directly.
std::vector<std::string> appliedTypes(const std::vector<SavedSearchQueryState::Entry>& entries) {
  std::vector<std::string> types;
  for (const auto& entry : entries) types.push_back(entry.type + "=" + entry.value.stringValue()->c_str());
  return types;
}

TEST(SavedSearchQueryStateTest, OrganisationsLeadThenTheServicesPrimaryEntryThenTheRestInStoredOrder) {
  struct Case {
    const char* name;
    std::string service;
    std::string filters;
    std::vector<std::string> expected;
  };
  const std::vector<Case> cases = {
      {"[A, P, B, O]",
       "helpa",
       R"([{"type":"a","value":"1"},{"type":"portalId","value":"7"},{"type":"b","value":"2"},)"
       R"({"type":"ledgr_org_id","value":"31"}])",
       {"ledgr_org_id=31", "portalId=7", "a=1", "b=2"}},
      {"two primaries keep the later",
       "quillos",
       R"([{"type":"emailId","value":"a@kelo.test"},{"type":"a","value":"1"},{"type":"emailId","value":"b@kelo.test"}])",
       {"emailId=b@kelo.test", "a=1"}},
      {"the later organisation ends first, a value naming one counts",
       "ledgr",
       R"([{"type":"billr_org_id","value":"41"},{"type":"a","value":"1"},{"type":"x","value":"ledgr_org_id"}])",
       {"x=ledgr_org_id", "billr_org_id=41", "a=1"}},
      {"a wiki leads for the wiki service only",
       "lorra",
       R"([{"type":"portalId","value":"7"},{"type":"lorraId","value":"9"}])",
       {"lorraId=9", "portalId=7"}},
      {"no primary elsewhere",
       "tribo",
       R"([{"type":"portalId","value":"7"},{"type":"emailId","value":"a"},{"type":"lorraId","value":"9"}])",
       {"portalId=7", "emailId=a", "lorraId=9"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto state =
        SavedSearchQueryState::read(R"({"query":"q","mentioned_kuid":-1,"filters":)" + c.filters + "}");
    ASSERT_TRUE(state);
    EXPECT_EQ(appliedTypes(state->appliedOrder(c.service)), c.expected);
  }
}

TEST(SavedSearchQueryStateTest, AStateIsReadOnlyWhenItsQueryAndMentionAreThereAndTyped) {
  // 9223372036854775808 is one above the largest signed 64-bit number, and the byte ff cannot
  // occur in UTF-8.
  const std::vector<std::pair<const char*, std::string>> refused = {
      {"not JSON", "{\"query\":"},
      {"an array", R"([{"query":"q","mentioned_kuid":-1}])"},
      {"no query", R"({"mentioned_kuid":-1})"},
      {"a query that is a number", R"({"query":5,"mentioned_kuid":-1})"},
      {"no mention", R"({"query":"q"})"},
      {"a mention as text", R"({"query":"q","mentioned_kuid":"42"})"},
      {"a fractional mention", R"({"query":"q","mentioned_kuid":4.5})"},
      {"a mention beyond 64 bits", R"({"query":"q","mentioned_kuid":9223372036854775808})"},
      {"a Boolean mention", R"({"query":"q","mentioned_kuid":true})"},
      {"bytes that are not UTF-8", "{\"query\":\"\xff\",\"mentioned_kuid\":-1}"},
  };
  for (const auto& [name, text] : refused) EXPECT_FALSE(SavedSearchQueryState::read(text)) << name;

  // The largest mention that still fits. The empty query is accepted too: it has to be there and
  // be text, not to have content.
  const auto largest = SavedSearchQueryState::read(R"({"query":"","mentioned_kuid":9223372036854775807})");
  ASSERT_TRUE(largest);
  EXPECT_EQ(largest->mentionedKuid, 9223372036854775807);
  EXPECT_FALSE(largest->filters) << "no filters member";

  // Here the state survives without filters. A single element that is not an object costs the
  // whole list, including the valid entry before it.
  const std::vector<std::pair<const char*, std::string>> noFilters = {
      {"filters as an object", R"({"a":{"type":"a"}})"},
      {"an array holding a non-object", R"([{"type":"a","value":"1"},"b"])"},
  };
  for (const auto& [name, filters] : noFilters) {
    const auto state =
        SavedSearchQueryState::read(R"({"query":"q","mentioned_kuid":-1,"filters":)" + filters + "}");
    ASSERT_TRUE(state) << name;
    EXPECT_FALSE(state->filters) << name;
  }

  // Of seven entries, the one without a type, the one whose type is a number and the one with
  // 18446744073709551615 are dropped, which leaves four in their stored order.
  const auto state = SavedSearchQueryState::read(
      R"({"query":"q","mentioned_kuid":-1,"mentioned_name":7,"filters":[{"value":"untyped"},{"type":3,"value":"1"},)"
      R"({"type":"nothing"},{"type":"date","value":"last7days","fromdate":null},{"type":"big","value":18446744073709551615},)"
      R"({"type":"hasAtt","value":true},{"type":"date","value":"customdate","fromdate":"1-2-2020","todate":9}]})");
  ASSERT_TRUE(state);
  EXPECT_FALSE(state->mentionedName) << "a name that is no text";
  ASSERT_TRUE(state->filters);
  ASSERT_EQ(state->filters->size(), 4U) << "untyped entries and unholdable values are left out";
  const auto& entries = *state->filters;
  EXPECT_EQ(entries[0].type, "nothing");
  // A missing value does not drop an entry; it is kept with a null value.
  EXPECT_TRUE(entries[0].value.isNull());
  // A date that is null, absent or not text reads as an empty string, as the number 9 in the last
  // entry does.
  EXPECT_EQ(entries[1].fromdate, "");
  EXPECT_EQ(entries[1].todate, "");
  EXPECT_EQ(entries[2].value, PropertyValue(true));
  EXPECT_EQ(entries[3].fromdate, "1-2-2020");
  EXPECT_EQ(entries[3].todate, "");
}

}  // namespace
}  // namespace searchkittest
