/*
 * Checks the search state held in static members of one view model: what a reset restores, how the
 * tabs follow the stored service order, and what each way into or out of a search changes. Since
 * that state outlives a test, the fixture stores its portals and then resets it before a test body
 * runs. The event tests seed a search in progress, run one event, wait for the work it started and
 * compare a snapshot with the expected one. Members an event should leave alone keep their seeded
 * values in that snapshot, so an unwanted change fails as well.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/objectstore/ManagedObjectContext.h"
#include "search_ui/Filters/EmptyFilterResultViewModel.h"
#include "search_ui/DataStore/CoreDataStack.h"
#include "search_ui/DataStore/HelpaPortals.h"
#include "search_ui/KeloSearchKit.h"
#include "search_ui/SearchResults/MultiPortalUtil.h"
#include "search_ui/SearchResults/SearchResultsViewModel.h"
#include "search_ui/SearchResults/UserPrefOrder.h"
#include "search_ui/SearchQueryViewController.h"
#include "search_ui/SearchResultsTabLayout/TableViewController.h"
#include "search_ui/Suggestions/QueryVCSearchBar.h"
#include "search_ui/UserPrefManager.h"
#include "tests/search_ui/KitStoreFixture.h"

namespace searchkittest {
namespace {

using platform::ui::IndexPath;
using searchkit::MultiPortalResultViewModel;
using searchkit::MultiPortalUtil;
using searchkit::SortByType;
using searchkit::UserPrefManager;
using State = searchkit::SearchResultsViewModel;

// The selection's value after a reset. It cannot be mistaken for a stored portal, whose paths
// start at {0, 0}.
constexpr IndexPath kAllPortals{-1, -1};
constexpr IndexPath kSecondPortal{0, 1};

// The account 1001 signed in, with three help-desk portals stored.
class SearchStateTest : public KitStoreFixture {
 protected:
  SearchStateTest() {
    auto& context = *searchkit::KeloSearchKit::sharedInstance()->coreDataStack()->context();
    searchkit::HelpaPortals::make(71, 0, "Support", true, kUser, context);
    searchkit::HelpaPortals::make(72, 1, "Sales", false, kUser, context);
    searchkit::HelpaPortals::make(73, 2, "Billing", false, kUser, context);
    // False is the good result here: save() answers with something that tests true when it fails.
    EXPECT_FALSE(context.save());
    // Comes after the save, so portal values remembered from an earlier test are dropped and the
    // next read finds the three stored above.
    State::reset();
  }

  static void order(const std::vector<std::string>& services) {
    UserPrefManager::setOrderedServiceListForUser(services, kUser);
  }
  // A tab without a service name becomes "?", which keeps the positions of the others and makes
  // the comparison fail visibly.
  static std::vector<std::string> keysOf(const std::vector<std::shared_ptr<searchkit::TableViewController>>& tabs) {
    std::vector<std::string> keys;
    for (const auto& tab : tabs) keys.push_back(tab->itemInfo.serviceName.value_or("?"));
    return keys;
  }
};

TEST_F(SearchStateTest, AResetBringsEveryMemberBackToItsStart) {
  // Each member is first given a value unlike its start, such as 3 for a threshold that starts at
  // 8. A member added to the reset needs a line here and a check below, or its omission goes
  // unnoticed.
  State::QueryVC::suggestionPageSearchText = "budget";
  State::QueryVC::suggestionKUID = 3003;
  State::QueryVC::suggestionContactName = "Mira";
  State::QueryVC::isAtMensionSelected = State::QueryVC::isNamelabledisplay = true;
  State::QueryVC::isSuggestionServiceIconTapped = true;
  State::ResultVC::searchText = State::ResultVC::trimmedSearchQuery = State::ResultVC::contactName = "x";
  State::ResultVC::KUID = 3003;
  State::ResultVC::isContactSearch = State::ResultVC::isNamelabledisplay = State::ResultVC::isNewSearch = true;
  State::ResultVC::isFilterEnabled = true;
  State::ResultVC::searchBarThreshold = 3;
  State::selectedServiceIndex = 4;
  State::selectedServiceName = "helpa";
  State::firstTimeSearch = State::isViewControllersAltered = true;
  State::serviceMultiPortalSections["helpa"][kSecondPortal] =
      std::make_shared<MultiPortalResultViewModel>(kSecondPortal, nullptr);
  State::FilterSections["helpa"] = std::make_shared<searchkit::EmptyFilterResultViewModel>();
  State::serviceToStartSet["helpa"] = -1;
  State::serviceToSelectedPortalIndex["helpa"] = kSecondPortal;
  State::serviceToSelectedPortalValue["helpa"] = State::serviceToPortalsValues().at("helpa").at(kSecondPortal);
  State::serviceToSortBySelectedValues["helpa"] = SortByType::time;
  // Has to follow the lookup of the second portal above, which needs the filled map. Emptying it
  // here means that the three portals found after the reset are not leftovers.
  State::setServiceToPortalsValues({});

  State::reset();

  EXPECT_EQ(State::QueryVC::suggestionPageSearchText, "");
  EXPECT_EQ(State::QueryVC::suggestionKUID, -1);
  EXPECT_EQ(State::QueryVC::suggestionContactName, "");
  EXPECT_FALSE(State::QueryVC::isAtMensionSelected || State::QueryVC::isNamelabledisplay ||
               State::QueryVC::isSuggestionServiceIconTapped);
  // The joined text is empty just when all three parts are.
  EXPECT_EQ(State::ResultVC::searchText + State::ResultVC::trimmedSearchQuery + State::ResultVC::contactName, "");
  EXPECT_EQ(State::ResultVC::KUID, -1);
  EXPECT_FALSE(State::ResultVC::isContactSearch || State::ResultVC::isNamelabledisplay ||
               State::ResultVC::isNewSearch || State::ResultVC::isFilterEnabled);
  EXPECT_EQ(State::ResultVC::searchBarThreshold, 8);
  EXPECT_EQ(State::selectedServiceIndex, 0);
  EXPECT_EQ(State::selectedServiceName, "all");
  EXPECT_FALSE(State::firstTimeSearch || State::isViewControllersAltered);
  EXPECT_TRUE(State::serviceMultiPortalSections.empty());
  EXPECT_TRUE(State::FilterSections.empty());
  EXPECT_TRUE(State::serviceToSelectedPortalValue.empty());
  // The defaults are asked from the utility rather than written out, so this checks that the reset
  // uses them and not what they are.
  EXPECT_EQ(State::serviceToStartSet, MultiPortalUtil::serviceToStartSetDefaultValues());
  EXPECT_EQ(State::serviceToSelectedPortalIndex, MultiPortalUtil::serviceToSelectedPortalDefaultValues());
  EXPECT_EQ(State::serviceToSortBySelectedValues, MultiPortalUtil::serviceToSortByDefaultValues());
  ASSERT_TRUE(State::serviceToPortalsValues().contains("helpa")) << "read from the store again on first use";
  EXPECT_EQ(State::serviceToPortalsValues().at("helpa").size(), 3U);
}

TEST_F(SearchStateTest, TheTabListIsEmptyWithoutAnOrder) {
  EXPECT_TRUE(State::UserPrefOrder().empty()) << "no order stored";
  // Reading a short order asks for the widget data, whose reply brings one.
  waitUntilIdle();
  // Stored after the wait, since the reply to the first read brings an order of its own that would
  // overwrite this one.
  order({});
  EXPECT_TRUE(State::UserPrefOrder().empty()) << "an empty order";
  // With no tabs there is no index to clamp to, so the answer is nullopt and not a default
  // service.
  EXPECT_EQ(searchkit::UserPrefOrder::serviceKeyAt(0), std::nullopt);
}

TEST_F(SearchStateTest, EveryReadMakesNewTablesForTheSameServicesInOrder) {
  order({"all", "helpa", "quillos"});
  const auto first = State::UserPrefOrder();
  const auto second = State::UserPrefOrder();
  EXPECT_EQ(keysOf(first), (std::vector<std::string>{"all", "helpa", "quillos"}));
  EXPECT_EQ(keysOf(second), keysOf(first));
  // Compares pointers: the keys are equal in both lists, but no table object may be shared between
  // them. Code that keeps a tab therefore can't find it again by identity in a later read.
  for (std::size_t index = 0; index < first.size(); ++index) EXPECT_NE(first[index], second[index]) << index;
  EXPECT_EQ(first[0]->itemInfo.title, "All");
  EXPECT_EQ(first[0]->itemInfo.accessibilityLabel, "");
  EXPECT_FALSE(first[1]->isViewLoaded()) << "making a tab loads no view";
}

TEST_F(SearchStateTest, TheSelectedTabsServiceIsClampedToTheTabs) {
  order({"all", "helpa", "quillos"});
  // Three tabs give the valid indexes 0 to 2. Below that, -1 becomes 0 and gives "all"; above it,
  // 3 and 40 both become 2 and give "quillos".
  const std::vector<std::pair<std::int64_t, std::string>> table{{-1, "all"}, {0, "all"}, {1, "helpa"},
                                                                 {2, "quillos"}, {3, "quillos"}, {40, "quillos"}};
  for (const auto& [index, service] : table) {
    EXPECT_EQ(searchkit::UserPrefOrder::serviceKeyAt(index), service) << index;
  }
}

// The members the events below touch, as one comparable value.
struct Snapshot {
  // The order of these members is a contract: now() and the expected values in the event table
  // fill them by position. A new member needs its value at the same place in each of them.
  bool sectionsEmpty;
  int helpaStartSet;
  IndexPath helpaSelection;
  bool portalChosen;
  SortByType helpaSort;
  std::size_t filterSections;
  bool firstTimeSearch;
  std::string selectedServiceName;
  std::string searchText;
  std::int64_t mention;
  bool isNewSearch;
  // The first help-desk portal still the object marked searched before the event.
  bool portalsKept;

  static Snapshot now() {
    // Lookups use at() and not the index operator, so taking a snapshot adds no entry to the maps
    // it reads.
    return {State::serviceMultiPortalSections.empty(),
            State::serviceToStartSet.at("helpa"),
            State::serviceToSelectedPortalIndex.at("helpa"),
            State::serviceToSelectedPortalValue.contains("helpa"),
            State::serviceToSortBySelectedValues.at("helpa"),
            State::FilterSections.size(),
            State::firstTimeSearch,
            State::selectedServiceName,
            State::ResultVC::searchText,
            State::ResultVC::KUID,
            State::ResultVC::isNewSearch,
            State::serviceToPortalsValues().at("helpa").at({0, 0})->isSearched};
  }
  bool operator==(const Snapshot&) const = default;
};

struct EventCase {
  const char* name;
  // Runs inside the test body, when the fixture has already seeded the state, and not when the
  // table is registered.
  std::function<void()> event;
  Snapshot expected;
};

// A search under way on the help desk's second portal, sorted by time, with filters, and a new
// query typed with a mention.
class SearchStateEventTable : public SearchStateTest, public ::testing::WithParamInterface<EventCase> {
 protected:
  SearchStateEventTable() {
    // Puts the help desk at index 2, in agreement with the selected index and name set next. The
    // base constructor has already reset the state, so what follows starts from the defaults.
    order({"all", "quillos", "helpa"});
    State::selectedServiceIndex = 2;
    State::selectedServiceName = "helpa";
    State::serviceMultiPortalSections["helpa"][kSecondPortal] =
        std::make_shared<MultiPortalResultViewModel>(kSecondPortal, nullptr);
    State::serviceToStartSet["helpa"] = -1;
    State::serviceToSelectedPortalIndex["helpa"] = kSecondPortal;
    State::serviceToSelectedPortalValue["helpa"] = State::serviceToPortalsValues().at("helpa").at(kSecondPortal);
    // A mark on the object itself: if an event makes the portals anew from the store, the new
    // object lacks it and portalsKept becomes false.
    State::serviceToPortalsValues().at("helpa").at({0, 0})->isSearched = true;
    State::serviceToSortBySelectedValues["helpa"] = SortByType::time;
    State::FilterSections["helpa"] = std::make_shared<searchkit::EmptyFilterResultViewModel>();
    State::ResultVC::searchText = "old query";
    // The spaces around the word show whether an event trims the query: Dispatch and ReturnKey
    // both carry it over as " budget ".
    State::QueryVC::suggestionPageSearchText = " budget ";
    State::QueryVC::suggestionKUID = 3003;
    State::QueryVC::isAtMensionSelected = true;
  }
};

TEST_P(SearchStateEventTable, ChangesWhatItsEventChanges) {
  GetParam().event();
  // An event may start work that goes on after it returns, so the snapshot waits for the state to
  // settle.
  waitUntilIdle();
  EXPECT_EQ(Snapshot::now(), GetParam().expected);
}

// Read each row against the seeded values. PortalReset turns the start set from -1 to 0, the
// selection to {-1, -1} and drops the chosen portal, while the time sort, the one filter entry and
// "old query" stay. Dispatch instead keeps the second portal and takes over the typed text and
// mention 3003.
INSTANTIATE_TEST_SUITE_P(
    Events, SearchStateEventTable,
    ::testing::Values(
        EventCase{"PortalReset", [] { MultiPortalUtil::resetMultiPortalState(); },
                  {true, 0, kAllPortals, false, SortByType::time, 1, false, "helpa", "old query", -1, false, false}},
        EventCase{"Dispatch", [] { searchkit::KeloSearchKit::sharedInstance()->presentResultVC(false); },
                  {true, 0, kSecondPortal, true, SortByType::time, 1, true, "helpa", " budget ", 3003, false, true}},
        EventCase{"ReturnKey",
                  [] {
                    // The return key is simulated by calling the handler with the screen's own
                    // search bar. Its outcome equals that of Dispatch but for the last value: the
                    // portal objects are not the marked ones any more.
                    const auto screen = searchkit::SearchQueryViewController::vcInstanceFromStoryboard();
                    screen->shouldReturn(*screen->searchbar());
                  },
                  {true, 0, kSecondPortal, true, SortByType::time, 1, true, "helpa", " budget ", 3003, false, false}},
        // Leaving the search from its query screen clears the results' state as their back does.
        EventCase{"QueryScreenBack",
                  [] { searchkit::SearchQueryViewController::vcInstanceFromStoryboard()->didPressBack(); },
                  {true, 0, kAllPortals, false, SortByType::relavance, 0, false, "all", "old query", -1, false,
                   false}},
        EventCase{"QueryScreenOpened", [] { searchkit::KeloSearchKit::sharedInstance()->presentSearchQueryVC(false); },
                  {true, -1, kSecondPortal, true, SortByType::time, 1, false, "all", "", -1, true, true}},
        EventCase{"HostQuery",
                  [] {
                    // The query and service come from the arguments, so "report" and "quillos"
                    // replace the seeded ones. The typed mention 3003 is not carried over and the
                    // portal choice is cleared, while the sort and the filter entry remain.
                    searchkit::KeloSearchKit::sharedInstance()->openResultVCWith("report", "quillos", nullptr,
                                                                                 std::nullopt, std::nullopt);
                  },
                  {true, 0, kAllPortals, false, SortByType::time, 1, true, "quillos", "report", -1, false, false}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace searchkittest
