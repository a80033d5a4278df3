#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/foundation/DeviceDirectory.h"
#include "platform/objectstore/ManagedObjectContext.h"
#include "search_ui/DataStore/CoreDataStack.h"
#include "search_ui/DataStore/UserContacts.h"
#include "search_ui/KeloSearchKit.h"
#include "search_ui/Listeners/SearchKitEventListeners.h"
#include "tests/search_ui/RecordingErrorListener.h"
#include "tests/search_ui/SearchKitFixture.h"
#include "tests/search_ui/Sqlite3Tool.h"

namespace searchkittest {
namespace {

using platform::objectstore::FetchRequest;
using searchkit::CoreDataStack;

class StoreStackTest : public SearchKitFixture {
 protected:
  StoreStackTest() {
    auto listeners = std::make_shared<searchkit::SearchKitEventListeners>();
    listeners->setErrorListener(errors);
    searchkit::KeloSearchKit::sharedInstance()->setSearchKitEventListeners(listeners);
  }

  static CoreDataStack stack() { return CoreDataStack::make(CoreDataStack::kModelName).value(); }
  static std::filesystem::path file() { return platform::DeviceDirectory::documents() / CoreDataStack::kStoreFileName; }
  std::string sqlite3(const std::string& sql) { return runSqlite3(file(), sql, device.path()); }
  // A contact inserted on a fresh child of the stack's main context, then saved through the chain.
  void saveContactThroughAChild(const CoreDataStack& on, std::int64_t kuid) {
    const auto child = on.generatePrivateContext();
    child->performAndWait([&] { searchkit::UserContacts::make(kuid, "", "Ann", "", "", 1, 1001, *child); });
    on.saveConcurrentContext(child);
  }

  std::shared_ptr<RecordingErrorListener> errors = std::make_shared<RecordingErrorListener>();
};

TEST_F(StoreStackTest, AChildSaveReachesTheMainContextThenTheFileAndAnotherStackSeesIt) {
  const auto first = stack();
  saveContactThroughAChild(first, 7);
  ASSERT_TRUE(pumpUntil([&] { return sqlite3("SELECT count(*) FROM UserContacts;") == "1\n"; }));
  EXPECT_FALSE(first.context()->hasChanges());
  const auto second = stack();
  EXPECT_EQ(second.context()->count(FetchRequest{"UserContacts"}), 1U);
  EXPECT_EQ(sqlite3("SELECT first_last_name FROM UserContacts;"), "Ann \n") << "the blank stays";
  EXPECT_TRUE(errors->events().empty());
}

TEST_F(StoreStackTest, AChildWithoutChangesSavesNotEvenTheMainContext) {
  const auto on = stack();
  on.context()->insertNewObject("UserContacts");
  on.saveConcurrentContext(on.generatePrivateContext());
  waitUntilIdle();
  EXPECT_TRUE(on.context()->hasChanges());
  EXPECT_EQ(sqlite3("SELECT count(*) FROM UserContacts;"), "0\n");
}

TEST_F(StoreStackTest, AFailedMainSaveIsToldOnceAndKeepsItsChanges) {
  const auto on = stack();
  ASSERT_EQ(sqlite3("CREATE TRIGGER refuse BEFORE INSERT ON UserContacts BEGIN SELECT RAISE(ABORT, 'no'); END;"), "");
  saveContactThroughAChild(on, 8);
  ASSERT_TRUE(pumpUntil([&] { return !errors->events().empty(); }));
  waitUntilIdle();
  EXPECT_EQ(errors->events(), std::vector<std::string>{"failedToPersistDatabase()"});
  EXPECT_TRUE(on.context()->hasChanges());
  EXPECT_EQ(on.context()->count(FetchRequest{"UserContacts"}), 1U);
}

TEST_F(StoreStackTest, AFileThatCannotBeOpenedIsToldOnceAndStillGivesAStack) {
  std::filesystem::create_directories(file() / "not-a-database");
  const auto on = stack();
  EXPECT_EQ(errors->events(), std::vector<std::string>{"failedToReadDatabase()"});
  on.context()->insertNewObject("UserContacts");
  on.saveContext();
  EXPECT_EQ(errors->events(), (std::vector<std::string>{"failedToReadDatabase()", "failedToPersistDatabase()"}));
}

}  // namespace
}  // namespace searchkittest
