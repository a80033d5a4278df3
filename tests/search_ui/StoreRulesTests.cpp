/*
 * Tables of inputs and expected results for three rules behind the widget data: the order of
 * services, the reading of a contacts reply, and whether a new download is due. The first two call
 * functions that work only on their arguments. The due rule also depends on a signed-in user,
 * saved preferences, the fixture's clock and two static flags, so its fixture and test set these
 * up before asking.
 */
#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "search_ui/KeloSearchKit.h"
#include "search_ui/SearchKitConfig.h"
#include "search_ui/UserPrefManager.h"
#include "search_ui/WidgetData/ContactsPage.h"
#include "search_ui/WidgetData/ServiceOrder.h"
#include "search_ui/WidgetData/WidgetDataDownloader.h"
#include "tests/search_ui/SearchKitFixture.h"
#include "tests/search_ui/SignedInHost.h"

namespace searchkittest {
namespace {

using searchkit::ContactsPage;
using searchkit::ServiceOrder;
using searchkit::UserPrefManager;
using searchkit::WidgetDataDownloader;
using List = std::vector<std::string>;

// The first five lists are the inputs of ServiceOrder::derive, in its argument order; the last two
// are the expected results. For removed and stored, nullopt stands for nothing saved, which
// differs from an empty list.
struct OrderCase {
  const char* name;
  List accessible;
  List enabled;
  List defaultOrder;
  std::optional<List> removed;
  std::optional<List> stored;
  List ordered;
  List removedAfter;
};

class ServiceOrderTable : public ::testing::TestWithParam<OrderCase> {};

TEST_P(ServiceOrderTable, KeepsTheUsersOrderAndAppendsNewServices) {
  const auto& row = GetParam();
  const auto order = ServiceOrder::derive(row.accessible, row.enabled, row.defaultOrder, row.removed, row.stored);
  EXPECT_EQ(order.ordered, row.ordered);
  EXPECT_EQ(order.removed, row.removedAfter);
}

// In the first row the stored "all", "b" stays in front and the missing services follow as "a",
// "c", the accessible order and not the default "c", "b", "a". Without a stored order, the second
// row puts "all" before the default order, and the removed "b" keeps its place there while also
// being listed as removed. In the third row "b" is not enabled and "x" is not in the default
// order, so both drop out, "b" even from the removed list.
INSTANTIATE_TEST_SUITE_P(
    WidgetData, ServiceOrderTable,
    ::testing::Values(
        OrderCase{"StoredOrderFirst", {"a", "b", "c"}, {"a", "b", "c"}, {"c", "b", "a"}, std::nullopt, List{"all", "b"},
                  {"all", "b", "a", "c"}, {}},
        OrderCase{"DefaultOrderWithARemovedService", {"a", "b", "c"}, {"a", "b", "c"}, {"c", "b", "a"}, List{"b"},
                  std::nullopt, {"all", "c", "b", "a"}, {"b"}},
        OrderCase{"NotEnabledOrNotDefaultNeverEnters", {"a", "b", "x"}, {"a", "x"}, {"a", "b"}, List{"b"}, std::nullopt,
                  {"all", "a"}, {}},
        OrderCase{"NothingValidLeavesAll", {"z"}, {"a"}, {"a"}, std::nullopt, List{"all"}, {"all"}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

// A null reply stands for no reply at all, which is not the same as an empty JSON object.
struct PageCase {
  const char* name;
  const char* reply;
  ContactsPage::Kind kind;
  std::size_t entries;
};

class ContactsPageKindTable : public ::testing::TestWithParam<PageCase> {};

TEST_P(ContactsPageKindTable, TellsAnEndFromABrokenReply) {
  const auto& row = GetParam();
  // The null check comes first because a null pointer must not reach the parser.
  const auto page = ContactsPage::read(row.reply ? std::optional(nlohmann::json::parse(row.reply)) : std::nullopt);
  EXPECT_EQ(page.kind(), row.kind);
  EXPECT_EQ(page.entryCount(), row.entries);
}

// A missing reply and an object without keys both mean the end of the contacts. An object that has
// keys but no contacts array is malformed, as is a root that is not an object. Entries are counted
// as listed, so {}, 3 and "x" make 3 although two of them are not objects.
INSTANTIATE_TEST_SUITE_P(
    ContactsDownload, ContactsPageKindTable,
    ::testing::Values(PageCase{"NoReply", nullptr, ContactsPage::Kind::end, 0},
                      PageCase{"NoKeys", "{}", ContactsPage::Kind::end, 0},
                      PageCase{"NoList", R"({"error": 1})", ContactsPage::Kind::malformed, 0},
                      PageCase{"ListNotArray", R"({"contacts": {}})", ContactsPage::Kind::malformed, 0},
                      PageCase{"ArrayRoot", "[1]", ContactsPage::Kind::malformed, 0},
                      PageCase{"EntriesCountedAsListed", R"({"contacts": [{}, 3, "x"]})", ContactsPage::Kind::contacts,
                               3}),
    [](const auto& info) { return std::string(info.param.name); });

// The reader expects ids and statuses as text. In the first contact the number 12 is therefore
// treated as missing and gives -1, and the status -2 gives the default 1. Text that is no number
// gives 0 instead, as with "x7" and "+-5".
TEST(ContactsPageTest, ValuesOfAnotherTypeCountAsMissing) {
  const auto page = ContactsPage::read(nlohmann::json::parse(R"({"contacts": [
      {"contact_kuid": 12, "status": -2, "contact_type": 2, "first_name": 1, "email_id": null},
      {"contact_kuid": "-1", "status": "abc"},
      {"contact_kuid": "x7", "status": "128"},
      {"contact_kuid": "+-5", "status": "-128", "last_name": "Lee"}]})"));
  ASSERT_EQ(page.contacts().size(), 4U);
  const auto& typed = page.contacts()[0];
  EXPECT_EQ(typed.contactKUID, -1);
  EXPECT_FALSE(typed.isPlaceholder);
  EXPECT_EQ(typed.status, 1);
  EXPECT_EQ(typed.contactType, "1");
  EXPECT_EQ(typed.firstName, "");
  // Only the text "-1" marks a placeholder. The first contact also ends up with the id -1, but
  // through a missing value, and is not one.
  EXPECT_TRUE(page.contacts()[1].isPlaceholder);
  EXPECT_EQ(page.contacts()[1].status, 0) << "text that is not a number reads as 0";
  EXPECT_EQ(page.contacts()[2].contactKUID, 0);
  EXPECT_EQ(page.contacts()[2].status, 1) << "beyond 8 bits reads as missing";
  EXPECT_EQ(page.contacts()[3].contactKUID, 0);
  // The lowest value that fits in 8 bits is kept, while 128 in the contact before is one too many.
  EXPECT_EQ(page.contacts()[3].status, -128);
  EXPECT_EQ(page.contacts()[3].lastName, "Lee");
}

// The due rule for user 1001, whose last download completed.

struct DueCase {
  const char* name;
  std::int64_t lastSyncAgo;
  bool completed;
  bool running;
  bool forced;
  bool due;
};

// Signs in user 1001 before each case. shouldFetchWidget takes no user, so the preferences written
// in the test must be for the same id as the adapter's.
class DueRuleTable : public SearchKitFixture, public ::testing::WithParamInterface<DueCase> {
 protected:
  DueRuleTable() {
    auto config = std::make_shared<searchkit::SearchKitConfig>();
    config->setAuthAdapter(std::make_shared<SignedInAdapter>("1001"));
    searchkit::KeloSearchKit::sharedInstance()->initialize(config, searchkit::SearchKitBuildType::unspecified);
  }
};

TEST_P(DueRuleTable, DueAtThirtyMinutesEitherWayOrWhenIncomplete) {
  const auto& row = GetParam();
  // The age is taken from the fixture's clock, so the limits can be hit to the millisecond. A
  // negative age puts the last sync in the future, as if the clock had been set back since.
  UserPrefManager::setLastWidgetDataSyncTime(clock->nowMilliseconds() - row.lastSyncAgo, 1001);
  if (row.completed) UserPrefManager::setWidgetDataDownloadCompleted(1001);
  WidgetDataDownloader::IsWidgetSyncInProgress = row.running;
  WidgetDataDownloader::IsForceWidgetSync = row.forced;
  EXPECT_EQ(WidgetDataDownloader::shouldFetchWidget(), row.due);
  EXPECT_FALSE(WidgetDataDownloader::IsForceWidgetSync) << "a force is used once";
  // The forced row has a completed sync of age 0 and nothing running, so once the force is used up
  // no other rule makes it due.
  if (row.forced) {
    EXPECT_FALSE(WidgetDataDownloader::shouldFetchWidget()) << "then the other rules decide";
  }
}

// At 1'799'999 ms the data is one millisecond short of thirty minutes and still fresh; at
// 1'800'000 it is due, even with a sync marked as running. That mark matters for an incomplete
// download: it is due at any age, unless one is running.
INSTANTIATE_TEST_SUITE_P(WidgetData, DueRuleTable,
                         ::testing::Values(DueCase{"JustFresh", 1'799'999, true, false, false, false},
                                           DueCase{"ThirtyMinutes", 1'800'000, true, true, false, true},
                                           DueCase{"ClockSetBack", -1'800'000, true, false, false, true},
                                           DueCase{"Forced", 0, true, false, true, true},
                                           DueCase{"Incomplete", 0, false, false, false, true},
                                           DueCase{"IncompleteButRunning", 0, false, true, false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace searchkittest
