/*
 * Fills the kit's store with widget rows for two users and checks how they become portals,
 * sections, filters and start sets. Portals are grouped two to a set, and an index path gives the
 * place within the set and then the set itself. The utility works on static tables in the results
 * state, which tests change directly before asking it a question. The fixture therefore saves its
 * rows first and resets that state afterwards, so that portals are read from the rows just made.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/objectstore/ManagedObjectContext.h"
#include "search_ui/Filters/EmptyFilterResultViewModel.h"
#include "search_ui/DataStore/BlastrModules.h"
#include "search_ui/DataStore/ChartrWorkspaces.h"
#include "search_ui/DataStore/CoreDataStack.h"
#include "search_ui/DataStore/HelpaPortals.h"
#include "search_ui/DataStore/LedgrOrgs.h"
#include "search_ui/DataStore/QuilloAccounts.h"
#include "search_ui/DataStore/UserLorras.h"
#include "search_ui/KeloSearchKit.h"
#include "search_ui/SearchResults/MultiPortalUtil.h"
#include "search_ui/SearchResults/SearchResultsViewModel.h"
#include "tests/search_ui/KitStoreFixture.h"

namespace searchkittest {
namespace {

using platform::ui::IndexPath;
using searchkit::MultiPortalResultViewModel;
using searchkit::MultiPortalUtil;
using searchkit::Portal;
using State = searchkit::SearchResultsViewModel;
using Filter = MultiPortalUtil::FilterQuery;

// The signed-in user's widget rows: one mail account, three help-desk portals, wikis of both
// types, two campaign modules, and rows of another user that must never show.
class MultiPortalUtilTest : public KitStoreFixture {
 protected:
  MultiPortalUtilTest() {
    // The shared kit's own context, so the rows land where the utility reads them.
    auto& context = *searchkit::KeloSearchKit::sharedInstance()->coreDataStack()->context();
    searchkit::QuilloAccounts::make(501, 0, 0, "Work", "asha@kelo.test", true, kUser, context);
    // Belongs to the other user. If it were counted, the mail service would have two portals and
    // the single-account test would fail.
    searchkit::QuilloAccounts::make(502, 0, 0, "Other", "other@kelo.test", true, kOther, context);
    // Inserted out of display order: the readers sort.
    searchkit::HelpaPortals::make(73, 2, "Billing desk", false, kUser, context);
    searchkit::HelpaPortals::make(71, 0, "Support", true, kUser, context);
    searchkit::HelpaPortals::make(72, 1, "Sales", false, kUser, context);
    searchkit::HelpaPortals::make(79, 0, "Their desk", false, kOther, context);
    // A subscribed wiki listed first by display order still comes after the personal ones.
    searchkit::UserLorras::make(93, 0, 1, "Team wiki", false, kUser, context);
    searchkit::UserLorras::make(91, 1, 0, "Notes", true, kUser, context);
    searchkit::UserLorras::make(92, 2, 0, "Drafts", false, kUser, context);
    // "Lists" has the lower second argument, yet "Campaigns" with id 1 is expected first, so that
    // argument does not decide the order for this service as it does for the wikis.
    searchkit::BlastrModules::make(2, 0, "Lists", false, kUser, context);
    searchkit::BlastrModules::make(1, 1, "Campaigns", false, kUser, context);
    // A result that tests false means the save went through.
    EXPECT_FALSE(context.save());
    // The tables are static and outlive a test. Resetting after the save clears what an earlier
    // test left and lets the portals be read with these rows in place.
    State::reset();
  }

  // Both lookups use at(), so an unknown service or place throws instead of adding an empty entry.
  // The returned pointer shares the stored portal, so setting its flags changes the state the
  // utility sees.
  static std::shared_ptr<Portal> portal(const std::string& service, IndexPath set) {
    return State::serviceToPortalsValues().at(service).at(set);
  }
  // A stored section entry for the portal; the section model itself does not matter here.
  static void storeSection(const std::string& service, IndexPath set) {
    // The operator[] calls create the service's entry when it is missing, so a test can store
    // sections in whatever order it likes.
    State::serviceMultiPortalSections[service][set] = std::make_shared<MultiPortalResultViewModel>(set, nullptr);
  }

  static constexpr std::int64_t kOther = kUser + 1;
};

// With two to a set, the third portal (position 2) opens set 1 at place 0. That is why "Billing
// desk" and "Team wiki" are expected at forItem(0, 1).
TEST_F(MultiPortalUtilTest, PortalsAreTheUsersRowsInTheirOrderTwoToASet) {
  struct Expected {
    IndexPath set;
    std::string name;
    std::string id;
  };
  const std::vector<std::pair<std::string, std::vector<Expected>>> table{
      {"helpa", {{IndexPath::forItem(0, 0), "Support", "71"}, {IndexPath::forItem(1, 0), "Sales", "72"}, {IndexPath::forItem(0, 1), "Billing desk", "73"}}},
      {"lorra", {{IndexPath::forItem(0, 0), "Notes", "91"}, {IndexPath::forItem(1, 0), "Drafts", "92"}, {IndexPath::forItem(0, 1), "Team wiki", "93"}}},
      {"blastr", {{IndexPath::forItem(0, 0), "Campaigns", "1"}, {IndexPath::forItem(1, 0), "Lists", "2"}}},
      {"quillos", {{IndexPath::forItem(0, 0), "asha@kelo.test", "501"}}},
  };
  for (const auto& [service, expected] : table) {
    SCOPED_TRACE(service);
    const auto portals = MultiPortalUtil::getPortalsFor(service);
    ASSERT_TRUE(portals);
    // Fatal on a mismatch, so the iterator below cannot run past the end of the map.
    ASSERT_EQ(portals->size(), expected.size());
    // Walks the map in its own key order, so the table also proves that (1, 0) sorts before (0,
    // 1): the set counts first, then the place in it.
    auto stored = portals->begin();
    for (const auto& row : expected) {
      EXPECT_EQ(stored->first, row.set);
      EXPECT_EQ(stored->second->setIndexPath(), row.set);
      EXPECT_EQ(stored->second->pName(), row.name);
      EXPECT_EQ(stored->second->pID(), row.id);
      EXPECT_EQ(stored->second->serviceName(), service);
      EXPECT_FALSE(stored->second->isSearched);
      ++stored;
    }
  }
}

TEST_F(MultiPortalUtilTest, ServicesWithoutRowsOrSourceHaveNoPortals) {
  EXPECT_EQ(MultiPortalUtil::getPortalsFor("tribo"), std::nullopt) << "no rows";
  EXPECT_EQ(MultiPortalUtil::getPortalsFor("jabbro"), std::nullopt) << "no source";
  const auto workspaces = MultiPortalUtil::getPortalsFor("chartr");
  ASSERT_TRUE(workspaces) << "a two-type service answers an empty map";
  EXPECT_TRUE(workspaces->empty());
  // The defaults leave out a service without portals, whether its answer is nullopt or, as for
  // "chartr", an empty map.
  const auto defaults = MultiPortalUtil::serviceToPortalsDefaultValues();
  std::vector<std::string> services;
  for (const auto& [service, portals] : defaults) services.push_back(service);
  EXPECT_EQ(services, (std::vector<std::string>{"blastr", "helpa", "lorra", "quillos"}));
}

TEST_F(MultiPortalUtilTest, ASingleAccountIsNoMultiPortalService) {
  // Two portals are enough, as "blastr" shows; "quillos" has rows but just one for this user.
  const std::vector<std::pair<std::string, bool>> table{
      {"quillos", false}, {"helpa", true}, {"lorra", true}, {"blastr", true}, {"tribo", false}, {"salix", false}};
  for (const auto& [service, multiPortal] : table) {
    EXPECT_EQ(MultiPortalUtil::isMultiPortal(service), multiPortal) << service;
  }
  // Section 3 matches nothing stored, but a service with a single portal answers its first place
  // whatever the section.
  EXPECT_EQ(MultiPortalUtil::getSelectedPortalFor("quillos", 3, false), IndexPath::forItem(0, 0));
  EXPECT_FALSE(MultiPortalUtil::hasMorePortals("quillos"));
}

TEST_F(MultiPortalUtilTest, ASectionShowsTheStoredPortalOfItsPlace) {
  // Stored in reverse, and with nothing at (0, 0), so the expected answers must come from sorting
  // the stored places and not from insertion order or from the portal map.
  storeSection("helpa", IndexPath::forItem(0, 1));
  storeSection("helpa", IndexPath::forItem(1, 0));
  struct Case {
    const char* name;
    // The place (-1, -1) stands for all portals, while nullopt means the service has no entry at
    // all.
    std::optional<IndexPath> selection;
    int section;
    // When true, the section number is ignored: the first row passes 5 and still gets the lowest
    // stored place.
    bool fromAllTab;
    IndexPath expected;
  };
  const std::vector<Case> table{
      {"All tab: the lowest stored portal", IndexPath::forItem(-1, -1), 5, true, IndexPath::forItem(1, 0)},
      {"all portals: the first section", IndexPath::forItem(-1, -1), 0, false, IndexPath::forItem(1, 0)},
      {"all portals: the second section", IndexPath::forItem(-1, -1), 1, false, IndexPath::forItem(0, 1)},
      {"all portals: beyond the stored ones", IndexPath::forItem(-1, -1), 2, false, IndexPath::forItem(-1, -1)},
      {"all portals: a negative section", IndexPath::forItem(-1, -1), -1, false, IndexPath::forItem(-1, -1)},
      {"one portal chosen", IndexPath::forItem(0, 1), 0, false, IndexPath::forItem(0, 1)},
      {"no selection stored", std::nullopt, 0, false, IndexPath::forItem(-1, -1)},
  };
  for (const auto& row : table) {
    if (row.selection) {
      State::serviceToSelectedPortalIndex["helpa"] = *row.selection;
    } else {
      // Erased rather than set to (-1, -1), because the all-portals value would pick the first
      // stored section here instead of answering (-1, -1).
      State::serviceToSelectedPortalIndex.erase("helpa");
    }
    EXPECT_EQ(MultiPortalUtil::getSelectedPortalFor("helpa", row.section, row.fromAllTab), row.expected) << row.name;
  }
  // With no section stored, the All tab falls back to the first place, not to (-1, -1).
  State::serviceMultiPortalSections.clear();
  EXPECT_EQ(MultiPortalUtil::getSelectedPortalFor("helpa", 0, true), IndexPath::forItem(0, 0)) << "All tab without results";
}

TEST_F(MultiPortalUtilTest, PortalsAreFoundByIdInSetOrder) {
  EXPECT_EQ(MultiPortalUtil::getPortalFor("helpa", "73"), portal("helpa", IndexPath::forItem(0, 1)));
  // The row is in the store, but the lookup goes through this user's portals and so yields null.
  EXPECT_EQ(MultiPortalUtil::getPortalFor("helpa", "79"), nullptr) << "another user's portal";
  EXPECT_EQ(MultiPortalUtil::getPortalFor("jabbro", "73"), nullptr);
  EXPECT_EQ(MultiPortalUtil::getPortalFor("tribo", "73"), nullptr);
}

TEST_F(MultiPortalUtilTest, MorePortalsOnlyInAllPortalsModeWithASetLeft) {
  struct Case {
    const char* name;
    std::optional<IndexPath> selection;
    // A missing entry and -1 differ: the first still counts as having portals left, the second
    // means every set is used up.
    std::optional<int> startSet;
    bool expected;
  };
  const std::vector<Case> table{
      {"all portals, start set 0", IndexPath::forItem(-1, -1), 0, true},
      {"all portals, start set never stored", IndexPath::forItem(-1, -1), std::nullopt, true},
      {"all portals, no set left", IndexPath::forItem(-1, -1), -1, false},
      {"one portal chosen", IndexPath::forItem(1, 0), 1, false},
      {"no selection", std::nullopt, 1, false},
  };
  for (const auto& row : table) {
    // The rows share the static tables. Without both erasures, the "never stored" row would read
    // the 0 left by the row before it.
    State::serviceToSelectedPortalIndex.erase("helpa");
    State::serviceToStartSet.erase("helpa");
    if (row.selection) State::serviceToSelectedPortalIndex["helpa"] = *row.selection;
    if (row.startSet) State::serviceToStartSet["helpa"] = *row.startSet;
    EXPECT_EQ(MultiPortalUtil::hasMorePortals("helpa"), row.expected) << row.name;
  }
}

TEST_F(MultiPortalUtilTest, TheStartSetIsTheSetOfTheFirstUnsearchedPortal) {
  // Set 0 holds "Support" and "Sales", set 1 holds "Billing desk". The answer moves to 1 once both
  // portals of set 0 are searched, and wraps to 0 when none is left unsearched.
  EXPECT_EQ(MultiPortalUtil::getStartSetFor("helpa"), 0);
  portal("helpa", IndexPath::forItem(0, 0))->isSearched = true;
  EXPECT_EQ(MultiPortalUtil::getStartSetFor("helpa"), 0) << "its sibling is not searched";
  portal("helpa", IndexPath::forItem(1, 0))->isSearched = true;
  EXPECT_EQ(MultiPortalUtil::getStartSetFor("helpa"), 1);
  portal("helpa", IndexPath::forItem(0, 1))->isSearched = true;
  EXPECT_EQ(MultiPortalUtil::getStartSetFor("helpa"), 0) << "every portal searched";
  EXPECT_EQ(MultiPortalUtil::getStartSetFor("tribo"), 0) << "no portals";
  // The copied map holds the same portal objects as the "helpa" one, so at this point they are all
  // marked searched.
  State::serviceToPortalsValues()["all"] = State::serviceToPortalsValues().at("helpa");
  // Makes the first unsearched portal one of set 1. An ordinary service would now answer 1, so the
  // 0 below comes from the name "all" alone.
  portal("all", IndexPath::forItem(0, 1))->isSearched = false;
  EXPECT_EQ(MultiPortalUtil::getStartSetFor("all"), 0) << "whatever is stored under all";
}

TEST_F(MultiPortalUtilTest, AllPortalsHeaderNamesTheServicesPortalKind) {
  const std::vector<std::pair<std::string, std::optional<std::string>>> table{
      {"quillos", "All Accounts"},     {"helpa", "All Portals"},          {"tribo", "All Networks"},
      {"lorra", "All Wikis"},          {"chartr", "All Workspaces"},      {"rereverov", "All Organizations"},
      {"blastr", "All Modules"},       {"ledgr", "All Organizations"},    {"billr", "All Organizations"},
      {"salix", std::nullopt},         {"all", std::nullopt},
  };
  // A service without a portal kind yields nullopt rather than an empty or generic header.
  for (const auto& [service, header] : table) {
    EXPECT_EQ(MultiPortalUtil::getAllPortalHeaderNameFor(service), header) << service;
  }
}

TEST_F(MultiPortalUtilTest, APortalsFilterNarrowsTheExistingOneWithoutChangingIt) {
  struct Case {
    std::string service;
    // Without an existing filter the service's own defaults are filled in, such as "searchin" set
    // to "all" for "tribo".
    std::optional<Filter> existing;
    Filter expected;
  };
  // Mixes keys of several services to show which survive. "helpa" drops "deptId", sets "moduleId"
  // back to "0" and replaces the sort; "tribo" replaces just the sort; "chartr" keeps all four;
  // "jabbro" has no portal key and gets the filter back as it was.
  const Filter chosen{{"searchin", "titles"}, {"deptId", "4"}, {"moduleId", "2"}, {"sort", "sorttime"}};
  const std::vector<Case> table{
      {"quillos", std::nullopt, {{"accId", "7"}, {"folderId", "allfolders"}, {"labelId", "alltags"}}},
      {"tribo", std::nullopt, {{"triboId", "7"}, {"searchin", "all"}, {"sort", "sortrelv"}}},
      {"tribo", chosen, {{"triboId", "7"}, {"searchin", "titles"}, {"deptId", "4"}, {"moduleId", "2"},
                         {"sort", "sortrelv"}}},
      {"helpa", chosen, {{"portalId", "7"}, {"moduleId", "0"}, {"searchin", "titles"}, {"sort", "sortrelv"}}},
      {"lorra", std::nullopt, {{"lorraId", "7"}, {"sort", "sortrelv"}}},
      {"chartr", chosen, {{"databaseId", "7"}, {"searchin", "titles"}, {"deptId", "4"}, {"moduleId", "2"},
                          {"sort", "sorttime"}}},
      {"chartr", std::nullopt, {{"databaseId", "7"}, {"searchin", "all"}}},
      {"rereverov", std::nullopt, {{"org_id", "7"}}},
      {"blastr", std::nullopt, {{"moduleId", "7"}}},
      {"ledgr", std::nullopt, {{"ledgr_org_id", "7"}}},
      {"billr", std::nullopt, {{"billr_org_id", "7"}}},
      {"jabbro", chosen, chosen},
  };
  for (const auto& row : table) {
    // A copy taken before the call, so the last check can tell whether the caller's filter was
    // altered.
    const auto before = row.existing;
    // Built by hand, since the filter depends on the portal's id and service and not on stored
    // rows.
    const Portal portal("Desk", "7", IndexPath::forItem(0, 0), row.service);
    EXPECT_EQ(MultiPortalUtil::getFitlerQueryFor(portal, row.existing), row.expected) << row.service;
    EXPECT_EQ(row.existing, before) << row.service;
  }
}

TEST_F(MultiPortalUtilTest, TheDefaultTablesListEveryServiceTheirWay) {
  // The order matters here: the list is compared as a vector, element by element.
  const std::vector<std::string> multi{"tribo", "quillos", "lorra", "helpa", "chartr",
                                       "rereverov", "blastr", "ledgr", "billr"};
  const std::vector<std::string> single{"personalContacts", "staffa", "jabbro", "documents", "website", "buildr",
                                        "salix"};
  EXPECT_EQ(MultiPortalUtil::MultiportalServices(), multi);
  const auto& startSets = MultiPortalUtil::serviceToStartSetDefaultValues();
  const auto& selections = MultiPortalUtil::serviceToSelectedPortalDefaultValues();
  // 9 multi-portal services and 7 single ones make 16. Together with the lookups below, the count
  // shows that no other service is in either table.
  EXPECT_EQ(startSets.size(), 16U);
  EXPECT_EQ(selections.size(), 16U);
  // A multi-portal service starts at set 0 with all portals selected; a single one has no set left
  // to load, hence -1, and its first place selected.
  for (const auto& service : multi) {
    EXPECT_EQ(startSets.at(service), 0) << service;
    EXPECT_EQ(selections.at(service), IndexPath::forItem(-1, -1)) << service;
  }
  for (const auto& service : single) {
    EXPECT_EQ(startSets.at(service), -1) << service;
    EXPECT_EQ(selections.at(service), IndexPath::forItem(0, 0)) << service;
  }
  // Absent from the start sets, though the sort table below does list it, so the tables do not
  // share one set of keys.
  EXPECT_FALSE(startSets.contains("vaulto"));
  std::vector<std::string> sorted;
  for (const auto& [service, sort] : MultiPortalUtil::serviceToSortByDefaultValues()) {
    EXPECT_EQ(sort, searchkit::SortByType::relavance) << service;
    sorted.push_back(service);
  }
  EXPECT_EQ(sorted, (std::vector<std::string>{"documents", "helpa", "jabbro", "lorra", "tribo", "vaulto"}));
}

TEST_F(MultiPortalUtilTest, AResetDropsSectionsAndSelectionsAndReadsPortalsAfresh) {
  // Keeping this pointer holds the old portal alive through the reset, so a new portal cannot
  // reuse its address and the inequality below is meaningful.
  const auto before = portal("helpa", IndexPath::forItem(0, 0));
  before->isSearched = true;
  storeSection("helpa", IndexPath::forItem(0, 0));
  // This and the start set of -1 differ from the defaults of (-1, -1) and 0, so a table the reset
  // skipped would show up below.
  State::serviceToSelectedPortalIndex["helpa"] = IndexPath::forItem(0, 0);
  State::serviceToSelectedPortalValue["helpa"] = before;
  State::serviceToStartSet["helpa"] = -1;
  State::serviceToSortBySelectedValues["helpa"] = searchkit::SortByType::time;
  State::FilterSections["helpa"] = std::make_shared<searchkit::EmptyFilterResultViewModel>();

  MultiPortalUtil::resetMultiPortalState();

  EXPECT_TRUE(State::serviceMultiPortalSections.empty());
  EXPECT_TRUE(State::serviceToSelectedPortalValue.empty());
  // Whole tables are compared, so entries of other services must be back at their defaults too.
  EXPECT_EQ(State::serviceToSelectedPortalIndex, MultiPortalUtil::serviceToSelectedPortalDefaultValues());
  EXPECT_EQ(State::serviceToStartSet, MultiPortalUtil::serviceToStartSetDefaultValues());
  const auto after = portal("helpa", IndexPath::forItem(0, 0));
  EXPECT_NE(after, before) << "a fresh portal object";
  EXPECT_FALSE(after->isSearched);
  EXPECT_EQ(State::serviceToSortBySelectedValues.at("helpa"), searchkit::SortByType::time) << "sort choices stay";
  EXPECT_EQ(State::FilterSections.size(), 1U) << "filters stay";
}

TEST_F(MultiPortalUtilTest, TheSelectedPortalIsTheSameObjectAsInThePortalMap) {
  const auto chosen = portal("helpa", IndexPath::forItem(1, 0));
  State::serviceToSelectedPortalValue["helpa"] = chosen;
  // Marks the portal through the selection. Reading the mark back through the portal map fails if
  // either table holds a copy.
  State::serviceToSelectedPortalValue.at("helpa")->isSearched = true;
  EXPECT_TRUE(portal("helpa", IndexPath::forItem(1, 0))->isSearched);
}

}  // namespace
}  // namespace searchkittest
