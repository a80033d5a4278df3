/*
 * Tests the suggestions of the search screen (recent searches, saved searches and contacts)
 * against a real object store. The fixture signs in one account and starts the shared kit; a test
 * then writes rows through the small helpers, runs a search on a SearchQueryVCUseCases object and
 * reads back what its fetched results controllers hold. Rows of a second account are mixed in to
 * show that they stay out. Later tests cover limits, a failing fetch and a user id that is not a
 * number.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/objectstore/FetchedResultsController.h"
#include "platform/objectstore/ManagedObjectContext.h"
#include "search_ui/DataStore/CoreDataStack.h"
#include "search_ui/DataStore/SavedSearches.h"
#include "search_ui/DataStore/SearchHistory.h"
#include "search_ui/DataStore/UserContacts.h"
#include "search_ui/KeloSearchKit.h"
#include "search_ui/Listeners/SearchKitEventListeners.h"
#include "search_ui/SearchKitConfig.h"
#include "search_ui/SearchQueryVCUseCases.h"
#include "search_ui/SearchResults/SearchResultsViewModel.h"
#include "search_ui/UserPrefManager.h"
#include "tests/search_ui/RecordingErrorListener.h"
#include "tests/search_ui/SearchKitFixture.h"
#include "tests/search_ui/SignedInHost.h"

namespace searchkittest {
namespace {

using searchkit::HistorySuggestion;
using searchkit::KeloSearchKit;
using searchkit::SearchQueryVCUseCases;
using searchkit::SearchResultsViewModel;

constexpr std::int64_t kSuggestionAccount = 1001;
// Rows under this account are given values that would rank them high, so a missing account filter
// changes the expected lists.
constexpr std::int64_t kOther = 2002;

// The facade started for account 1001 over a fresh store, filled by each test.
class SuggestionDataTest : public SearchKitFixture {
 protected:
  // The user id is text so that a derived fixture can sign in with one that is not a number. The
  // kit must be initialized before context() is used, since the store is reached through it.
  explicit SuggestionDataTest(const std::string& user = std::to_string(kSuggestionAccount)) {
    auto config = std::make_shared<searchkit::SearchKitConfig>();
    config->setAuthAdapter(std::make_shared<SignedInAdapter>(user));
    kit->initialize(config, searchkit::SearchKitBuildType::unspecified);
    drainMain();
  }

  platform::objectstore::ManagedObjectContext& context() { return *kit->coreDataStack()->context(); }
  void contact(std::int64_t kuid, const std::string& first, const std::string& last, int usage,
               std::int64_t account = kSuggestionAccount, const std::string& email = "") {
    searchkit::UserContacts::make(kuid, email, first, last, "", usage, account, context());
  }
  // A mention of -1 stands for no mention and stores no contact name. Any other id is stored with
  // the same name, "Mira Shah", so tests can tell rows apart by id but not by name.
  void searched(const std::string& query, std::int64_t at, std::int64_t mention = -1,
                std::int64_t account = kSuggestionAccount) {
    searchkit::SearchHistory::make(mention, mention == -1 ? std::nullopt : std::optional<std::string>("Mira Shah"), 0,
                                   query, "all", at, account, context());
  }
  void saved(const std::string& name, const std::string& service, std::int64_t lmtime,
             std::int64_t account = kSuggestionAccount) {
    searchkit::SavedSearches::make(name, service, "{}", lmtime, account, context(), std::nullopt);
  }
  static std::vector<std::string> queries(const std::vector<HistorySuggestion>& rows) {
    std::vector<std::string> texts;
    for (const auto& row : rows) texts.push_back(row.search_query);
    return texts;
  }
  // The recent searches the history controller holds, as the screen reads them.
  static std::vector<HistorySuggestion> history(SearchQueryVCUseCases& data) {
    // History rows are read as dictionaries and converted, unlike contacts and saved searches,
    // which are read as managed objects. value() throws if a row that was counted has no
    // dictionary.
    std::vector<HistorySuggestion> rows;
    const auto& controller = data.histFetchedResultsController();
    for (std::size_t row = 0; row < SearchQueryVCUseCases::rowsOf(controller); ++row) {
      rows.push_back(HistorySuggestion::fromRow(controller->dictionary(0, row).value()));
    }
    return rows;
  }
  static std::vector<std::string> contactNames(SearchQueryVCUseCases& data) {
    std::vector<std::string> texts;
    for (const auto& object : data.fetchedResultsController()->fetchedObjects()) {
      texts.push_back(std::dynamic_pointer_cast<searchkit::UserContacts>(object)->first_name());
    }
    return texts;
  }
  static std::vector<std::string> savedNames(SearchQueryVCUseCases& data) {
    std::vector<std::string> texts;
    for (const auto& object : data.savedSearchFetchedResultsController()->fetchedObjects()) {
      texts.push_back(std::dynamic_pointer_cast<searchkit::SavedSearches>(object)->saved_search_name().value_or(""));
    }
    return texts;
  }
  static std::vector<std::string> names(const std::vector<std::shared_ptr<searchkit::SavedSearches>>& rows) {
    std::vector<std::string> texts;
    for (const auto& row : rows) texts.push_back(row->saved_search_name().value_or(""));
    return texts;
  }

  std::shared_ptr<KeloSearchKit> kit = KeloSearchKit::sharedInstance();
};

TEST_F(SuggestionDataTest, OneQueryRunFiveTimesIsOneRowNewestFirst) {
  // Stored at 10, 20, 30, 40 and 50, with "budget" at 25. The merged row ranks by its latest run,
  // 50, and so comes first; ranked by its earliest, 10, it would come second. The other account's
  // row at 60 would lead both.
  for (std::int64_t at = 1; at <= 5; ++at) searched("weekly report", at * 10);
  searched("budget", 25);
  searched("roadmap", 60, -1, kOther);
  SearchQueryVCUseCases data;
  data.searchHistory("");
  EXPECT_EQ(queries(history(data)), (std::vector<std::string>{"weekly report", "budget"}));
  EXPECT_EQ(queries(data.fetchRecentSearches(10)), (std::vector<std::string>{"weekly report", "budget"}));
  // A limit of zero means no rows, not an unlimited fetch.
  EXPECT_TRUE(data.fetchRecentSearches(0).empty());
  // Six rows belong to this account, five of them the same query. Merged they would give two, so a
  // count of three shows that the host's list is not merged.
  EXPECT_EQ(kit->getRecentSearches(3).size(), 3U) << "the host gets the plain rows";
  EXPECT_TRUE(kit->getRecentSearches(0).empty());
}

TEST_F(SuggestionDataTest, AMentionKeepsSearchesWithoutOneOrWithTheSameContact) {
  searched("plain", 1);
  searched("with mira", 2, 3003);
  searched("with ravi", 3, 4004);
  // The mention is static state outside the data object, and it is set before the search that has
  // to take it into account.
  SearchResultsViewModel::QueryVC::suggestionKUID = 3003;
  SearchQueryVCUseCases data;
  // Raised well above the three stored rows, so that a row missing from the result was filtered
  // out and not cut off by the limit.
  data.numberOfHistoryRequested = 10;
  data.searchHistory("");
  EXPECT_EQ(queries(history(data)), (std::vector<std::string>{"with mira", "plain"}));
  ASSERT_EQ(history(data).front().mention_kuid, 3003);
  EXPECT_EQ(history(data).front().mention_contact_name, "Mira Shah");
  // Text and mention apply together: "plain" fails the text, "with ravi" fails the mention, and
  // the upper-case input still matches.
  data.searchHistory("WITH");
  EXPECT_EQ(queries(history(data)), (std::vector<std::string>{"with mira"}));
}

TEST_F(SuggestionDataTest, TheDataObjectIsEachControllersDelegate) {
  SearchQueryVCUseCases data;
  // Holds for all three controllers before any search has run.
  for (const auto& controller : {data.fetchedResultsController(), data.histFetchedResultsController(),
                                 data.savedSearchFetchedResultsController()}) {
    ASSERT_TRUE(controller);
    EXPECT_EQ(controller->delegate(), &data);
  }
}

TEST_F(SuggestionDataTest, SavedSearchesOfTheListedServicesOrAllAlone) {
  saved("all mail", "all", 1);
  saved("quillo mail", "quillos", 2);
  saved("helpa tickets", "helpa", 3);
  saved("elsewhere", "quillos", 4, kOther);
  SearchQueryVCUseCases data;
  // Keeps the limit from hiding rows, so the lists below depend on service, account and text.
  data.numberOfSavedSearchesRequested = 10;
  data.searchSavedSearches("");
  EXPECT_EQ(savedNames(data), (std::vector<std::string>{"all mail"})) << "no stored list";
  // With no stored list, just the "all" search is found. Listing "quillos" adds its row, while
  // "helpa" stays out because it is not listed. The search has to be run again to pick up the
  // change.
  searchkit::UserPrefManager::setOrderedServiceListForUser({"all", "quillos"}, kSuggestionAccount);
  data.searchSavedSearches("");
  // Newest first: the modification time of "quillo mail" is 2 and that of "all mail" is 1.
  EXPECT_EQ(savedNames(data), (std::vector<std::string>{"quillo mail", "all mail"}));
  data.searchSavedSearches("MAIL");
  EXPECT_EQ(savedNames(data), (std::vector<std::string>{"quillo mail", "all mail"}));
  // The limit cuts after sorting, so the newest row is the one kept.
  EXPECT_EQ(names(data.fetchSavedSearches(1)), (std::vector<std::string>{"quillo mail"}));
  EXPECT_TRUE(data.fetchSavedSearches(0).empty());
}

struct ContactCase {
  // Becomes the end of the test's name, where GoogleTest accepts letters, digits and underscores
  // but no spaces.
  const char* name;
  std::string text;
  // Passed as the limit; with -1 the empty search yields three of the account's fourteen contacts.
  std::int64_t count;
  std::vector<std::string> found;
};

// The fixture already derives from testing::Test, so the parameter comes in through
// WithParamInterface rather than TestWithParam, which would add a second Test base.
class ContactSearchTable : public SuggestionDataTest, public ::testing::WithParamInterface<ContactCase> {};

TEST_P(ContactSearchTable, FindsByEitherNameOrderEmailCaseButNotDiacritics) {
  const auto& row = GetParam();
  // Usage runs from 0 to 11, below the 100 and 90 of the next two contacts, so "Ravi11" is third
  // for an empty text. The other account's contact, with usage 95, would take second place if it
  // were let in.
  for (int index = 0; index < 12; ++index) contact(5000 + index, "Ravi" + std::to_string(index), "Menon", index);
  contact(3003, "Ärne", "Shah", 100);
  contact(3004, "Arne", "Quist", 90, kSuggestionAccount, "arne@kelo.test");
  contact(3005, "Arne", "Other", 95, kOther);
  SearchQueryVCUseCases data;
  data.searchContacts(row.text, row.count);
  EXPECT_EQ(contactNames(data), row.found);
}

// "ARNE" finds "Arne" but not "Ärne", while "ärne" finds "Ärne": case is folded for accented
// letters too, but the accent itself counts. "other" is the last name of a contact in the second
// account, so it finds nothing.
INSTANTIATE_TEST_SUITE_P(
    Cases, ContactSearchTable,
    ::testing::Values(ContactCase{"EmptyTextMostUsedFirst", "", -1, {"Ärne", "Arne", "Ravi11"}},
                      ContactCase{"CaseIgnored", "ARNE", -1, {"Arne"}},
                      ContactCase{"DiacriticsKept", "ärne", -1, {"Ärne"}},
                      ContactCase{"LastFirstOrder", "quist arne", -1, {"Arne"}},
                      ContactCase{"Email", "@kelo.test", -1, {"Arne"}},
                      ContactCase{"NoOtherAccount", "other", -1, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SuggestionDataTest, TenVersusTheCurrentLimit) {
  for (int index = 0; index < 12; ++index) contact(5000 + index, "Ravi" + std::to_string(index), "Menon", index);
  SearchQueryVCUseCases data;
  EXPECT_FALSE(data.fetchedResultsController()->sections()) << "the contacts wait for the first search";
  data.searchContacts("ravi", 10);
  EXPECT_EQ(contactNames(data).size(), 10U);
  // The explicit limit of 10 applied to that one call; the current limit is still three.
  data.searchContacts("ravi", SearchQueryVCUseCases::kCurrentLimit);
  EXPECT_EQ(contactNames(data).size(), 3U);
  // Raising the number fetches nothing by itself. The next search with the current limit uses it,
  // giving 3 + 5 = 8 of the 12 matches.
  data.numberOfContactsRequested += 5;
  data.searchContacts("ravi", SearchQueryVCUseCases::kCurrentLimit);
  EXPECT_EQ(contactNames(data).size(), 8U);
}

TEST_F(SuggestionDataTest, AFailedFetchIsToldToTheHostAndKeepsTheRowsShown) {
  searched("budget", 1);
  auto listeners = std::make_shared<searchkit::SearchKitEventListeners>();
  const auto errors = std::make_shared<RecordingErrorListener>();
  listeners->setErrorListener(errors);
  kit->setSearchKitEventListeners(listeners);
  // The fault is static and would outlast this test. Clearing it in a destructor also covers the
  // early return of a failed ASSERT.
  struct FaultCleared {
    ~FaultCleared() { platform::objectstore::ManagedObjectContext::setFetchFault({}); }
  } cleared;
  SearchQueryVCUseCases data;
  data.searchHistory("");
  // One successful fetch comes first, so that there are rows to keep when the next one fails.
  ASSERT_EQ(queries(history(data)), std::vector<std::string>{"budget"});
  // Fails fetches of the history entity and lets others through, which is how the saved searches
  // can still be read below.
  platform::objectstore::ManagedObjectContext::setFetchFault([](const platform::objectstore::FetchRequest& request) {
    return request.entityName == searchkit::SearchHistory::kEntityName
               ? std::optional(platform::Error("TestStore", 7))
               : std::nullopt;
  });
  // This newer row would come first if the next fetch succeeded, so its absence shows that the
  // earlier rows were kept.
  searched("roadmap", 2);
  data.searchHistory("");
  EXPECT_EQ(queries(history(data)), std::vector<std::string>{"budget"});
  EXPECT_EQ(queries(data.fetchRecentSearches(5)), std::vector<std::string>{"budget"});
  data.searchSavedSearches("");
  EXPECT_EQ(errors->events(), (std::vector<std::string>{"dbRecordFetchFailed()", "dbRecordFetchFailed()"}))
      << "once per failed history fetch; the saved searches still read";
}

// Signs in with an id that cannot be read as an account number.
class NonNumericUserTest : public SuggestionDataTest {
 protected:
  NonNumericUserTest() : SuggestionDataTest("asha") {}
};

TEST_F(NonNumericUserTest, GivesNoSuggestions) {
  // The helpers still write under account 1001, so the store is not empty, and the empty lists
  // come from the signed-in user.
  contact(3003, "Mira", "Shah", 1);
  searched("budget", 1);
  SearchQueryVCUseCases data;
  data.searchContacts("", -1);
  data.searchHistory("");
  data.searchSavedSearches("");
  EXPECT_TRUE(contactNames(data).empty());
  EXPECT_TRUE(history(data).empty());
  EXPECT_TRUE(savedNames(data).empty());
  EXPECT_TRUE(data.fetchRecentSearches(5).empty());
}

}  // namespace
}  // namespace searchkittest
