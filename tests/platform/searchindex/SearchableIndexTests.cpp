/*
 * Drives the default searchable index through indexing, replacing, deleting and a simulated
 * failure, then checks that donated interactions and saved activities are cleared separately. Most
 * steps go through the fixture's completed(), which turns a callback into a returned error and
 * also requires that the callback ran off the main thread. The resulting state is then read back
 * directly, usually as a list of titles in index order. The index is one shared object, so the
 * fixture empties it on both sides of a test.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/DispatchQueue.h"
#include "platform/searchindex/SearchableIndex.h"
#include "tests/support/PlatformFixture.h"

namespace searchindextest {
namespace {

using platform::searchindex::DonatedInteractions;
using platform::searchindex::SavedUserActivities;
using platform::searchindex::SearchableIndex;
using platform::searchindex::SearchableItem;

SearchableItem item(const std::string& id, const std::string& domain, const std::string& title) {
  return {id, domain, {SearchableIndex::kGenericItemContentType, title}};
}

class SearchableIndexTest : public testsupport::PlatformFixture {
 protected:
  // Starts from an empty index, since a previous user of the shared instance may have left items
  // or the failing state behind.
  SearchableIndexTest() { index.reset(); }
  ~SearchableIndexTest() override {
    // Idle comes before the reset, so that work a test left pending does not land in an index
    // already emptied.
    waitUntilIdle();
    index.reset();
  }

  std::vector<std::string> titles() const {
    std::vector<std::string> found;
    for (const auto& indexed : index.items()) found.push_back(indexed.attributeSet.title.value_or(""));
    return found;
  }
  // Runs `operation` with a completion and waits for it; its error, and whether it came off main.
  std::optional<platform::Error> completed(const std::function<void(SearchableIndex::Completion)>& operation) {
    // The outer optional says whether the completion ran, the inner one holds its error. Shared
    // ownership keeps both flags alive for a completion that arrives after the wait has given up.
    auto outcome = std::make_shared<std::optional<std::optional<platform::Error>>>();
    auto offMain = std::make_shared<std::atomic<bool>>(false);
    operation([outcome, offMain](std::optional<platform::Error> error) {
      *offMain = !platform::DispatchQueue::isMainThread();
      // The error is handed to the main queue, so the completion's own thread never writes the
      // value being polled.
      platform::DispatchQueue::main()->async([outcome, error] { *outcome = error; });
    });
    EXPECT_TRUE(pumpUntil([&] { return outcome->has_value(); }));
    EXPECT_TRUE(offMain->load());
    // A completion that never came also yields nullopt here; the expectation on pumpUntil is what
    // tells that apart from success.
    return outcome->value_or(std::nullopt);
  }

  SearchableIndex& index = SearchableIndex::defaultSearchableIndex();
};

TEST_F(SearchableIndexTest, AKnownIdentifierReplacesItsItem) {
  EXPECT_FALSE(completed([&](auto done) { index.indexSearchableItems({item("1", "A", "one"), item("2", "A", "two")}, done); }));
  index.indexSearchableItems({item("1", "A", "one again")});
  // Replacing moves the item to the end: "1" was first, and its new title now follows "two".
  EXPECT_EQ(titles(), (std::vector<std::string>{"two", "one again"}));
}

TEST_F(SearchableIndexTest, DeletesByIdentifiersDomainsAndAll) {
  index.indexSearchableItems({item("1", "A", "one"), item("2", "B", "two"), item("3", "B", "three"), item("4", "C", "four")});
  // An identifier the index does not hold is no error, and "1" beside it is still deleted.
  EXPECT_FALSE(completed([&](auto done) { index.deleteSearchableItems({"1", "unknown"}, done); }));
  EXPECT_EQ(titles(), (std::vector<std::string>{"two", "three", "four"}));
  EXPECT_FALSE(completed([&](auto done) { index.deleteSearchableItemsWithDomainIdentifiers({"B"}, done); }));
  EXPECT_EQ(titles(), std::vector<std::string>{"four"});
  EXPECT_FALSE(completed([&](auto done) { index.deleteAllSearchableItems(done); }));
  EXPECT_TRUE(index.items().empty());
}

TEST_F(SearchableIndexTest, AFailingIndexAnswersAnErrorAndKeepsItsItems) {
  index.indexSearchableItems({item("1", "A", "one")});
  index.setFailing(true);
  // True means an error came back, as the optional is tested for having a value.
  EXPECT_TRUE(completed([&](auto done) { index.deleteAllSearchableItems(done); }));
  EXPECT_TRUE(completed([&](auto done) { index.indexSearchableItems({item("2", "A", "two")}, done); }));
  EXPECT_EQ(titles(), std::vector<std::string>{"one"});
}

TEST_F(SearchableIndexTest, DonationsAndSavedActivitiesAreForgottenOnRequest) {
  DonatedInteractions::donate("search");
  SavedUserActivities::save("saved search");
  EXPECT_FALSE(completed([](auto done) { DonatedInteractions::deleteAll(done); }));
  EXPECT_TRUE(DonatedInteractions::donated().empty());
  EXPECT_EQ(SavedUserActivities::saved().size(), 1U);
  // This completion carries no error, so the wrapper supplies nullopt to fit completed().
  EXPECT_FALSE(completed([](auto done) { SavedUserActivities::deleteAllSavedUserActivities([done] { done(std::nullopt); }); }));
  EXPECT_TRUE(SavedUserActivities::saved().empty());
}

}  // namespace
}  // namespace searchindextest
