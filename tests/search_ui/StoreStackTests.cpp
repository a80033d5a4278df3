/*
 * Tests the stack that owns the store: how a save travels from a child context to the main context
 * and on to the file, and what happens when a step or the opening fails. Many checks read the file
 * with the sqlite3 tool, so they do not depend on the contexts under test. Failures are observed
 * through a recording listener that is registered before a stack is opened. Saves through a child
 * finish later, so tests pump until a result shows, or wait for idle when they must prove that
 * nothing more happens.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/foundation/AtomicFile.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/DeviceDirectory.h"
#include "platform/foundation/UnreadableFile.h"
#include "platform/objectstore/ManagedObjectContext.h"
#include "search_ui/DataStore/CoreDataStack.h"
#include "search_ui/DataStore/KeloSearchKitModel.h"
#include "search_ui/DataStore/UserContacts.h"
#include "search_ui/KeloSearchKit.h"
#include "search_ui/Listeners/SearchKitEventListeners.h"
#include "search_ui/Resources.h"
#include "tests/search_ui/RecordingErrorListener.h"
#include "tests/search_ui/SearchKitFixture.h"
#include "tests/search_ui/Sqlite3Tool.h"
#include "tests/support/FailingReads.h"

namespace searchkittest {
namespace {

using platform::objectstore::FetchRequest;
using searchkit::CoreDataStack;

class StoreStackTest : public SearchKitFixture {
 protected:
  // Registered in the constructor so that errors raised while a stack is being opened are recorded
  // too. The errors member already exists here, because its initialiser runs before the
  // constructor's body.
  StoreStackTest() {
    auto listeners = std::make_shared<searchkit::SearchKitEventListeners>();
    listeners->setErrorListener(errors);
    searchkit::KeloSearchKit::sharedInstance()->setSearchKitEventListeners(listeners);
  }

  static CoreDataStack stack() { return CoreDataStack::make(CoreDataStack::kModelName).value(); }
  static std::filesystem::path file() { return platform::DeviceDirectory::documents() / CoreDataStack::kStoreFileName; }
  // Runs a statement on the store file itself, past any context, and returns the tool's output. A
  // count of one therefore compares equal to "1\n", line break included.
  std::string sqlite3(const std::string& sql) { return runSqlite3(file(), sql, device.path()); }
  // A contact inserted on a fresh child of the stack's main context, then saved through the chain.
  void saveContactThroughAChild(const CoreDataStack& on, std::int64_t kuid) {
    // The insert runs inside performAndWait, so the contact is in the child before the save
    // starts. The contact has an empty last name, which gives the derived name "Ann " with its
    // trailing blank.
    const auto child = on.generatePrivateContext();
    child->performAndWait([&] { searchkit::UserContacts::make(kuid, "", "Ann", "", "", 1, 1001, *child); });
    on.saveConcurrentContext(child);
  }

  std::shared_ptr<RecordingErrorListener> errors = std::make_shared<RecordingErrorListener>();
};

TEST_F(StoreStackTest, AChildSaveReachesTheMainContextThenTheFileAndAnotherStackSeesIt) {
  const auto first = stack();
  saveContactThroughAChild(first, 7);
  // The row's arrival in the file is the last step of the chain, so once it is seen the main
  // context must have no changes left.
  ASSERT_TRUE(pumpUntil([&] { return sqlite3("SELECT count(*) FROM UserContacts;") == "1\n"; }));
  EXPECT_FALSE(first.context()->hasChanges());
  const auto second = stack();
  EXPECT_EQ(second.context()->count(FetchRequest{"UserContacts"}), 1U);
  EXPECT_EQ(sqlite3("SELECT first_last_name FROM UserContacts;"), "Ann \n") << "the blank stays";
  EXPECT_TRUE(errors->events().empty());
}

TEST_F(StoreStackTest, AChildWithoutChangesSavesNotEvenTheMainContext) {
  const auto on = stack();
  // An unsaved change in the main context acts as a marker: if saving the unchanged child also
  // saved its parent, this row would reach the file.
  on.context()->insertNewObject("UserContacts");
  on.saveConcurrentContext(on.generatePrivateContext());
  // There is no result to poll for when nothing should happen, so the test lets all pending work
  // finish before it looks.
  waitUntilIdle();
  EXPECT_TRUE(on.context()->hasChanges());
  EXPECT_EQ(sqlite3("SELECT count(*) FROM UserContacts;"), "0\n");
}

TEST_F(StoreStackTest, AFailedMainSaveIsToldOnceAndKeepsItsChanges) {
  const auto on = stack();
  // The trigger makes the database refuse inserts into this table. The child's save goes to the
  // main context and still succeeds; only the step to the file fails. The stack has to be opened
  // first, because the trigger needs the table to exist.
  ASSERT_EQ(sqlite3("CREATE TRIGGER refuse BEFORE INSERT ON UserContacts BEGIN SELECT RAISE(ABORT, 'no'); END;"), "");
  saveContactThroughAChild(on, 8);
  ASSERT_TRUE(pumpUntil([&] { return !errors->events().empty(); }));
  // Polling ends at the first report. Waiting for idle as well gives a second report the time to
  // show up, which the exact comparison below would catch.
  waitUntilIdle();
  EXPECT_EQ(errors->events(), std::vector<std::string>{"failedToPersistDatabase()"});
  // The contact stays in the main context as an unsaved change, so it can still be counted there
  // and is not lost with the failed save.
  EXPECT_TRUE(on.context()->hasChanges());
  EXPECT_EQ(on.context()->count(FetchRequest{"UserContacts"}), 1U);
}

// A folder in the store's place is no database: it is told once and set aside with what it holds,
// and a fresh store keeps what is saved.
TEST_F(StoreStackTest, SomethingOtherThanAFileInTheStoresPlaceIsToldOnceAndSetAsideForAFreshStore) {
  // Creates a folder with the store's own name and another folder inside it, so what is in the way
  // is not empty.
  std::filesystem::create_directories(file() / "not-a-database");
  const auto on = stack();
  EXPECT_EQ(errors->events(), std::vector<std::string>{"failedToReadDatabase()"});
  EXPECT_TRUE(platform::UnreadableFile::wasSetAside(file()));
  on.context()->insertNewObject("UserContacts");
  on.saveContext();
  // The same single event as before: saving into the fresh store reports nothing further.
  EXPECT_EQ(errors->events(), std::vector<std::string>{"failedToReadDatabase()"});
  EXPECT_EQ(sqlite3("SELECT count(*) FROM UserContacts;"), "1\n");
}

// Every attribute of the 26 entities, present and absent, as another stack reads it from the file.
TEST_F(StoreStackTest, EveryEntityRoundTripsEachAttributeAndItsAbsence) {
  using platform::objectstore::AttributeType;
  using platform::objectstore::Value;
  const auto model = searchkit::keloSearchKitModel().value();
  ASSERT_EQ(model.entities.size(), 26U);
  // Gives each attribute a value that needs its full width and depends on its position. At index 3
  // a 16-bit attribute gets -32'003, a 32-bit one 2'000'000'003, and a 64-bit one a value far
  // below the 32-bit range, so narrowing or swapped columns would show. Text includes the
  // attribute's name and letters outside ASCII. Booleans merely alternate.
  const auto valueOf = [](const platform::objectstore::Attribute& attribute, std::size_t index) -> Value {
    switch (attribute.type) {
      case AttributeType::integer16: return std::int64_t{-32'000} - static_cast<std::int64_t>(index);
      case AttributeType::integer32: return std::int64_t{2'000'000'000} + static_cast<std::int64_t>(index);
      case AttributeType::integer64: return std::int64_t{-9'000'000'000} + static_cast<std::int64_t>(index);
      case AttributeType::boolean: return index % 2 == 0;
      case AttributeType::real: return 0.5 + static_cast<double>(index);
      case AttributeType::text: return "Ünïcødé " + attribute.name;
    }
    return {};
  };
  const auto writer = stack();
  for (const auto& entity : model.entities) {
    const auto full = writer.context()->insertNewObject(entity.name);
    ASSERT_TRUE(full) << entity.name;
    for (std::size_t index = 0; index < entity.attributes.size(); ++index) {
      full->setValue(entity.attributes[index].name, valueOf(entity.attributes[index], index));
    }
    // A second row with nothing set. It must follow the full one, since the reader expects the
    // full row first and the empty row second.
    writer.context()->insertNewObject(entity.name);
  }
  writer.saveContext();
  const auto reader = stack();
  for (const auto& entity : model.entities) {
    const auto rows = reader.context()->fetch(FetchRequest{entity.name}).value();
    ASSERT_EQ(rows.size(), 2U) << entity.name;
    for (std::size_t index = 0; index < entity.attributes.size(); ++index) {
      const auto& attribute = entity.attributes[index];
      EXPECT_EQ(rows[0]->value(attribute.name), valueOf(attribute, index)) << entity.name << "." << attribute.name;
      EXPECT_EQ(rows[1]->value(attribute.name), Value()) << entity.name << "." << attribute.name << " stays absent";
    }
  }
  EXPECT_TRUE(errors->events().empty());
}

// A file an older version of the framework wrote: its rows stay and gain the newer attributes.
TEST_F(StoreStackTest, AFileOfAnOlderModelIsMigratedInPlace) {
  // Builds the file by hand before any stack exists: a table with only two of the attributes, one
  // row, and version 1. Opening the stack must take it as an old store and not as a damaged one,
  // hence no events.
  ASSERT_EQ(sqlite3("CREATE TABLE UserContacts (Z_PK INTEGER PRIMARY KEY AUTOINCREMENT, account_kuid INTEGER, "
                    "contact_kuid INTEGER); INSERT INTO UserContacts (account_kuid, contact_kuid) VALUES (1001, 5); "
                    "PRAGMA user_version = 1;"),
            "");
  const auto on = stack();
  EXPECT_TRUE(errors->events().empty());
  const auto rows = on.context()->fetch(searchkit::UserContacts::fetchRequest()).value();
  ASSERT_EQ(rows.size(), 1U);
  EXPECT_EQ(rows[0]->int64Value("contact_kuid"), 5);
  EXPECT_EQ(rows[0]->value("first_last_name"), platform::objectstore::Value()) << "a new attribute, absent";
  // A new row must be able to use the columns that the migration added, so the derived name of
  // contact 6 is read from the file afterwards.
  saveContactThroughAChild(on, 6);
  ASSERT_TRUE(pumpUntil([&] { return sqlite3("SELECT count(*) FROM UserContacts;") == "2\n"; }));
  EXPECT_EQ(sqlite3("SELECT first_last_name FROM UserContacts WHERE contact_kuid = 6;"), "Ann \n");
  // The version has moved on from 1, so the file no longer counts as the old one.
  EXPECT_NE(sqlite3("PRAGMA user_version;"), "1\n");
}

TEST_F(StoreStackTest, AFailedChildSaveIsToldOnceAndLeavesTheMainContextUntouched) {
  // The save fault is static and would outlive this test. Clearing it in a destructor also covers
  // the early return of a failed ASSERT.
  struct FaultCleared {
    ~FaultCleared() { platform::objectstore::ManagedObjectContext::setSaveFault({}); }
  } cleared;
  // Refuses only contexts that have a parent. The main context has none and could still save, so
  // the single report must come from the child's step.
  platform::objectstore::ManagedObjectContext::setSaveFault(
      [](const platform::objectstore::ManagedObjectContext& context) -> std::optional<platform::Error> {
        if (!context.parent()) return std::nullopt;
        return platform::Error::withDescription("Test", 1, "refused");
      });
  const auto on = stack();
  const auto child = on.generatePrivateContext();
  child->performAndWait([&] { searchkit::UserContacts::make(9, "", "Ann", "", "", 1, 1001, *child); });
  on.saveConcurrentContext(child);
  ASSERT_TRUE(pumpUntil([&] { return !errors->events().empty(); }));
  waitUntilIdle();
  EXPECT_EQ(errors->events(), std::vector<std::string>{"failedToPersistDatabase()"});
  EXPECT_FALSE(on.context()->hasChanges());
  EXPECT_EQ(on.context()->count(FetchRequest{"UserContacts"}), 0U);
  bool childKept = false;
  // The child is asked inside performAndWait, like all other work on it here, and the answer is
  // carried out through a local variable.
  child->performAndWait([&] { childKept = child->hasChanges(); });
  EXPECT_TRUE(childKept) << "the child keeps its changes";
  EXPECT_EQ(sqlite3("SELECT count(*) FROM UserContacts;"), "0\n");
}

TEST_F(StoreStackTest, WithoutADocumentsFolderThereIsNoStackAndTheListenerHearsNothing) {
  std::filesystem::remove_all(device.path() / "App");
  // With an ordinary file named App in the folder's place, no documents folder can be created
  // beneath it. Making the stack then gives no result, and the error listener is not told.
  std::ofstream(device.path() / "App") << "a file where the app's container should be";
  EXPECT_FALSE(CoreDataStack::make(CoreDataStack::kModelName));
  EXPECT_TRUE(errors->events().empty());
}

// The model ships as a file of the framework bundle, with every attribute at its width.
TEST_F(StoreStackTest, TheModelIsReadFromTheFrameworkBundle) {
  using platform::objectstore::AttributeType;
  const auto model = searchkit::keloSearchKitModel().value();
  ASSERT_EQ(model.entities.size(), 26U);
  // An attribute that is not found is reported by name and answered with real, a type none of the
  // checks below expects, so the comparison fails as well.
  const auto typeOf = [&model](const std::string& entity, const std::string& attribute) {
    for (const auto& candidate : model.entity(entity)->attributes) {
      if (candidate.name == attribute) return candidate.type;
    }
    ADD_FAILURE() << entity << "." << attribute;
    return AttributeType::real;
  };
  EXPECT_EQ(typeOf("HelpaModules", "module_id"), AttributeType::integer16);
  EXPECT_EQ(typeOf("UserLorras", "lorra_type"), AttributeType::integer16);
  EXPECT_EQ(typeOf("UserContacts", "usage_count"), AttributeType::integer32);
  EXPECT_EQ(typeOf("VaultoTeams", "edition"), AttributeType::integer32);
  EXPECT_EQ(typeOf("VaultoTeams", "team_id"), AttributeType::text);
  EXPECT_EQ(typeOf("VaultoTeams", "isdefault"), AttributeType::boolean);
  EXPECT_EQ(typeOf("SearchHistory", "timestamp"), AttributeType::integer64);
  // Each entity needs a function that makes its objects; without it a fetched row could not be
  // built as its own class.
  EXPECT_TRUE(std::all_of(model.entities.begin(), model.entities.end(), [](const auto& entity) { return entity.make; }))
      << "each entity is made as its class";
}

// The model as a failing disk leaves it: it opens, and its reads fail. The kit has no store for now
// and goes on; the next call, once the model can be read, opens the store.
TEST_F(StoreStackTest, AModelWhoseReadFailsGivesNoStoreForNowAndTheNextCallOpensIt) {
  const auto bundle = device.path() / "KeloSearchKit.framework";
  const auto model = bundle / "KeloSearchKitModel.momd";
  ASSERT_TRUE(keyvanttest::FailingReads::putAt(model));
  // Points the kit at a bundle in the test's own device folder, so the model can be broken and
  // mended without touching the shipped one.
  searchkit::KeloSearchKit::setFrameworkBundle(platform::Bundle(bundle));
  const auto kit = searchkit::KeloSearchKit::sharedInstance();

  // Asked twice, so a first failure must neither end the process nor leave a half-opened stack for
  // the second call. The check after it shows that the failing model was left in its place.
  EXPECT_FALSE(kit->coreDataStack());
  EXPECT_FALSE(kit->coreDataStack());
  EXPECT_TRUE(keyvanttest::FailingReads::stillAt(model));

  // Mends the model by writing the shipped file's content over the failing one. The kit is not set
  // up again, so the next call has to try the read anew.
  const auto shipped = platform::AtomicFile::read(searchkit::resourcesDirectory() / "KeloSearchKitModel.momd",
                                                  platform::AtomicFile::kDocumentBytes);
  ASSERT_TRUE(shipped && platform::AtomicFile::write(model, *shipped));
  const auto stack = kit->coreDataStack();
  // The bundle is static state, so it is restored before the ASSERT below, which could leave the
  // test early.
  searchkit::KeloSearchKit::setFrameworkBundle(std::nullopt);
  ASSERT_TRUE(stack);
  EXPECT_EQ(stack->context()->count(FetchRequest{"UserContacts"}), 0U);
  // Once open, the stack is kept: a further call returns the same one.
  EXPECT_EQ(kit->coreDataStack(), stack);
}

// A model that is absent from the bundle ends the process, unlike one that is there but cannot be
// read, which only gives no store for now.
TEST_F(StoreStackTest, AModelTheBundleLacksStopsTheProcess) {
  // The threadsafe style runs the test binary afresh for the dying statement instead of only
  // forking, which matters when other threads may be running.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_DEATH(CoreDataStack::make("KeloSearchKitModel2"), "Unable to find KeloSearchKitModel2in the framework bundle");
}

}  // namespace
}  // namespace searchkittest
