/*
 * Checks the object store from inserted objects down to the rows of the file. Each fixture test
 * gets a store in its device directory and a main-queue context over it; child contexts run on a
 * private queue, save into the main context, and the main context's save writes the file. Tests
 * read back through `titles`, which goes by way of a context, and through `store->rows`, which
 * shows the file alone, so a pending change can be told from a written one. Two parameterised
 * tables put the same requests to saved and unsaved notes. The fault hooks are static and outlive
 * a single context, so a test that sets one has to clear it again.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/DispatchQueue.h"
#include "platform/objectstore/FetchedResultsController.h"
#include "platform/objectstore/ManagedObjectContext.h"
#include "platform/objectstore/PersistentStore.h"
#include "tests/support/PlatformFixture.h"

namespace objectstoretest {
namespace {

using platform::objectstore::AttributeType;
using platform::objectstore::ConcurrencyType;
using platform::objectstore::FetchedResultsController;
using platform::objectstore::FetchRequest;
using platform::objectstore::ManagedObject;
using platform::objectstore::ManagedObjectContext;
using platform::objectstore::ObjectModel;
using platform::objectstore::PersistentStore;
using platform::objectstore::Predicate;
using platform::objectstore::Value;

// Builds the schema for the notes store. Version 1 is the plain form; a higher version gives Note
// a further "score" attribute, which lets a test open an existing file under a newer model.
ObjectModel notesModel(std::int64_t version = 1) {
  ObjectModel model;
  model.version = version;
  model.entities.push_back({"Note",
                            {{"owner", AttributeType::integer64},
                             {"title", AttributeType::text},
                             {"stamp", AttributeType::integer64},
                             {"pinned", AttributeType::boolean}},
                            {}});
  model.entities.push_back({"Tag", {{"name", AttributeType::text}}, {}});
  // `front()` is Note only because Note is pushed before Tag; swapping the two would put "score"
  // on the wrong entity.
  if (version > 1) model.entities.front().attributes.push_back({"score", AttributeType::real});
  return model;
}

// Owns the store and the main context that the tests work on. The constructor opens both, and
// `openStore` can be called again in mid-test to replace them with fresh ones over the same file.
class ObjectStoreTest : public testsupport::PlatformFixture {
 protected:
  ObjectStoreTest() {
    // The directory has to exist before `openStore` opens a file inside it.
    std::filesystem::create_directories(path().parent_path());
    openStore();
  }

  // Opens the file at `path()` and puts a new main context over it. Objects and changes of the
  // former context are not carried over, so what the new one fetches has to come from the file. It
  // returns void because gtest's fatal assertions need that, and it is also why they sit here and
  // not in the constructor.
  void openStore(std::int64_t version = 1) {
    main.reset();
    store = PersistentStore::open(path(), notesModel(version));
    // On failure this leaves only `openStore`, with `main` still null.
    ASSERT_TRUE(store);
    main = ManagedObjectContext::make(ConcurrencyType::mainQueue, store);
  }
  std::filesystem::path path() const { return device.path() / "Documents" / "Notes.sqlite"; }

  // Inserts a Note and leaves it unsaved. The object is returned so that a test can edit, delete
  // or inspect it later.
  std::shared_ptr<ManagedObject> note(const std::shared_ptr<ManagedObjectContext>& context, std::int64_t owner,
                                      const std::string& title, std::int64_t stamp) {
    auto object = context->insertNewObject("Note");
    object->setValue("owner", owner);
    object->setValue("title", title);
    object->setValue("stamp", stamp);
    // Derived from the stamp, so tests get both values without a further parameter: 30 is pinned,
    // 20 is not. The "AndOr" and "Booleans" cases count on this bound.
    object->setValue("pinned", stamp >= 30);
    return object;
  }
  // Owner 1 has "report" twice (stamps 10, 30) and "budget" once (20); owner 2 one "report" (40).
  void saveRunsOfTwoTitles() {
    note(main, 1, "report", 10);
    note(main, 1, "budget", 20);
    note(main, 1, "report", 30);
    note(main, 2, "report", 40);
    // `save` hands back an error or nothing, so a false result means that it succeeded.
    ASSERT_FALSE(main->save());
  }
  // Runs the request and keeps the titles in the order fetched, so comparing the result checks
  // sorting as well as matching.
  std::vector<std::string> titles(const std::shared_ptr<ManagedObjectContext>& context, FetchRequest request) {
    std::vector<std::string> found;
    // The result gets a name of its own because `value()` refers into the temporary that `fetch`
    // returns; looping over that directly could outlive it.
    const auto objects = context->fetch(request).value();
    for (const auto& object : objects) found.push_back(object->stringValue("title"));
    return found;
  }
  // Runs `work` on a new private child of the main context and waits, turning the main queue.
  void inChild(const std::function<void(ManagedObjectContext&)>& work) {
    const auto child = ManagedObjectContext::makeChild(ConcurrencyType::privateQueue, main);
    // Written on the child's queue and read on the main thread, hence atomic. It is set after
    // `work` returns, so once the wait has passed the test may read what `work` wrote without a
    // lock.
    std::atomic<bool> done = false;
    child->perform([&] {
      EXPECT_FALSE(platform::DispatchQueue::isMainThread());
      // A fatal assertion inside `work` leaves only that lambda, so `done` is still set and the
      // wait ends at once.
      work(*child);
      done = true;
    });
    // The main thread keeps turning its queue instead of blocking, so that whatever the child
    // hands to the main queue can run.
    ASSERT_TRUE(pumpUntil([&] { return done.load(); }));
  }

  // Declared before `main` because members are destroyed in reverse order: the context goes first,
  // then the store.
  std::shared_ptr<PersistentStore> store;
  std::shared_ptr<ManagedObjectContext> main;
};

// Follows one note through both saves. After the child's save the main context shows it while the
// file has no row; after the main save the file has one.
TEST_F(ObjectStoreTest, AChildSaveReachesTheParentAndOnlyTheMainSaveTheFile) {
  inChild([this](ManagedObjectContext& child) {
    note(child.shared_from_this(), 1, "draft", 10);
    EXPECT_FALSE(child.save());
  });
  EXPECT_EQ(titles(main, {"Note"}), std::vector<std::string>{"draft"});
  EXPECT_TRUE(store->rows("Note")->empty()) << "not in the file before the main save";
  EXPECT_FALSE(main->save());
  ASSERT_EQ(store->rows("Note")->size(), 1U);
  // A new store and context hold nothing in memory, so the titles below must have been read from
  // the file.
  openStore();
  EXPECT_EQ(titles(main, {"Note"}), std::vector<std::string>{"draft"}) << "read back from the file";
  const auto row = main->fetch({"Note"})->front();
  EXPECT_EQ(row->value("pinned"), Value(false));
  EXPECT_EQ(row->int64Value("owner"), 1);
}

// Fetches over saved and unsaved notes: "a".."e" by owners 1 and 2; "d" and "e" not yet saved.

struct FetchCase {
  const char* name;
  // A function, so each use builds its own request: once for the main context and once on the
  // child's queue.
  std::function<FetchRequest()> request;
  // Expected titles, in order.
  std::vector<std::string> titles;
};

class ObjectStoreFetchTable : public ObjectStoreTest, public ::testing::WithParamInterface<FetchCase> {};

// Stamps fall from 50 to 10 over "a" to "e", so "a", "b" and "c" are pinned and "d" and "e" are
// not. Three notes are saved and two pending, which makes a right answer depend on merging both
// sources.
TEST_P(ObjectStoreFetchTable, SeesUnsavedObjectsAndAppliesPredicateSortAndPaging) {
  note(main, 1, "a", 50);
  note(main, 2, "b", 40);
  note(main, 1, "c", 30);
  ASSERT_FALSE(main->save());
  note(main, 2, "d", 20);
  note(main, 1, "e", 10);
  EXPECT_EQ(titles(main, GetParam().request()), GetParam().titles);
  // Optional so that a child block that never ran can't pass for an empty result:
  // "OffsetBeyondTheEnd" expects an empty list, and an unset value differs from that.
  std::optional<std::vector<std::string>> fromChild;
  inChild([&](ManagedObjectContext& child) { fromChild = titles(child.shared_from_this(), GetParam().request()); });
  EXPECT_EQ(fromChild, GetParam().titles) << "a child sees its parent's unsaved objects";
}

// `false` asks for descending order; a descriptor with the key alone sorts ascending.
const std::vector<platform::objectstore::SortDescriptor> kNewestFirst = {{"stamp", false}};

// The last two numbers of a request are its limit and offset. Newest first the notes run a, b, c,
// d, e, so limit 2 with offset 1 skips "a" and gives "b" and "c". An offset of 9 passes the end of
// five notes and gives an empty list, not a failure.
INSTANTIATE_TEST_SUITE_P(
    ObjectStore, ObjectStoreFetchTable,
    ::testing::Values(
        FetchCase{"Equality", [] { return FetchRequest{"Note", Predicate::equal("owner", std::int64_t{1}), {{"title"}}}; },
                  {"a", "c", "e"}},
        FetchCase{"In",
                  [] {
                    return FetchRequest{"Note", Predicate::in("title", {std::string("b"), std::string("e")}), {{"title"}}};
                  },
                  {"b", "e"}},
        FetchCase{"AndOr",
                  [] {
                    // "b" comes in through the first branch, with owner 2 and stamp 40. "d" has
                    // owner 2 as well but stamp 20, so it fails that branch and matches as
                    // unpinned, as does "e".
                    return FetchRequest{"Note",
                                        Predicate::anyOf({Predicate::allOf({Predicate::equal("owner", std::int64_t{2}),
                                                                            Predicate::greaterThan("stamp", std::int64_t{30})}),
                                                          Predicate::equal("pinned", false)}),
                                        {{"title"}}};
                  },
                  {"b", "d", "e"}},
        FetchCase{"SortLimitOffset", [] { return FetchRequest{"Note", std::nullopt, kNewestFirst, 2, 1}; }, {"b", "c"}},
        FetchCase{"OffsetBeyondTheEnd", [] { return FetchRequest{"Note", std::nullopt, kNewestFirst, 0, 9}; }, {}}),
    [](const auto& info) { return std::string(info.param.name); });

// Pending edits and deletes count in the main context and in a child of it as soon as they are
// made, while the file keeps its rows until the main save.
TEST_F(ObjectStoreTest, InMemoryValuesWinAndDeletesHideObjectsUntilSaved) {
  note(main, 1, "kept", 1);
  const auto gone = note(main, 1, "gone", 2);
  ASSERT_FALSE(main->save());
  // Without a sort the rows come in insertion order, so `front()` is "kept".
  main->fetch({"Note"}).value().front()->setValue("title", "edited");
  main->deleteObject(gone);
  EXPECT_TRUE(gone->isDeleted());
  EXPECT_EQ(main->count({"Note"}), 1U);
  std::optional<std::vector<std::string>> fromChild;
  inChild([&](ManagedObjectContext& child) { fromChild = titles(child.shared_from_this(), {"Note"}); });
  EXPECT_EQ(fromChild, std::vector<std::string>{"edited"});
  // The deleted note still has its row here; it goes with the save below.
  EXPECT_EQ(store->rows("Note")->size(), 2U);
  ASSERT_FALSE(main->save());
  ASSERT_EQ(store->rows("Note")->size(), 1U);
  EXPECT_EQ(store->rows("Note")->front().values.at("title"), Value(std::string("edited")));
}

TEST_F(ObjectStoreTest, ChildDeletesAndEditsReachTheStoreThroughTheMainSave) {
  note(main, 1, "first", 1);
  note(main, 1, "second", 2);
  ASSERT_FALSE(main->save());
  inChild([](ManagedObjectContext& child) {
    // The loop runs over a list of its own, so deleting an object from the context doesn't disturb
    // it.
    const auto objects = child.fetch({"Note"}).value();
    for (const auto& object : objects) {
      if (object->stringValue("title") == "first") child.deleteObject(object);
      else object->setValue("stamp", std::int64_t{99});
    }
    EXPECT_FALSE(child.save());
  });
  ASSERT_FALSE(main->save());
  // "first" is gone and "second" has moved from stamp 2 to 99. Both changes were made in the child
  // and needed its save and then the main one to get here.
  const auto rows = store->rows("Note").value();
  ASSERT_EQ(rows.size(), 1U);
  EXPECT_EQ(rows.front().values.at("stamp"), Value(std::int64_t{99}));
}

// A batch delete works on the file at once, with no save in between. Objects already in memory,
// whether inserted here or fetched, must then read as deleted, while an insert that has no row yet
// is left alone.
TEST_F(ObjectStoreTest, BatchDeleteEmptiesTheFileAndLeavesObjectsReadAsDeleted) {
  const auto saved = note(main, 1, "saved", 1);
  ASSERT_FALSE(main->save());
  const auto fetched = main->fetch({"Note"}).value();
  note(main, 1, "pending", 2);

  EXPECT_FALSE(main->executeBatchDelete("Note"));
  EXPECT_TRUE(store->rows("Note")->empty());
  EXPECT_TRUE(saved->isDeleted());
  EXPECT_TRUE(fetched.front()->isDeleted());
  EXPECT_EQ(titles(main, {"Note"}), std::vector<std::string>{"pending"}) << "unsaved inserts survive";
  EXPECT_TRUE(main->executeBatchDelete("Unknown")) << "an entity without a table fails";
  EXPECT_FALSE(main->executeBatchDelete("Tag")) << "an empty entity is no failure";
}

TEST_F(ObjectStoreTest, ABatchDeleteWithAPredicateTakesOnlyItsRowsAndCanBeMadeToFail) {
  note(main, 1, "mine", 1);
  note(main, 2, "theirs", 2);
  note(main, 1, "mine too", 3);
  ASSERT_FALSE(main->save());
  // Clears the hook when the test ends, also when a fatal assertion returns early. Left set, it
  // would fail the Note deletes of later tests in the same process.
  struct FaultCleared {
    ~FaultCleared() { ManagedObjectContext::setBatchDeleteFault({}); }
  } cleared;
  ManagedObjectContext::setBatchDeleteFault([](const std::string& entity) -> std::optional<platform::Error> {
    // Returning nothing lets the delete go ahead, so only Note is affected.
    if (entity != "Note") return std::nullopt;
    return platform::Error::withDescription("Test", 1, "disk full");
  });
  const auto error = main->executeBatchDelete("Note", Predicate::equal("owner", std::int64_t{1}));
  ASSERT_TRUE(error);
  EXPECT_EQ(error->localizedDescription(), "disk full");
  EXPECT_EQ(store->rows("Note")->size(), 3U) << "a failed batch delete deletes nothing";
  EXPECT_FALSE(main->executeBatchDelete("Tag")) << "other entities pass";

  ManagedObjectContext::setBatchDeleteFault({});
  // The same call as the refused one now succeeds, taking owner 1's two rows and leaving owner
  // 2's.
  EXPECT_FALSE(main->executeBatchDelete("Note", Predicate::equal("owner", std::int64_t{1})));
  EXPECT_EQ(titles(main, {"Note"}), std::vector<std::string>{"theirs"});
  EXPECT_TRUE(main->executeBatchDelete("Note", Predicate::equal("missing", std::int64_t{1})))
      << "a key the entity lacks fails";
}

// Makes one change of each kind, a delete, an edit and an insert, so that the rollback has all
// three to undo.
TEST_F(ObjectStoreTest, ARollbackBringsBackWhatTheContextChangedSinceItsLastSave) {
  const auto kept = note(main, 1, "kept", 1);
  const auto edited = note(main, 1, "edited", 2);
  ASSERT_FALSE(main->save());
  main->deleteObject(kept);
  edited->setValue("title", "changed");
  note(main, 1, "added", 3);
  // Shows the changes took hold before they are undone: "kept" is hidden, and by stamp "changed"
  // (2) comes before "added" (3).
  ASSERT_EQ(titles(main, {"Note", std::nullopt, {{"stamp"}}}),
            (std::vector<std::string>{"changed", "added"}));

  // The objects the test already holds are restored in place: `kept` is live again and `edited`
  // has its saved title back.
  main->rollback();
  EXPECT_FALSE(main->hasChanges());
  EXPECT_FALSE(kept->isDeleted());
  EXPECT_EQ(edited->stringValue("title"), "edited");
  EXPECT_EQ(titles(main, {"Note", std::nullopt, {{"stamp"}}}), (std::vector<std::string>{"kept", "edited"}));
  // With the changes dropped, this save must neither delete "kept" nor write "added", which the
  // row count confirms.
  EXPECT_FALSE(main->save());
  EXPECT_EQ(store->rows("Note")->size(), 2U);
}

// Case aside by Unicode folding, accents kept: "Ä" is not "a", "ß" is "SS".
TEST_F(ObjectStoreTest, ContainsIgnoresCaseButNotAccents) {
  note(main, 1, "Ärger", 1);
  note(main, 1, "STRASSE", 2);
  note(main, 1, "alpha", 3);
  ASSERT_FALSE(main->save());
  // Left unsaved on purpose, so the matches below have to combine stored notes with a pending one.
  note(main, 1, "Alpine", 4);
  const auto titlesHolding = [this](const std::string& text) {
    return titles(main, {"Note", Predicate::containsIgnoringCase("title", text), {{"stamp", true}}});
  };
  EXPECT_EQ(titlesHolding("a"), (std::vector<std::string>{"STRASSE", "alpha", "Alpine"}));
  EXPECT_EQ(titlesHolding("ä"), std::vector<std::string>{"Ärger"});
  // Folding turns "ß" into two letters, so the search text and "STRASSE" both become "strasse" and
  // the texts match although their lengths differ.
  EXPECT_EQ(titlesHolding("straße"), std::vector<std::string>{"STRASSE"});
  EXPECT_EQ(titlesHolding("ALP"), (std::vector<std::string>{"alpha", "Alpine"})) << "unsaved ones too";
  EXPECT_TRUE(titles(main, {"Note", Predicate::containsIgnoringCase("owner", "1")}).empty()) << "numbers hold no text";
}

// The store answers a fetch in SQL when no context holds a change of the entity, and in memory
// otherwise: both must give the same rows in the same order. Each case runs over the same notes
// saved (SQL) and unsaved (memory): absent values, 64-bit ids either side of zero, non-ASCII case.
struct ParityCase {
  const char* name;
  FetchRequest request;
  std::vector<std::string> titles;
};

class ObjectStoreParityTable : public ObjectStoreTest, public ::testing::WithParamInterface<ParityCase> {
 protected:
  // Fills a context with five unsaved notes whose values sit on the edges where SQL and in-memory
  // comparison could part ways.
  void fill(const std::shared_ptr<ManagedObjectContext>& context) {
    note(context, -1, "Straße", 5);
    // With the smallest id in the next note, this checks signed order over the full range. By
    // owner the notes run strasse (lowest), Straße (-1), arger (4), ÄRGER (highest).
    note(context, std::numeric_limits<std::int64_t>::max(), "ÄRGER", 7);
    // Shares stamp 7 with "ÄRGER" to make a tie. Newest first the stamps run 30, 7, 7, 5, absent;
    // skipping one and taking two gives "ÄRGER" and then "strasse", in row order even though the
    // sort is descending.
    note(context, std::numeric_limits<std::int64_t>::min(), "strasse", 7);
    // Differs from "ÄRGER" by accent as well as case, so it must stay out of the case-insensitive
    // matches for that word.
    note(context, 4, "arger", 30);
    // Inserted without `note`, so owner, stamp and pinned stay absent.
    const auto bare = context->insertNewObject("Note");
    bare->setValue("title", "bare");
  }
};

// The save in the middle is what moves the same request from the in-memory path to SQL. The child
// then asks again while the main context has no changes.
TEST_P(ObjectStoreParityTable, SavedAndUnsavedRowsAnswerAlike) {
  fill(main);
  EXPECT_EQ(titles(main, GetParam().request), GetParam().titles) << "in memory";
  ASSERT_FALSE(main->save());
  EXPECT_EQ(titles(main, GetParam().request), GetParam().titles) << "in SQL";
  std::optional<std::vector<std::string>> fromChild;
  inChild([&](ManagedObjectContext& child) { fromChild = titles(child.shared_from_this(), GetParam().request); });
  EXPECT_EQ(fromChild, GetParam().titles) << "in SQL from a child";
}

// The highest 64-bit id. A comparison made in floating point would round it, so it matches exactly
// only if ids stay integers throughout.
constexpr auto kBiggest = std::numeric_limits<std::int64_t>::max();

// An absent value ranks below every number: "less than 6" takes stamp 5 and the bare note,
// "greater than 6" leaves the bare note out, and "at least absent" takes all five. Titles sort by
// their encoded characters, not by alphabet, so "ÄRGER" comes after "strasse". Text compared with
// an integer attribute has to be a number in full: "4" finds owner 4, "4a" finds no note.
INSTANTIATE_TEST_SUITE_P(
    ObjectStore, ObjectStoreParityTable,
    ::testing::Values(
        ParityCase{"EqualIgnoringCaseFoldsUnicode",
                   {"Note", Predicate::equalIgnoringCase("title", "STRASSE"), {{"stamp"}}},
                   {"Straße", "strasse"}},
        ParityCase{"EqualIgnoringCaseKeepsAccents",
                   {"Note", Predicate::equalIgnoringCase("title", "ärger")},
                   {"ÄRGER"}},
        ParityCase{
            "EqualIgnoringCaseNeverMatchesNumbers", {"Note", Predicate::equalIgnoringCase("owner", "4")}, {}},
        ParityCase{"ContainsIgnoringCaseKeepsAccents",
                   {"Note", Predicate::containsIgnoringCase("title", "är")},
                   {"ÄRGER"}},
        ParityCase{"SignedIdsMatchExactly",
                   {"Note", Predicate::in("owner", {std::int64_t{-1}, kBiggest}), {{"owner"}}},
                   {"Straße", "ÄRGER"}},
        ParityCase{"SignedIdsSortBelowZero",
                   {"Note", Predicate::notEqual("owner", Value()), {{"owner"}}},
                   {"strasse", "Straße", "arger", "ÄRGER"}},
        ParityCase{"AbsentIsBelowEverything",
                   {"Note", Predicate::lessThan("stamp", std::int64_t{6}), {{"stamp", false}}},
                   {"Straße", "bare"}},
        ParityCase{"AbsentIsNeverAbove",
                   {"Note", Predicate::greaterThan("stamp", std::int64_t{6}), {{"title"}}},
                   {"arger", "strasse", "ÄRGER"}},
        ParityCase{"AtLeastTakesTheBound",
                   {"Note", Predicate::greaterThanOrEqual("stamp", std::int64_t{7}), {{"title"}}},
                   {"arger", "strasse", "ÄRGER"}},
        ParityCase{"AtLeastAbsentIsEverything",
                   {"Note", Predicate::greaterThanOrEqual("stamp", Value()), {{"stamp"}}},
                   {"bare", "Straße", "ÄRGER", "strasse", "arger"}},
        ParityCase{"EqualAbsent", {"Note", Predicate::equal("owner", Value())}, {"bare"}},
        ParityCase{
            "InWithAbsent", {"Note", Predicate::in("owner", {Value(), std::int64_t{4}})}, {"arger", "bare"}},
        ParityCase{"Booleans", {"Note", Predicate::equal("pinned", true)}, {"arger"}},
        ParityCase{
            "TiesKeepRowOrder", {"Note", std::nullopt, {{"stamp", false}}, 2, 1}, {"ÄRGER", "strasse"}},
        ParityCase{"EmptyAnyOfMatchesNothing", {"Note", Predicate::anyOf({})}, {}},
        ParityCase{
            "TextMatchesTheNumberItNames", {"Note", Predicate::equal("owner", std::string("4"))}, {"arger"}},
        ParityCase{
            "TextNamingNoNumberMatchesNothing", {"Note", Predicate::equal("owner", std::string("4a"))}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ObjectStoreTest, AnUnsavedInsertCanBeDeletedWhereverItWaits) {
  const auto draft = note(main, 1, "draft", 1);
  main->deleteObject(draft);
  EXPECT_TRUE(draft->isDeleted());
  // Insert and delete cancel out: the note never had a row, so there is nothing left to save.
  EXPECT_FALSE(main->hasChanges());
  EXPECT_TRUE(titles(main, {"Note"}).empty());

  // Inserted in a child and saved into the main context, then deleted in the child before the
  // main context saved: nothing reaches the file.
  inChild([this](ManagedObjectContext& child) {
    const auto pending = note(child.shared_from_this(), 1, "pending", 2);
    EXPECT_EQ(titles(child.shared_from_this(), {"Note"}), std::vector<std::string>{"pending"});
    // The note is now a pending insert of the main context as well, still without a row.
    ASSERT_FALSE(child.save());
    child.deleteObject(pending);
    EXPECT_TRUE(titles(child.shared_from_this(), {"Note"}).empty());
    // The second save carries the delete up, where it cancels the main context's pending insert.
    // That is why `main` ends with no changes.
    ASSERT_FALSE(child.save());
  });
  EXPECT_TRUE(titles(main, {"Note"}).empty());
  EXPECT_FALSE(main->hasChanges());
  ASSERT_FALSE(main->save());
  EXPECT_TRUE(store->rows("Note")->empty());
}

TEST_F(ObjectStoreTest, AFetchSeesTheUnsavedInsertsOfItsContextBesideTheStoredRows) {
  note(main, 1, "stored", 1);
  ASSERT_FALSE(main->save());
  note(main, 1, "unsaved", 2);
  // Limit 1 must apply after stored and unsaved notes are merged. The pending note has stamp 2 and
  // the stored one 1; limiting the stored rows alone would give "stored".
  const FetchRequest newestOne{"Note", Predicate::equal("owner", std::int64_t{1}), kNewestFirst, 1};
  EXPECT_EQ(titles(main, newestOne), std::vector<std::string>{"unsaved"});
  EXPECT_EQ(main->count({"Note"}), 2U);
  // Both notes have owner 1 and form one group, whose newest stamp, 2, comes from the unsaved one.
  const auto groups = main->fetchGroups({"Note"}, {"owner"}, "stamp").value();
  ASSERT_EQ(groups.size(), 1U);
  EXPECT_EQ(groups.front().at("stamp"), Value(std::int64_t{2}));
}

TEST_F(ObjectStoreTest, GroupsComeNewestFirstWithTheirNewestValue) {
  saveRunsOfTwoTitles();
  FetchRequest request{"Note", Predicate::equal("owner", std::int64_t{1})};
  // The predicate drops owner 2's "report" (40) before grouping. "report" keeps the higher of 10
  // and 30, which puts it ahead of "budget" with 20.
  const auto groups = main->fetchGroups(request, {"title", "owner"}, "stamp").value();
  ASSERT_EQ(groups.size(), 2U);
  EXPECT_EQ(groups[0].at("title"), Value(std::string("report")));
  EXPECT_EQ(groups[0].at("stamp"), Value(std::int64_t{30}));
  EXPECT_EQ(groups[1].at("title"), Value(std::string("budget")));
  // For groups the limit counts groups, not the notes in them: three notes match, yet one group
  // comes back.
  request.fetchLimit = 1;
  EXPECT_EQ(main->fetchGroups(request, {"title"}, "stamp")->size(), 1U);
}

TEST_F(ObjectStoreTest, ANewerModelAddsItsAttributesToAnOlderFile) {
  note(main, 1, "old", 1);
  ASSERT_FALSE(main->save());
  // Opens the version 1 file under the version 2 model. The old row must survive, with "score"
  // reading as absent until it is set.
  openStore(2);
  auto objects = main->fetch({"Note"}).value();
  ASSERT_EQ(objects.size(), 1U);
  EXPECT_EQ(objects.front()->value("score"), Value());
  objects.front()->setValue("score", 0.5);
  ASSERT_FALSE(main->save());
  EXPECT_EQ(store->rows("Note")->front().values.at("score"), Value(0.5));
}

// The controller shows a snapshot: later inserts and changes to its request take effect at the
// next `performFetch`.
TEST_F(ObjectStoreTest, FetchedResultsControllerKeepsItsFetchUntilAskedAgain) {
  note(main, 1, "one", 1);
  FetchedResultsController controller({"Note", std::nullopt, kNewestFirst, 200, 0}, main);
  EXPECT_FALSE(controller.sections()) << "nothing fetched yet";
  EXPECT_FALSE(controller.object(0, 0));
  ASSERT_TRUE(controller.performFetch());
  note(main, 1, "two", 2);
  EXPECT_EQ(controller.fetchedObjects().size(), 1U);
  ASSERT_TRUE(controller.performFetch());
  ASSERT_TRUE(controller.sections());
  ASSERT_EQ(controller.sections()->size(), 1U) << "no section key path: one section";
  EXPECT_EQ(controller.sections()->front().numberOfObjects, 2U);
  EXPECT_EQ(controller.object(0, 0)->stringValue("title"), "two");
  // A row or section index past the end gives nothing, so callers may probe without checking the
  // counts first.
  EXPECT_FALSE(controller.object(0, 2));
  EXPECT_FALSE(controller.object(1, 0));
  // `fetchRequest()` reaches the controller's own request, so the change is picked up by the next
  // fetch.
  controller.fetchRequest().fetchLimit = 1;
  ASSERT_TRUE(controller.performFetch());
  EXPECT_EQ(controller.sections()->front().numberOfObjects, 1U);
  EXPECT_FALSE(FetchedResultsController({"Unknown"}, main).performFetch());
}

TEST_F(ObjectStoreTest, DictionaryControllerGroupsNewestFirstAndKeepsOnlyTheFetchedProperties) {
  saveRunsOfTwoTitles();
  // This unsaved note decides the order. In the file "budget" has 20 at most and would follow
  // "report" with 30; with 50 it comes first.
  note(main, 1, "budget", 50);
  FetchRequest request{"Note", Predicate::equal("owner", std::int64_t{1}), kNewestFirst, 3};
  request.resultType = platform::objectstore::FetchRequestResultType::dictionary;
  request.propertiesToFetch = {"title", "owner"};
  request.propertiesToGroupBy = {"title", "owner"};
  request.returnsDistinctResults = true;
  FetchedResultsController controller(request, main);
  // Unsaved goes first because the save can't be taken back; both rounds must give the same
  // dictionaries.
  for (const bool saved : {false, true}) {
    SCOPED_TRACE(saved ? "from the store" : "with an unsaved insert");
    if (saved) {
      ASSERT_FALSE(main->save());
    }
    ASSERT_TRUE(controller.performFetch());
    // "stamp" orders the groups but isn't among the properties to fetch, so it must not appear.
    const std::vector<FetchedResultsController::Dictionary> expected{
        {{"title", std::string("budget")}, {"owner", std::int64_t{1}}},
        {{"title", std::string("report")}, {"owner", std::int64_t{1}}}};
    EXPECT_EQ(controller.fetchedDictionaries(), expected);
    EXPECT_TRUE(controller.fetchedObjects().empty());
    EXPECT_EQ(controller.sections()->front().numberOfObjects, 2U);
    EXPECT_EQ(controller.dictionary(0, 1), expected[1]);
    EXPECT_FALSE(controller.dictionary(0, 2));
  }
  controller.fetchRequest().propertiesToGroupBy.clear();
  controller.fetchRequest().returnsDistinctResults = false;
  ASSERT_TRUE(controller.performFetch());
  // Owner 1 has four notes by now (10, 20, 30, 50), and the limit of 3 still holds.
  EXPECT_EQ(controller.fetchedDictionaries().size(), 3U) << "neither grouped nor distinct: one per object";

  struct FaultCleared {
    ~FaultCleared() { ManagedObjectContext::setFetchFault({}); }
  } cleared;
  ManagedObjectContext::setFetchFault(
      [](const FetchRequest&) { return std::optional(platform::Error::withDescription("Test", 7, "unreadable")); });
  // Changes the request so that a fetch that went through would give at most the two distinct
  // title and owner pairs. Finding three afterwards shows that the earlier results were kept.
  controller.fetchRequest().returnsDistinctResults = true;
  std::optional<platform::Error> failure;
  EXPECT_FALSE(controller.performFetch(&failure));
  ASSERT_TRUE(failure);
  EXPECT_EQ(failure->code, 7);
  EXPECT_EQ(controller.fetchedDictionaries().size(), 3U) << "a failed fetch keeps the earlier results";
}

TEST_F(ObjectStoreTest, AFailedChildSaveKeepsItsChangesAndLeavesTheParentUntouched) {
  struct FaultCleared {
    ~FaultCleared() { ManagedObjectContext::setSaveFault({}); }
  } cleared;
  ManagedObjectContext::setSaveFault([](const ManagedObjectContext& context) -> std::optional<platform::Error> {
    // A context without a parent is the main one; its saves pass even while the hook is set.
    if (!context.parent()) return std::nullopt;
    return platform::Error::withDescription("Test", 1, "refused");
  });
  inChild([this](ManagedObjectContext& child) {
    note(child.shared_from_this(), 1, "draft", 10);
    const auto error = child.save();
    ASSERT_TRUE(error);
    EXPECT_EQ(error->code, 1);
    // A refused save isn't a rollback: the changes stay in the child for another try.
    EXPECT_TRUE(child.hasChanges());
  });
  EXPECT_FALSE(main->hasChanges());
  EXPECT_TRUE(titles(main, {"Note"}).empty());
  note(main, 1, "kept", 11);
  EXPECT_FALSE(main->save()) << "only the child's save is refused";
}

// Integers keep to their attribute's width: a save with a value beyond it fails whole and keeps
// its changes, never a value cut short.
TEST_F(ObjectStoreTest, ASaveRefusesAValueBeyondItsAttributesWidth) {
  ObjectModel model;
  model.entities.push_back(
      {"Counter", {{"small", AttributeType::integer16}, {"medium", AttributeType::integer32}, {"name", AttributeType::text}}, {}});
  const auto counters = PersistentStore::open(device.path() / "Documents" / "Counters.sqlite", model);
  ASSERT_TRUE(counters);
  const auto context = ManagedObjectContext::make(ConcurrencyType::mainQueue, counters);
  // One value to store, with `saved` telling whether the save should accept it.
  struct Case {
    const char* key;
    Value value;
    bool saved;
  };
  // The 16-bit cases sit on both bounds and one step beyond each; the 32-bit ones on the upper
  // bound and one past it. Type counts as well as width: text "7" isn't turned into an integer,
  // nor 7 into text, while an absent value is accepted.
  const Case cases[] = {{"small", std::int64_t{32767}, true},        {"small", std::int64_t{-32768}, true},
                        {"small", std::int64_t{32768}, false},       {"small", std::int64_t{-32769}, false},
                        {"medium", std::int64_t{2147483647}, true},  {"medium", std::int64_t{2147483648}, false},
                        {"medium", std::string("7"), false},         {"name", std::int64_t{7}, false},
                        {"name", std::string("seven"), true},        {"small", Value(), true}};
  for (const auto& item : cases) {
    auto object = context->insertNewObject("Counter");
    object->setValue(item.key, item.value);
    const auto before = counters->rows("Counter")->size();
    EXPECT_EQ(!context->save(), item.saved) << item.key;
    EXPECT_EQ(counters->rows("Counter")->size(), before + (item.saved ? 1 : 0)) << item.key;
    if (!item.saved) {
      EXPECT_TRUE(context->hasChanges());
      // The refused object is still pending, and a save fails as a whole, so leaving it would make
      // the saves of later cases fail too.
      context->deleteObject(object);
    }
  }
}

TEST_F(ObjectStoreTest, AModelIsReadFromItsPropertyList) {
  const auto file = device.path() / "Model.momd";
  // Replaces the file with a model of version 3 holding the given entities. The temporary stream
  // closes at the end of the statement, so the text is on disk before the model is read.
  const auto write = [&file](const std::string& entities) {
    std::ofstream(file) << R"(<?xml version="1.0" encoding="UTF-8"?><plist version="1.0"><dict>)"
                        << R"(<key>version</key><integer>3</integer><key>entities</key><array>)" << entities
                        << "</array></dict></plist>";
  };
  const auto attribute = [](const std::string& name, const std::string& type) {
    return "<dict><key>name</key><string>" + name + "</string><key>type</key><string>" + type + "</string></dict>";
  };
  const auto entity = [](const std::string& name, const std::string& attributes) {
    return "<dict><key>name</key><string>" + name + "</string><key>attributes</key><array>" + attributes +
           "</array></dict>";
  };
  // The attributes stand in the same order as `types` below, which is compared by index.
  write(entity("Note", attribute("owner", "integer64") + attribute("rank", "integer16") + attribute("votes", "integer32") +
                           attribute("title", "text") + attribute("pinned", "boolean") + attribute("score", "real")) +
        entity("Tag", ""));
  const auto model = ObjectModel::read(file);
  ASSERT_TRUE(model);
  EXPECT_EQ(model->version, 3);
  ASSERT_EQ(model->entities.size(), 2U);
  const auto& attributes = model->entity("Note")->attributes;
  ASSERT_EQ(attributes.size(), 6U);
  const AttributeType types[] = {AttributeType::integer64, AttributeType::integer16, AttributeType::integer32,
                                 AttributeType::text,      AttributeType::boolean,   AttributeType::real};
  for (std::size_t index = 0; index < attributes.size(); ++index) EXPECT_EQ(attributes[index].type, types[index]);
  EXPECT_EQ(attributes[3].name, "title");
  EXPECT_TRUE(model->entity("Tag")->attributes.empty());

  // Four faults, each enough to reject the whole model: an unknown attribute type, an attribute
  // that isn't a dictionary, an entity without a name, and an entity that isn't a dictionary.
  for (const auto& broken : {entity("Note", attribute("owner", "integer8")), entity("Note", "<string>owner</string>"),
                             std::string("<dict><key>attributes</key><array/></dict>"),
                             std::string("<string>Note</string>")}) {
    write(broken);
    EXPECT_FALSE(ObjectModel::read(file)) << broken;
  }
  std::ofstream(file) << "not a property list";
  EXPECT_FALSE(ObjectModel::read(file));
  EXPECT_FALSE(ObjectModel::read(device.path() / "Missing.momd"));
}

// A user id kept as text is matched against the number it names, in SQL and in unsaved objects
// alike; a text that is no whole decimal number matches nothing.
TEST_F(ObjectStoreTest, AnIntegerAttributeMatchesATextNumerically) {
  note(main, 1001, "saved", 10);
  note(main, 1002, "other", 20);
  ASSERT_FALSE(main->save());
  note(main, 1001, "unsaved", 30);
  // A leading zero is harmless, so "01001" names 1001, but a fraction, a leading space or an empty
  // text names no number. The twenty-digit text is beyond 64 bits and must match nothing, not wrap
  // round or stop at the highest id.
  const std::vector<std::pair<std::string, std::vector<std::string>>> cases = {
      {"1001", {"saved", "unsaved"}}, {"1002", {"other"}}, {"01001", {"saved", "unsaved"}},
      {"1001.5", {}},                 {"abc", {}},         {"", {}},
      {" 1001", {}},                  {"99999999999999999999", {}}};
  for (const auto& [text, expected] : cases) {
    EXPECT_EQ(titles(main, {"Note", Predicate::equal("owner", text)}), expected) << "memory: " << text;
  }
  // From here no change is pending, so the same cases run against the stored rows.
  ASSERT_FALSE(main->save());
  for (const auto& [text, expected] : cases) {
    EXPECT_EQ(titles(main, {"Note", Predicate::equal("owner", text)}), expected) << "store: " << text;
  }
}

TEST_F(ObjectStoreTest, WithoutASortRowsComeInTheOrderTheyWereInserted) {
  // The stamps are all equal and the titles out of order, so only insertion order can explain the
  // first result.
  for (const std::string title : {"c", "a", "b"}) note(main, 1, title, 1);
  ASSERT_FALSE(main->save());
  EXPECT_EQ(titles(main, {"Note"}), (std::vector<std::string>{"c", "a", "b"}));
  EXPECT_EQ(titles(main, {"Note", std::nullopt, {{"title", true}}}), (std::vector<std::string>{"a", "b", "c"}));
}

TEST_F(ObjectStoreTest, ATestCanFailOneEntitysFetches) {
  note(main, 1, "kept", 1);
  ASSERT_FALSE(main->save());
  // Only EXPECT checks, which don't return early, stand between this and the line that clears the
  // hook; an ASSERT added between them would need a clearing guard as in the other tests.
  ManagedObjectContext::setFetchFault([](const FetchRequest& request) {
    return request.entityName == "Note" ? std::optional(platform::Error("TestStore", 3)) : std::nullopt;
  });
  std::optional<platform::Error> failure;
  EXPECT_FALSE(main->fetch({"Note"}, &failure));
  EXPECT_EQ(failure, platform::Error("TestStore", 3));
  EXPECT_TRUE(main->fetch({"Tag"}));
  ManagedObjectContext::setFetchFault({});
  // Emptied so that the next check shows a successful fetch leaves the error unset, not that an
  // old one lingers.
  failure.reset();
  EXPECT_EQ(main->fetch({"Note"}, &failure).value().size(), 1U);
  EXPECT_FALSE(failure);
  EXPECT_FALSE(main->fetch({"Unknown"}, &failure));
  EXPECT_TRUE(failure) << "an unknown entity says why too";
}

}  // namespace
}  // namespace objectstoretest
