/*
 * Checks how saved searches get into the system's search index, are found again through it and are
 * removed from it. Rows are written to the kit's store, SpotLightUtil turns them into index items,
 * and the tests read those items back from the default index. An item's identifier is the save
 * time in milliseconds as text, and the same text is used to look a search up, to open it and to
 * delete its item. Re-indexing and switching the facility finish later, so the tests wait until
 * idle before they read. The index and the device description are shared, so the fixture restores
 * them.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/DispatchQueue.h"
#include "platform/objectstore/ManagedObjectContext.h"
#include "platform/searchindex/SearchableIndex.h"
#include "platform/ui/Application.h"
#include "platform/ui/ViewController.h"
#include "search_ui/Constants/SearchKitUtil.h"
#include "search_ui/DataStore/CoreDataStack.h"
#include "search_ui/DataStore/SavedSearches.h"
#include "search_ui/KOSAuthAdapter.h"
#include "search_ui/AppViewControllerInfo.h"
#include "search_ui/KeloSearchKit.h"
#include "search_ui/SearchKitConfig.h"
#include "search_ui/Spotlight/SpotLightUtil.h"
#include "tests/search_ui/SearchKitFixture.h"
#include "tests/search_ui/SignedInHost.h"

namespace searchkittest {
namespace {

using platform::searchindex::DonatedInteractions;
using platform::searchindex::SavedUserActivities;
using platform::searchindex::SearchableIndex;
using searchkit::KeloSearchKit;
using searchkit::SpotLightUtil;

class SpotLightUtilTest : public SearchKitFixture {
 protected:
  // The index is emptied before the kit starts, so that the items counted later come from this
  // test alone.
  SpotLightUtilTest() {
    index.reset();
    startAs("1001");
  }
  // Waiting comes first: an indexing job still running could otherwise add items after the reset
  // and spoil the next test. The default device undoes the system version set by the removal
  // tests.
  ~SpotLightUtilTest() override {
    waitUntilIdle();
    index.reset();
    platform::ui::Application::shared().setDevice({});
  }

  // Initialises the shared kit for the given user. A test may call it again to switch accounts
  // halfway through.
  static void startAs(const std::string& kuid) {
    auto config = std::make_shared<searchkit::SearchKitConfig>();
    config->setAuthAdapter(std::make_shared<SignedInAdapter>(kuid));
    KeloSearchKit::sharedInstance()->initialize(config, searchkit::SearchKitBuildType::unspecified);
  }
  // Saved searches of the account, saved one second apart from `firstSave`, in the file.
  std::vector<std::shared_ptr<searchkit::SavedSearches>> save(std::int64_t account, int count,
                                                              std::int64_t firstSave = 1'700'000'000'000,
                                                              std::optional<std::string> name = "Budget",
                                                              std::string service = "quillos") {
    const auto& context = KeloSearchKit::sharedInstance()->coreDataStack()->context();
    std::vector<std::shared_ptr<searchkit::SavedSearches>> rows;
    for (int index = 0; index < count; ++index) {
      // Save times rise by 1000 ms per row, so three rows from 1700000000000 end at 1700000002000
      // and the last row is the newest. The loop variable hides the member of the same name here.
      auto row = searchkit::SavedSearches::make(name.value_or(""), service, "{}", firstSave + index * 1000, account,
                                                *context, std::nullopt);
      // The factory takes plain strings, so a missing name or service goes in as empty text and is
      // then overwritten with a null value. This lets tests cover rows where the column is null
      // and not merely empty.
      if (!name) row->setValue("saved_search_name", platform::objectstore::Value());
      if (service.empty()) row->setValue("service_name", platform::objectstore::Value());
      rows.push_back(row);
    }
    // Saving returns an error if there is one, so a false result means success.
    EXPECT_FALSE(context->save());
    return rows;
  }
  std::vector<std::string> indexedIdentifiers() const {
    std::vector<std::string> ids;
    for (const auto& item : index.items()) ids.push_back(item.uniqueIdentifier);
    return ids;
  }
  // Starts a full re-index and returns only when it is done, so the caller can read the index
  // straight away.
  void reIndex() {
    SpotLightUtil::sharedInstance().reIndexAllSavedSearches();
    waitUntilIdle();
  }

  SearchableIndex& index = SearchableIndex::defaultSearchableIndex();
};

TEST_F(SpotLightUtilTest, AnItemCarriesTheSaveTimeNameServiceAndWholeSecondDate) {
  // The 123 ms at the end tells the two uses of the time apart: the identifier keeps them, while
  // the creation date is cut to whole seconds.
  const auto rows = save(1001, 1, 1'700'000'000'123);
  SpotLightUtil::sharedInstance().indexSaveSearch(*rows.front());
  const auto items = index.items();
  ASSERT_EQ(items.size(), 1U);
  const auto& item = items.front();
  EXPECT_EQ(item.uniqueIdentifier, "1700000000123");
  EXPECT_EQ(item.domainIdentifier, "SavedSearches");
  const auto& set = item.attributeSet;
  EXPECT_EQ(set.title, "Budget");
  EXPECT_EQ(set.subject, "saved search");
  EXPECT_EQ(set.keywords, (std::vector<std::string>{"saved ", "search", "Ori"}));
  EXPECT_EQ(set.contentCreationDate, 1'700'000'000.0);
  EXPECT_TRUE(set.thumbnailData && !set.thumbnailData->empty());
  // The description has two lines, and only the start of the second is compared, not the time that
  // follows. Without a line break, find + 1 wraps round to 0 and the second check reads the start
  // of the text, so it fails and does not throw.
  const auto description = set.contentDescription.value_or("");
  EXPECT_EQ(description.substr(0, description.find('\n')),
            "Saved in " + searchkit::SearchKitUtil::getServiceDisplayName("quillos") + " Search");
  EXPECT_EQ(description.substr(description.find('\n') + 1, 3), "at ");
}

TEST_F(SpotLightUtilTest, WithoutNameNoTitleWithoutServiceTheAllName) {
  const auto rows = save(1001, 1, 1'700'000'000'000, std::nullopt, "");
  SpotLightUtil::sharedInstance().indexSaveSearch(*rows.front());
  const auto set = index.items().front().attributeSet;
  // A null name leaves the title out altogether and does not turn it into empty text. A null
  // service is described like a search over all services.
  EXPECT_FALSE(set.title);
  EXPECT_EQ(set.contentDescription->substr(0, set.contentDescription->find('\n')),
            "Saved in " + searchkit::SearchKitUtil::getServiceDisplayName("all") + " Search");
}

TEST_F(SpotLightUtilTest, AReIndexTakesTheCurrentAccountsNewestTwoHundred) {
  // The rows are numbered 0 to 249, so the newest two hundred are 50 to 249: number 249 must come
  // first and 49 is the first one left out.
  save(1001, 250);
  // These rows are newer than all of the current account's, so they would head the list if
  // accounts were not kept apart.
  save(2002, 5, 1'800'000'000'000);
  reIndex();
  const auto ids = indexedIdentifiers();
  ASSERT_EQ(ids.size(), 200U);
  EXPECT_EQ(ids.front(), std::to_string(1'700'000'000'000 + 249 * 1000)) << "newest first";
  EXPECT_EQ(std::find(ids.begin(), ids.end(), std::to_string(1'700'000'000'000 + 49 * 1000)), ids.end());
  EXPECT_EQ(std::find(ids.begin(), ids.end(), "1800000000000"), ids.end()) << "not another account's";
}

TEST_F(SpotLightUtilTest, AReIndexAfterALookupOrAnAccountSwitchFollowsTheCurrentAccount) {
  save(1001, 3);
  save(2002, 2, 1'800'000'000'000);
  // The lookup narrows its query to one save time. If that condition leaked into the next
  // re-index, one item would come back instead of three.
  ASSERT_TRUE(SpotLightUtil::sharedInstance().findSavedSearchObject("1700000001000"));
  reIndex();
  EXPECT_EQ(index.items().size(), 3U) << "the lookup's conditions stay with the lookup";
  // Emptying the index first means that whatever is in it afterwards comes from the second
  // account's re-index.
  index.reset();
  startAs("2002");
  reIndex();
  EXPECT_EQ(indexedIdentifiers(), (std::vector<std::string>{"1800000001000", "1800000000000"}));
}

// One identifier to look up while account 1001 is signed in. It is text, as in the index, so it
// can also be something that is no number.
struct LookupCase {
  const char* name;
  std::string createdTime;
  bool found;
};

class SpotLightLookupTable : public SpotLightUtilTest, public ::testing::WithParamInterface<LookupCase> {};

// The row of account 2002 is in the same store, so its case shows that the account counts and not
// merely whether the row exists.
TEST_P(SpotLightLookupTable, FindsOnlyTheCurrentAccountsSavedSearch) {
  save(1001, 2);
  save(2002, 1, 1'800'000'000'000);
  const auto found = SpotLightUtil::sharedInstance().findSavedSearchObject(GetParam().createdTime);
  EXPECT_EQ(found != nullptr, GetParam().found);
  if (found) {
    EXPECT_EQ(std::to_string(found->lmtime()), GetParam().createdTime);
  }
}

// The case names become part of the test names, so they may contain only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Spotlight, SpotLightLookupTable,
                         ::testing::Values(LookupCase{"Found", "1700000001000", true},
                                           LookupCase{"Missing", "1700000005000", false},
                                           LookupCase{"AnotherAccounts", "1800000000000", false},
                                           LookupCase{"NotANumber", "17000x", false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SpotLightUtilTest, AContinuationOfAnotherAccountsSearchOnlyKeepsTheScreen) {
  save(2002, 1, 1'800'000'000'000);
  const auto screen = std::make_shared<platform::ui::ViewController>();
  // The row exists but belongs to another user. The call therefore remembers the screen it was
  // given but sets up no view controller information.
  KeloSearchKit::sharedInstance()->openSearchUI(std::string("1800000000000"), screen);
  EXPECT_EQ(KeloSearchKit::sharedInstance()->appViewController(), screen);
  EXPECT_FALSE(KeloSearchKit::sharedInstance()->appViewControllerInfo());
  save(1001, 1);
  // The same call with the current account's own search does set that information up.
  KeloSearchKit::sharedInstance()->openSearchUI(std::string("1700000000000"), screen);
  ASSERT_TRUE(KeloSearchKit::sharedInstance()->appViewControllerInfo());
  EXPECT_EQ(KeloSearchKit::sharedInstance()->appViewControllerInfo()->viewControllerIdentifier, "AppRootVC");
}

// Turning the facility off, by system version.

struct RemovalCase {
  const char* name;
  const char* systemVersion;
  bool activitiesRemoved;
};

class SpotLightRemovalTable : public SpotLightUtilTest, public ::testing::WithParamInterface<RemovalCase> {};

TEST_P(SpotLightRemovalTable, RemovesItemsAndDonationsAndFromTwelveSavedActivities) {
  // The current device is copied and only its version changed, so its other properties keep their
  // values.
  auto device = platform::ui::Application::shared().device();
  device.systemVersion = GetParam().systemVersion;
  platform::ui::Application::shared().setDevice(device);
  // One entry goes into each of the three stores, because an empty store afterwards proves a
  // removal only if something was there before.
  index.indexSearchableItems({{"1", "SavedSearches", {SearchableIndex::kGenericItemContentType}}});
  DonatedInteractions::donate("search");
  SavedUserActivities::save("saved search");
  KeloSearchKit::sharedInstance()->setSpotLightSearch(false);
  waitUntilIdle();
  EXPECT_FALSE(KeloSearchKit::sharedInstance()->getSpotLightSearchStatus());
  EXPECT_TRUE(index.items().empty());
  EXPECT_TRUE(DonatedInteractions::donated().empty());
  // Items and donations go on both versions, but saved activities stay on 11.4 and go on 13.0.
  EXPECT_EQ(SavedUserActivities::saved().empty(), GetParam().activitiesRemoved);
}

INSTANTIATE_TEST_SUITE_P(Spotlight, SpotLightRemovalTable,
                         ::testing::Values(RemovalCase{"Eleven", "11.4", false}, RemovalCase{"Thirteen", "13.0", true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SpotLightUtilTest, TurningTheFacilityOnIndexesTheSavedSearches) {
  save(1001, 2);
  KeloSearchKit::sharedInstance()->setSpotLightSearch(true);
  waitUntilIdle();
  EXPECT_EQ(index.items().size(), 2U);
}

TEST_F(SpotLightUtilTest, DeletionsByIdentifierReachTheCompletion) {
  save(1001, 2);
  reIndex();
  // The outer optional tells whether the completion has run, the inner one whether it brought an
  // error. A plain optional error could not tell success from no answer yet.
  std::optional<std::optional<platform::Error>> answer;
  SpotLightUtil::sharedInstance().deletedSpotLightIndexFor({"1700000000000"}, [&answer](std::optional<platform::Error> error) {
    // The result is handed over through the main queue, so it is written while pumpUntil runs that
    // queue and not in the middle of its check.
    platform::DispatchQueue::main()->async([&answer, error] { answer = error; });
  });
  ASSERT_TRUE(pumpUntil([&] { return answer.has_value(); }));
  EXPECT_FALSE(*answer);
  // Only the named item is removed; the other one, saved a second later, stays.
  EXPECT_EQ(indexedIdentifiers(), std::vector<std::string>{"1700000001000"});
}

}  // namespace
}  // namespace searchkittest
