/*
 * Checks what is deleted, and what is kept, when cached data is cleared or a user signs out, plus
 * the placeholder for a contact without a photo. Rows for two accounts are saved through the kit's
 * context, the kit deletes them, and the sqlite3 tool then counts what is left in the database
 * file. An error listener records what the host is told, so a test can demand one event or none.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/DispatchQueue.h"
#include "platform/objectstore/ManagedObjectContext.h"
#include "platform/ui/Image.h"
#include "search_ui/DataStore/CoreDataStack.h"
#include "search_ui/KOSAuthAdapter.h"
#include "search_ui/KeloSearchKit.h"
#include "search_ui/Listeners/SearchKitEventListeners.h"
#include "search_ui/SearchKitConfig.h"
#include "search_ui/UserPrefManager.h"
#include "search_ui/WidgetData/WidgetDataDownloader.h"
#include "tests/search_ui/RecordingErrorListener.h"
#include "tests/search_ui/SearchKitFixture.h"
#include "tests/search_ui/SignedInHost.h"
#include "tests/search_ui/Sqlite3Tool.h"

namespace searchkittest {
namespace {

using searchkit::KeloSearchKit;
using searchkit::UserPrefManager;

class FacadeSignOutTest : public SearchKitFixture {
 protected:
  // The adapter and the error listener are members, initialized before this body runs, so that
  // tests can later read how often they were called.
  FacadeSignOutTest() {
    auto config = std::make_shared<searchkit::SearchKitConfig>();
    config->setAuthAdapter(adapter);
    kit->initialize(config, searchkit::SearchKitBuildType::unspecified);
    auto listeners = std::make_shared<searchkit::SearchKitEventListeners>();
    listeners->setErrorListener(errors);
    kit->setSearchKitEventListeners(listeners);
  }

  // One row in each of these entities, of two users.
  void seed(const std::vector<std::string>& entities) {
    // Each entity gets a row for 1001 and one for 2002, so an untouched table counts 2 and one
    // that lost a single account counts 1.
    const auto& context = kit->coreDataStack()->context();
    for (const auto& entity : entities) {
      for (const std::int64_t account : {1001, 2002}) {
        context->insertNewObject(entity)->setValue("account_kuid", account);
      }
    }
    ASSERT_FALSE(context->save());
  }
  // Entity and table share a name here. The tool ends its answer with a line break, so counts are
  // compared with text such as "2\n".
  std::string rowsOf(const std::string& entity) {
    return sqlite3(std::string("SELECT count(*) FROM ") + entity + ";");
  }
  // Reads the file outside the kit's context, so a deletion that never reached the store would
  // show.
  std::string sqlite3(const std::string& sql) { return runSqlite3(kit->coreDataStack()->dbURL(), sql, device.path()); }

  std::shared_ptr<KeloSearchKit> kit = KeloSearchKit::sharedInstance();
  std::shared_ptr<SignedInAdapter> adapter = std::make_shared<SignedInAdapter>("1001");
  std::shared_ptr<RecordingErrorListener> errors = std::make_shared<RecordingErrorListener>();
};

TEST_F(FacadeSignOutTest, OneFailedBatchDeleteIsToldOnceAndTheRestAreEmptied) {
  seed({"UserApps", "HelpaModules", "VaultoFolders"});
  // The store refuses to empty one table.
  ASSERT_EQ(sqlite3("CREATE TRIGGER keep BEFORE DELETE ON HelpaModules BEGIN SELECT RAISE(ABORT, 'kept'); END;"), "");
  kit->deleteAllWidgetDataTables();
  // The trigger aborts the delete on HelpaModules, so both rows there survive and the failure is
  // reported once. HelpaModules is seeded between two others to show that the loop over the
  // entities goes on after an error.
  EXPECT_EQ(errors->events(), std::vector<std::string>{"dbRecordDeleteFailed()"});
  EXPECT_EQ(rowsOf("UserApps"), "0\n");
  EXPECT_EQ(rowsOf("HelpaModules"), "2\n");
  EXPECT_EQ(rowsOf("VaultoFolders"), "0\n") << "entities after the failed one are still emptied";
}

TEST_F(FacadeSignOutTest, DeletingCachedRecordsTakesOnlyTheRowsWithTheKey) {
  seed({"UserContacts", "SavedSearches"});
  // The value is passed as text but has to match the number stored in account_kuid, so of the two
  // rows only the one of 2002 remains.
  kit->deleteCachedRecords("UserContacts", "account_kuid", "1001");
  EXPECT_EQ(sqlite3("SELECT account_kuid FROM UserContacts;"), "2002\n");
  EXPECT_EQ(rowsOf("SavedSearches"), "2\n") << "other entities stay";
  // Text that is no number simply matches nothing: the remaining row stays and no error event is
  // raised.
  kit->deleteCachedRecords("UserContacts", "account_kuid", "not a number");
  EXPECT_EQ(rowsOf("UserContacts"), "1\n") << "a value that matches no row deletes none";
  EXPECT_TRUE(errors->events().empty());
}

// orderKept is about the stored service order of user 1001; it survives only if the preferences
// are not to be deleted.
struct ClearingCase {
  const char* name;
  bool shouldDeleteUserPrefs;
  bool orderKept;
};

class FacadeClearingTable : public FacadeSignOutTest, public ::testing::WithParamInterface<ClearingCase> {};

TEST_P(FacadeClearingTable, EmptiesEveryUsersRowsAndTheUsersSyncStatus) {
  seed({"UserAccounts", "UserContacts", "SavedSearches", "SearchHistory"});
  UserPrefManager::setOrderedServiceListForUser({"all", "quillos"}, 1001);
  UserPrefManager::setLastWidgetDataSyncTime(clock->nowMilliseconds(), 1001);
  UserPrefManager::setOrderedServiceListForUser({"all"}, 2002);
  // Gives the clearing a running sync to end, so the later check of the progress flag means
  // something.
  KeloSearchKit::startWidgetSyncing();
  // Makes sure the user is cached before the count is taken; otherwise the extra request at the
  // end could come from a first read and not from the clearing.
  kit->getCurrentUser();
  const int askedBefore = adapter->usersAsked;

  kit->clearCurrentUserSearchKitData(GetParam().shouldDeleteUserPrefs, 1001);
  // The emptied tables are read from the file, so the work started by the clearing has to finish
  // first.
  waitUntilIdle();

  // Each table held rows of both users, and all must go although only 1001 was named; the
  // preferences, by contrast, go by user.
  for (const auto* entity : {"UserAccounts", "UserContacts", "SavedSearches", "SearchHistory"}) {
    EXPECT_EQ(rowsOf(entity), "0\n") << entity;
  }
  EXPECT_FALSE(KeloSearchKit::isWidgetDataSyncInProgress());
  // The sync time is dropped in both cases, while the service order depends on the flag.
  EXPECT_EQ(kit->getLastWidgetSyncedTime(), "Not Available");
  EXPECT_EQ(UserPrefManager::getOrderedServiceListForUser(1001).has_value(), GetParam().orderKept);
  EXPECT_TRUE(UserPrefManager::getOrderedServiceListForUser(2002)) << "only the given user's settings go";
  kit->getCurrentUser();
  EXPECT_EQ(adapter->usersAsked, askedBefore + 1) << "the user is asked for again";
  // The download started above finds no server; the clearing itself tells the host nothing.
  auto events = errors->events();
  // Removes just this one kind of event, so an error from the clearing itself would still fail the
  // test.
  std::erase(events, "invalidWidgetDataResponse()");
  EXPECT_TRUE(events.empty()) << ::testing::PrintToString(events);
}

INSTANTIATE_TEST_SUITE_P(FacadeSignOut, FacadeClearingTable,
                         ::testing::Values(ClearingCase{"WithPreferences", true, false},
                                           ClearingCase{"SyncStatusOnly", false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(FacadeSignOutTest, AContactWithoutPhotoGetsThePlaceholderOnTheMainQueue) {
  std::shared_ptr<const platform::ui::Image> answered;
  bool onMain = false;
  // The lambda writes to locals by reference, which is sound only because the test waits for the
  // answer before it returns.
  kit->getImagefor(3003, [&](std::shared_ptr<const platform::ui::Image> image, std::optional<platform::Error>) {
    onMain = platform::DispatchQueue::isMainThread();
    answered = std::move(image);
  });
  // Checked before the queue is pumped: an answer given inside getImagefor would already be set
  // here.
  EXPECT_FALSE(answered) << "answered later, not inline";
  ASSERT_TRUE(pumpUntil([&] { return answered != nullptr; }));
  EXPECT_TRUE(onMain);
  EXPECT_EQ(answered->name(), "searchsdk-nouser-image");
}

}  // namespace
}  // namespace searchkittest
