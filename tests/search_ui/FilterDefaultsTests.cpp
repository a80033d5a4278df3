/*
 * Tests the two request dictionaries built by FilterVCHelper: the defaults of a service before any
 * filter is edited, and the query made from an edited filter state. Defaults are read from the
 * signed-in user's rows in the store, so those tests seed rows through store(), which also resets
 * the static search state. The query walks the state's modules, adds each choice under its server
 * key and commits it as the new current default. The sort and the file storage type come from
 * outside the modules: from State's record per service and from the user's stored edition.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/objectstore/ManagedObjectContext.h"
#include "search_ui/DataStore/BillrOrgs.h"
#include "search_ui/DataStore/ChartrWorkspaces.h"
#include "search_ui/DataStore/CoreDataStack.h"
#include "search_ui/DataStore/HelpaPortals.h"
#include "search_ui/DataStore/LedgrOrgs.h"
#include "search_ui/DataStore/QuilloAccounts.h"
#include "search_ui/DataStore/RereverovOrgs.h"
#include "search_ui/DataStore/TriboPortals.h"
#include "search_ui/DataStore/UserLorras.h"
#include "search_ui/Filters/EmptyFilterResultViewModel.h"
#include "search_ui/Filters/FilterVCHelper.h"
#include "search_ui/KeloSearchKit.h"
#include "search_ui/SearchKitConfig.h"
#include "search_ui/SearchResults/SearchResultsViewModel.h"
#include "search_ui/UserPrefManager.h"
#include "tests/search_ui/KitStoreFixture.h"
#include "tests/search_ui/TestFilterState.h"

namespace searchkittest {
namespace {

using platform::objectstore::ManagedObjectContext;
using searchclient::VaultoEdition;
using searchkit::DateFilterType;
using searchkit::FilterVCHelper;
using searchkit::SortByType;
using FilterQuery = searchkit::FilterResultViewModel::FilterQuery;
using State = searchkit::SearchResultsViewModel;

// Has to differ from kUser, and its digits appear again as the text "1002" in the edition table
// further down.
constexpr std::int64_t kOtherUser = 1002;

class FilterDefaultsTest : public KitStoreFixture {
 protected:
  // State is static and outlives a test, so it is reset on the way in and on the way out.
  FilterDefaultsTest() { State::reset(); }
  ~FilterDefaultsTest() override { State::reset(); }

  // The framework's current user becomes `kuid`, the store staying as it is.
  void signInAs(const std::string& kuid) {
    // Only the id differs; the token is still the one of kUser. Assigning the member lets go of
    // any adapter made here before, so initialize has to follow to give the facade the new one.
    adapter = std::make_shared<TokenAdapter>(kuid, tokenOf(kUser));
    auto config = std::make_shared<searchkit::SearchKitConfig>();
    config->setAuthAdapter(adapter);
    searchkit::KeloSearchKit::sharedInstance()->initialize(config,
                                                           searchkit::SearchKitBuildType::unspecified);
  }

  static ManagedObjectContext& context() {
    return *searchkit::KeloSearchKit::sharedInstance()->coreDataStack()->context();
  }
  // Only the rows `seed` inserts are stored, and the portal lists are read afresh.
  static void store(const std::function<void(ManagedObjectContext&)>& seed) {
    auto& rows = context();
    // An entity seeded by a test has to be listed here, or its rows stay for the next case and
    // change its count. The delete and the save both return something that is true on failure,
    // hence ASSERT_FALSE.
    for (const char* entity : {"QuilloAccounts", "TriboPortals", "HelpaPortals", "LedgrOrgs", "BillrOrgs",
                               "RereverovOrgs", "UserLorras", "ChartrWorkspaces"}) {
      ASSERT_FALSE(rows.executeBatchDelete(entity)) << entity;
    }
    // A null seed is allowed and leaves these entities without rows. State is reset after the
    // save, so lists kept from the earlier rows are not used for the new ones.
    if (seed) seed(rows);
    ASSERT_FALSE(rows.save());
    State::reset();
  }

  // The facade holds its adapter weakly.
  std::shared_ptr<TokenAdapter> adapter;
};

// For services with accounts, organisations or portals, the number of the user's rows decides: one
// gives its id, none gives "0", and several give no id, as there is no single one to assume. With
// several, keys that depend on the choice go as well, while keys such as "sort" may stay.
TEST_F(FilterDefaultsTest, EachServiceHasItsDefaultsFromTheUsersFirstRowsAndNoneWhenItHasSeveral) {
  using Context = ManagedObjectContext;
  struct Case {
    const char* name;
    // Compared with case: "quillos" has defaults, and "Quillos" at the end of the table is an
    // unknown key with none.
    std::string service;
    std::function<void(Context&)> seed;
    // An empty query stands for two situations: a service without defaults, such as "staffa", and
    // a service like "ledgr" whose user has several rows.
    FilterQuery expected;
  };
  // The other user's rows come first in display order and never count.
  const std::vector<Case> cases = {
      {"all", "all", nullptr, {{"sort", "sortrelv"}, {"searchin", "all"}}},
      {"chat", "jabbro", nullptr, {{"sort", "sortrelv"}, {"moduleId", "0"}}},
      {"one mail account",
       "quillos",
       [](Context& c) {
         searchkit::QuilloAccounts::make(78, 0, 0, "Theirs", "t@kelo.test", true, kOtherUser, c);
         searchkit::QuilloAccounts::make(77, 1, 0, "Work", "w@kelo.test", true, kUser, c);
       },
       {{"accId", "77"}, {"folderId", "allfolders"}}},
      {"two mail accounts",
       "quillos",
       [](Context& c) {
         searchkit::QuilloAccounts::make(77, 0, 0, "Work", "w@kelo.test", true, kUser, c);
         // The second account removes folderId along with accId, although "allfolders" does not
         // name an account. That the first one is flagged true makes no difference.
         searchkit::QuilloAccounts::make(79, 1, 0, "Home", "h@kelo.test", false, kUser, c);
       },
       {}},
      {"no organisation",
       "ledgr",
       [](Context& c) { searchkit::LedgrOrgs::make(30, 0, "Theirs", true, kOtherUser, c); },
       {{"ledgr_org_id", "0"}, {"searchin", "all"}}},
      {"one organisation",
       "ledgr",
       [](Context& c) { searchkit::LedgrOrgs::make(31, 0, "Books", true, kUser, c); },
       {{"ledgr_org_id", "31"}, {"searchin", "all"}}},
      {"two organisations",
       "ledgr",
       [](Context& c) {
         // Two organisations empty the whole query, "searchin" included, whereas no organisation
         // at all keeps it beside an id of "0".
         searchkit::LedgrOrgs::make(31, 0, "Books", true, kUser, c);
         searchkit::LedgrOrgs::make(32, 1, "Shop", false, kUser, c);
       },
       {}},
      {"one invoicing organisation",
       "billr",
       [](Context& c) { searchkit::BillrOrgs::make(41, 0, "Bills", true, kUser, c); },
       {{"billr_org_id", "41"}, {"searchin", "all"}}},
      {"no invoicing organisation", "billr", nullptr, {{"billr_org_id", "0"}, {"searchin", "all"}}},
      {"a subscribed wiki alone, under the portal key",
       "lorra",
       [](Context& c) { searchkit::UserLorras::make(9, 0, 1, "Team wiki", false, kUser, c); },
       {{"portalId", "9"}, {"sort", "sortrelv"}}},
      {"an own wiki",
       "lorra",
       [](Context& c) {
         searchkit::UserLorras::make(8, 0, 0, "Their notes", false, kOtherUser, c);
         // The user's one wiki has display order 3, so it is picked for being the first of the
         // user's rows and not for having order 0.
         searchkit::UserLorras::make(5, 3, 0, "Notes", true, kUser, c);
       },
       {{"portalId", "5"}, {"sort", "sortrelv"}}},
      {"no wiki", "lorra", nullptr, {{"portalId", "0"}, {"sort", "sortrelv"}}},
      {"an own and a subscribed wiki",
       "lorra",
       [](Context& c) {
         // The third number separates subscribed wikis (1) from own ones (0). There is one of each
         // here, and they are counted together: two wikis, so no portalId, though either alone
         // would supply it.
         searchkit::UserLorras::make(9, 0, 1, "Team wiki", false, kUser, c);
         searchkit::UserLorras::make(5, 1, 0, "Notes", true, kUser, c);
       },
       {{"sort", "sortrelv"}}},
      {"one help-desk portal",
       "helpa",
       [](Context& c) { searchkit::HelpaPortals::make(71, 0, "Support", true, kUser, c); },
       {{"portalId", "71"}, {"deptId", "0"}, {"moduleId", "0"}, {"sort", "sortrelv"}}},
      {"two help-desk portals",
       "helpa",
       [](Context& c) {
         // Department and module belong to a portal, so "deptId" and "moduleId" vanish together
         // with "portalId" and the sort alone remains.
         searchkit::HelpaPortals::make(71, 0, "Support", true, kUser, c);
         searchkit::HelpaPortals::make(72, 1, "Sales", false, kUser, c);
       },
       {{"sort", "sortrelv"}}},
      {"one network",
       "tribo",
       [](Context& c) { searchkit::TriboPortals::make(61, 0, "Crew", true, kUser, c); },
       {{"triboId", "61"}, {"sort", "sortrelv"}, {"searchin", "all"}}},
      {"three networks",
       "tribo",
       [](Context& c) {
         // Three networks drop "triboId" but keep both "sort" and "searchin", unlike the
         // organisations above, where several rows leave nothing.
         for (const std::int64_t id : {61, 62, 63}) {
           searchkit::TriboPortals::make(id, static_cast<std::int32_t>(id), "Net", false, kUser, c);
         }
       },
       {{"sort", "sortrelv"}, {"searchin", "all"}}},
      {"a personal workspace",
       "chartr",
       [](Context& c) { searchkit::ChartrWorkspaces::make(80, 0, "Mine", 0, true, kUser, c); },
       {{"databaseId", "80"}, {"searchin", "all"}}},
      {"an empty personal list does not fall back to the shared one",
       "chartr",
       [](Context& c) { searchkit::ChartrWorkspaces::make(81, 0, "Shared", 1, false, kUser, c); },
       {{"databaseId", "0"}, {"searchin", "all"}}},
      {"two workspaces",
       "chartr",
       [](Context& c) {
         // Personal (0) and shared (1) workspaces count together when deciding whether there are
         // several, yet the id is taken from the personal ones. So a shared one alone gives "0",
         // and one of each gives an empty query.
         searchkit::ChartrWorkspaces::make(80, 0, "Mine", 0, true, kUser, c);
         searchkit::ChartrWorkspaces::make(81, 1, "Shared", 1, false, kUser, c);
       },
       {}},
      {"one rostering organisation",
       "rereverov",
       [](Context& c) { searchkit::RereverovOrgs::make(51, 0, "Shifts", kUser, c); },
       {{"org_id", "51"}, {"rereverovId", "0"}}},
      {"two rostering organisations",
       "rereverov",
       [](Context& c) {
         searchkit::RereverovOrgs::make(51, 0, "Shifts", kUser, c);
         searchkit::RereverovOrgs::make(52, 1, "Rota", kUser, c);
       },
       {}},
      {"documents", "documents", nullptr, {{"sort", "sortrelv"}}},
      {"file storage", "vaulto", nullptr, {{"sort", "sortrelv"}}},
      {"applications", "buildr", nullptr, {{"appsType", "all_apps"}}},
      {"employees", "staffa", nullptr, {}},
      {"relationships", "salix", nullptr, {}},
      {"help pages", "website", nullptr, {}},
      {"contacts", "personalContacts", nullptr, {}},
      {"campaigns", "blastr", nullptr, {}},
      {"an unknown key", "Quillos", nullptr, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Replaces the rows of the previous case, so a case depends on its own seed and not on its
    // place in the table.
    store(c.seed);
    EXPECT_EQ(FilterVCHelper::getDefaultFilters(c.service), c.expected);
  }
}

TEST_F(FilterDefaultsTest, DefaultsFollowTheStoreOfTheMomentAndSurviveAnUnreadableUser) {
  store([](ManagedObjectContext& c) { searchkit::LedgrOrgs::make(31, 0, "Books", true, kUser, c); });
  EXPECT_EQ(FilterVCHelper::getDefaultFilters("ledgr"),
            (FilterQuery{{"ledgr_org_id", "31"}, {"searchin", "all"}}));
  // The same service is asked again after its row changed from 31 to 33; an answer kept from the
  // first call would still say 31.
  store([](ManagedObjectContext& c) { searchkit::LedgrOrgs::make(33, 0, "New books", true, kUser, c); });
  EXPECT_EQ(FilterVCHelper::getDefaultFilters("ledgr"),
            (FilterQuery{{"ledgr_org_id", "33"}, {"searchin", "all"}}));

  // A user id that is no number selects no rows rather than stopping.
  signInAs("not-a-number");
  // Organisation 33 is still stored, since signInAs leaves the rows alone. The "0" therefore comes
  // from the user matching no row, the same answer as for a user without organisations.
  EXPECT_EQ(FilterVCHelper::getDefaultFilters("ledgr"),
            (FilterQuery{{"ledgr_org_id", "0"}, {"searchin", "all"}}));
  EXPECT_EQ(FilterVCHelper::getDefaultFilters("quillos"),
            (FilterQuery{{"accId", "0"}, {"folderId", "allfolders"}}));
}

// The request dictionary is built from the edited choices, which it commits; no sort is recorded.
class FilterSearchQueryTest : public FilterDefaultsTest {
 protected:
  // A record left for a service would add a "sort" entry to its query, and the tests compare whole
  // dictionaries.
  FilterSearchQueryTest() { State::serviceToSortBySelectedValues.clear(); }
};

// Modules are taken in list order and written into one dictionary by server key. An edited choice
// and an untouched one are treated alike: "4" was chosen, while "71" is merely the portal's
// default, and both are sent.
TEST_F(FilterSearchQueryTest, EveryDropDownSendsItsChoiceAndCommitsIt) {
  const auto modules = dropDown("Modules", "moduleId", {{"All Modules", "0"}, {"Files", "4"}});
  const auto portal = dropDown("Portals", "portalId", {{"Support", "71"}});
  const auto again = dropDown("Also modules", "moduleId", {{"Tasks", "6"}});
  modules->selectionValueName = "Files";
  modules->selectionValueKey = "4";
  TestFilterState filters("jabbro", {modules, portal});
  // Set to false so that the check after the call shows the call turning it on.
  State::ResultVC::isFilterEnabled = false;

  EXPECT_EQ(FilterVCHelper::getFilterSearchQuery(filters),
            (FilterQuery{{"moduleId", "4"}, {"portalId", "71"}}))
      << "a choice left at its default is sent too";
  EXPECT_TRUE(State::ResultVC::isFilterEnabled);
  // Committing copies the selection into the current default, both name and value. The default
  // layer has to stay as it was, or the original choice would be lost.
  EXPECT_EQ(modules->currentDefaultSelectionValueName, "Files");
  EXPECT_EQ(modules->currentDefaultSelectionValuekey, "4");
  EXPECT_EQ(modules->defaultSelectionValueName, "All Modules") << "the default layer stays";

  // Appended last, its "6" overwrites the "4" that the first module wrote under the same key.
  filters.filtersResultArray.push_back(again);
  EXPECT_EQ(FilterVCHelper::getFilterSearchQuery(filters),
            (FilterQuery{{"moduleId", "6"}, {"portalId", "71"}}))
      << "a later module of the same key wins";
}

// The module's kind decides before its days do. Under all days nothing is sent, and both the
// selected and the committed days are cleared; under other kinds each day that is present goes out
// under its own server key and is committed.
TEST_F(FilterSearchQueryTest, TheDateRangeSendsItsDaysUnlessAllDaysWhichClearsThem) {
  const auto date = dateModule();
  date->selection_DateType = DateFilterType::today;
  date->selection_FromDateValueKey = "5-3-2021";
  date->selection_ToDateValueKey = "5-3-2021";
  TestFilterState filters("jabbro", {date});

  EXPECT_EQ(FilterVCHelper::getFilterSearchQuery(filters),
            (FilterQuery{{"fromdate", "5-3-2021"}, {"todate", "5-3-2021"}}));
  EXPECT_EQ(date->currentDefaultSelection_DateType, DateFilterType::today);
  EXPECT_EQ(date->currentDefaultSelection_FromDateValueKey, "5-3-2021");
  EXPECT_EQ(date->currentDefaultSelection_ToDateValueKey, "5-3-2021");

  // Just the kind changes here. The days of the previous choice are still set, so an
  // implementation that looked at the days alone would go on sending 5-3-2021.
  date->selection_DateType = DateFilterType::allDays;
  EXPECT_EQ(FilterVCHelper::getFilterSearchQuery(filters), FilterQuery{});
  EXPECT_EQ(date->currentDefaultSelection_DateType, DateFilterType::allDays);
  EXPECT_FALSE(date->selection_FromDateValueKey);
  EXPECT_FALSE(date->selection_ToDateValueKey);
  EXPECT_FALSE(date->currentDefaultSelection_FromDateValueKey);
  EXPECT_FALSE(date->currentDefaultSelection_ToDateValueKey);

  // A start of "alldays" is no date: it goes, the end stays.
  date->selection_DateType = DateFilterType::customRange;
  date->selection_FromDateValueKey = "alldays";
  date->selection_ToDateValueKey = "9-2-2020";
  // Start and end are judged separately: dropping the start must not take the end with it, so a
  // half-open range is a valid request.
  EXPECT_EQ(FilterVCHelper::getFilterSearchQuery(filters), (FilterQuery{{"todate", "9-2-2020"}}));
  // Only the dates present are sent.
  date->selection_FromDateValueKey.reset();
  EXPECT_EQ(FilterVCHelper::getFilterSearchQuery(filters), (FilterQuery{{"todate", "9-2-2020"}}));
}

// A box that is not ticked is left out of the query instead of being sent as false, but its state
// is committed all the same.
TEST_F(FilterSearchQueryTest, ATickedBoxSendsTrueAndEveryBoxCommits) {
  const auto attachments = std::make_shared<searchkit::CheckBoxFilterModule>("With attachments", "hasAtt");
  const auto flagged = std::make_shared<searchkit::CheckBoxFilterModule>("Flagged", "hasFlg");
  // The two boxes begin in opposite states, one newly ticked and one newly unticked, so each
  // commit has to change a value in order to pass.
  attachments->selectionStatus = true;
  flagged->currentDefaultStatus = true;
  TestFilterState filters("quillos", {attachments, flagged});
  const auto query = FilterVCHelper::getFilterSearchQuery(filters);
  EXPECT_EQ(query, (FilterQuery{{"hasAtt", true}}));
  EXPECT_EQ(query.at("hasAtt").boolValue(), true) << "a Boolean, not a text";
  EXPECT_TRUE(attachments->currentDefaultStatus);
  EXPECT_FALSE(flagged->currentDefaultStatus) << "an untick is committed too";
  EXPECT_FALSE(attachments->defaultStatus);
}

// The record is looked up by the service of the filter state. "time" is sent as "sorttime" and
// "relavance" as "sortrelv"; without a record no default sort is put in its place.
TEST_F(FilterSearchQueryTest, TheSortRecordedForTheServiceIsSentAndNoneWithoutARecord) {
  TestFilterState filters("helpa", {});
  State::serviceToSortBySelectedValues = {{"helpa", SortByType::time}};
  EXPECT_EQ(FilterVCHelper::getFilterSearchQuery(filters), (FilterQuery{{"sort", "sorttime"}}));
  State::serviceToSortBySelectedValues = {{"helpa", SortByType::relavance}};
  EXPECT_EQ(FilterVCHelper::getFilterSearchQuery(filters), (FilterQuery{{"sort", "sortrelv"}}));
  // A record for another service must not leak into the query for "helpa".
  State::serviceToSortBySelectedValues = {{"tribo", SortByType::time}};
  EXPECT_EQ(FilterVCHelper::getFilterSearchQuery(filters), FilterQuery{});
}

// The team id is tested first: "0", "1" and "2" give "staticWS" and "3" gives "orgFolder" whatever
// the edition. For other ids the edition decides: enterprise gives "team", while the team edition
// or none gives "tFolder". Ids are compared as text, so "03" is not "3" and falls through to the
// edition, giving "team" for user 1001.
TEST_F(FilterSearchQueryTest, AFileStorageTeamIsTypedByItsIdAndTheUsersEdition) {
  // Each user has an edition of their own, or none; the user of a bad id has none.
  constexpr std::int64_t kNoEdition = 1003;
  searchkit::UserPrefManager::set(VaultoEdition::enterprise, kUser);
  searchkit::UserPrefManager::set(VaultoEdition::team, kOtherUser);
  struct Case {
    std::string team;
    std::string user;
    const char* expected;
  };
  const std::vector<Case> cases = {
      {"0", "1001", "staticWS"},   {"1", "1002", "staticWS"},   {"2", "1003", "staticWS"},
      {"3", "1001", "orgFolder"},  {"3", "1002", "orgFolder"},  {"4711", "1001", "team"},
      {"4711", "1002", "tFolder"}, {"4711", "1003", "tFolder"}, {"4711", "not-a-number", "tFolder"},
      {"03", "1001", "team"},
  };
  // The module has no options, as the query reads the selected value directly. Its server key is
  // still sent, and "filter_type" is added beside it.
  const auto teams = dropDown("Teams", "VT_teamId", {});
  TestFilterState filters("vaulto", {teams});
  for (const auto& c : cases) {
    SCOPED_TRACE(c.team + " for " + c.user);
    // The edition is looked up by the current user's id, so the user has to be switched before the
    // query is built.
    signInAs(c.user);
    teams->selectionValueKey = c.team;
    EXPECT_EQ(FilterVCHelper::getFilterSearchQuery(filters),
              (FilterQuery{{"VT_teamId", c.team}, {"filter_type", c.expected}}));
  }
  // Confirms what the "1003" rows rest on: that user still has no edition after the queries, so
  // asking for one did not store a fallback.
  EXPECT_FALSE(searchkit::UserPrefManager::getVaultoEdition(kNoEdition));
}

TEST_F(FilterSearchQueryTest, AnEmptyStateSendsNothingButStillMarksTheFilterApplied) {
  State::ResultVC::isFilterEnabled = false;
  searchkit::EmptyFilterResultViewModel empty;
  EXPECT_EQ(FilterVCHelper::getFilterSearchQuery(empty), FilterQuery{});
  // The flag records that a filter was applied, not that it holds anything, so an empty query sets
  // it as well.
  EXPECT_TRUE(State::ResultVC::isFilterEnabled);
}

}  // namespace
}  // namespace searchkittest
