/*
 * Checks that a stored saved search becomes live search state again: query text, mention, tab,
 * portal, filter modules and the filter dictionary of the request. The first fixture puts filter
 * state into a static map under a service name, hands a row to the filter engine and reads the
 * static state back. The writer cases go the other way, from that state to JSON, and one feeds the
 * written text into a restore. The second fixture opens a row through the kit against a local
 * search server and compares the filters received and the rows listed. Because the state is
 * static, both fixtures reset it before and after a case, and a filter state must be held before
 * the restore that is meant to change it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "localkelo/accounts/AccountsService.h"
#include "localkelo/accounts/TokenStore.h"
#include "localkelo/search/CorpusRecords.h"
#include "localkelo/search/SearchCorpus.h"
#include "localkelo/search/SearchService.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Locale.h"
#include "platform/objectstore/ManagedObjectContext.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"
#include "search_ui/Constants/I18NUtil.h"
#include "search_ui/DataStore/CoreDataStack.h"
#include "search_ui/DataStore/HelpaPortals.h"
#include "search_ui/DataStore/LedgrOrgModules.h"
#include "search_ui/DataStore/LedgrOrgs.h"
#include "search_ui/DataStore/SavedSearches.h"
#include "search_ui/Filters/FilterVCHelper.h"
#include "search_ui/Filters/SavedSearchQueryState.h"
#include "search_ui/KeloSearchKit.h"
#include "search_ui/Models/ViewModel/ServiceResultViewModel.h"
#include "search_ui/SearchKitConfig.h"
#include "search_ui/SearchResults/ResultVCUseCases.h"
#include "search_ui/SearchResults/SearchResultsViewModel.h"
#include "search_ui/UserPrefManager.h"
#include "tests/search_ui/KitStoreFixture.h"
#include "tests/search_ui/LocalSearchHost.h"
#include "tests/search_ui/TestFilterState.h"

namespace searchkittest {
namespace {

using platform::PropertyValue;
using searchkit::DateFilterType;
using searchkit::FilterVCHelper;
using searchkit::SavedSearchQueryState;
using FilterQuery = searchkit::FilterResultViewModel::FilterQuery;
using State = searchkit::SearchResultsViewModel;

// Noon on 5 March 2020 in Berlin.
constexpr std::int64_t kRestoreDay = 1'583'406'000'000;

// The signed-in user's saved searches restored through the filter engine, with tabs for mail,
// chats and the help desk.
class SavedSearchRestoreTest : public KitStoreFixture {
 protected:
  // The order of this list fixes the tab numbers the cases expect: all is 0, quillos 1, jabbro 2
  // and helpa 3. The service staffa is left out, and the tab case depends on that.
  SavedSearchRestoreTest() {
    State::reset();
    searchkit::UserPrefManager::setOrderedServiceListForUser({"all", "quillos", "jabbro", "helpa"}, kUser);
  }
  ~SavedSearchRestoreTest() override { State::reset(); }

  // Asks the shared kit on every call, so the rows made by a case land in the kit's own store and
  // not in a separate one.
  static platform::objectstore::ManagedObjectContext& context() {
    return *searchkit::KeloSearchKit::sharedInstance()->coreDataStack()->context();
  }
  // A saved row of the service (none when absent) with the query state.
  static std::shared_ptr<searchkit::SavedSearches> saved(
      const std::optional<std::string>& service, const std::optional<std::string>& state,
      const std::optional<std::string>& portal = std::nullopt) {
    // An absent service or state goes in as empty text here and is turned into a null below.
    auto row = searchkit::SavedSearches::make("Saved", service.value_or(""), state.value_or(""), 1, kUser,
                                              context(), portal);
    // Null and empty text are different inputs. Without these two lines the cases "no state" and
    // "no service" would test an empty string instead.
    if (!service) row->setValue("service_name", std::monostate{});
    if (!state) row->setValue("query_state_json", std::monostate{});
    return row;
  }
  // Whether the row opened the results as a new search.
  bool restore(const std::shared_ptr<searchkit::SavedSearches>& row) {
    // Only the difference counts, so a case can restore several rows in a row and get a separate
    // answer for each.
    const auto before = State::searchDispatchCount;
    FilterVCHelper::ConvertDataAndPresentResultVC(*row);
    // The counter is read after the work queued on the main thread has run; read earlier, it could
    // miss a search that the restore had only queued.
    drainMain();
    return State::searchDispatchCount != before;
  }
  // The service's filter state held by the results, made of the given modules.
  static std::shared_ptr<TestFilterState> held(const std::string& service,
                                               searchkit::FilterResultViewModel::Modules modules) {
    // The map and the caller share one object, so a case sees what the engine writes into it. A
    // second call for the same service replaces the state held before.
    auto state = std::make_shared<TestFilterState>(service, std::move(modules));
    State::FilterSections[service] = state;
    return state;
  }
  // The argument is pasted in as raw JSON, so a caller can pass a list, an empty list or broken
  // entries. The query is "budget", and a mention of -1 stands for nobody.
  static std::string withFilters(const std::string& filters) {
    return R"({"query":"budget","mentioned_kuid":-1,"filters":)" + filters + "}";
  }
};

// The last two rows carry a well-formed module entry beside the broken field. A restore that
// applied filters before it had checked the query and the mention would move the module's key from
// 0 to 4 and fail here.
TEST_F(SavedSearchRestoreTest, AStateThatCannotBeReadChangesNothingAndOpensNothing) {
  const std::vector<std::pair<const char*, std::optional<std::string>>> broken = {
      {"no state", std::nullopt},
      {"not JSON", "{"},
      {"a top level that is no object", R"(["budget"])"},
      {"a query that is no text",
       R"({"query":null,"mentioned_kuid":-1,"filters":[{"type":"moduleId","value":"4"}]})"},
      {"a mention that is no integer",
       R"({"query":"budget","mentioned_kuid":"7","filters":[{"type":"moduleId","value":"4"}]})"},
  };
  const auto modules = dropDown("Modules", "moduleId", {{"All Modules", "0"}, {"Files", "4"}});
  const auto filters = held("jabbro", {modules});
  for (const auto& [name, text] : broken) {
    SCOPED_TRACE(name);
    // These values differ from what the row would give: a restored jabbro search selects tab 2,
    // not 3. They are set again for each row, so a failure in one does not spill into the next.
    State::selectedServiceName = "helpa";
    State::selectedServiceIndex = 3;
    State::QueryVC::suggestionPageSearchText = "before";
    State::QueryVC::suggestionKUID = 5;
    EXPECT_FALSE(restore(saved("jabbro", text)));
    EXPECT_EQ(State::selectedServiceName, "helpa");
    EXPECT_EQ(State::selectedServiceIndex, 3);
    EXPECT_EQ(State::QueryVC::suggestionPageSearchText, "before");
    EXPECT_EQ(State::QueryVC::suggestionKUID, 5);
    // The key 0 belongs to the first option, on which the module starts.
    EXPECT_EQ(modules->selectionValueKey, "0");
    EXPECT_FALSE(filters->filterSearchQuery);
    EXPECT_FALSE(filters->isFilterApplied);
  }
}

// The tab is the position of the service in the fixture's list. For staffa, which is not in the
// list of four, the result is 4, one past the last tab, while its name is still selected.
TEST_F(SavedSearchRestoreTest, TheQueryMentionAndTabAreRestored) {
  struct Case {
    const char* name;
    std::optional<std::string> service;
    std::string state;
    std::string selected;
    std::int64_t tab;
    std::int64_t kuid;
    bool mentioned;
    std::string contact;
  };
  // The first row has a name beside a mention of -1. The name must be dropped, so the expected
  // contact is empty although the JSON says otherwise.
  const std::vector<Case> cases = {
      {"nobody mentioned", "jabbro", R"({"query":"budget","mentioned_kuid":-1,"mentioned_name":"Zoë"})",
       "jabbro", 2, -1, false, ""},
      {"a mention with its name", "quillos",
       R"({"query":"budget","mentioned_kuid":42,"mentioned_name":"Zoë"})", "quillos", 1, 42, true, "Zoë"},
      {"a mention without a name", "helpa", R"({"query":"budget","mentioned_kuid":42})", "helpa", 3, 42, true,
       ""},
      {"a service without a tab: the tab count", "staffa", R"({"query":"budget","mentioned_kuid":-1})",
       "staffa", 4, -1, false, ""},
      {"no service: all", std::nullopt, R"({"query":"budget","mentioned_kuid":-1})", "all", 0, -1, false, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Leftovers of an earlier search. The restore has to overwrite both: the contact becomes empty
    // when the row names nobody, and the flag is turned off in all five cases.
    State::QueryVC::isNamelabledisplay = true;
    State::QueryVC::suggestionContactName = "before";
    EXPECT_TRUE(restore(saved(c.service, c.state)));
    EXPECT_EQ(State::selectedServiceName, c.selected);
    EXPECT_EQ(State::selectedServiceIndex, c.tab);
    EXPECT_EQ(State::QueryVC::suggestionPageSearchText, "budget");
    EXPECT_EQ(State::QueryVC::suggestionKUID, c.kuid);
    EXPECT_EQ(State::QueryVC::isAtMensionSelected, c.mentioned);
    EXPECT_EQ(State::QueryVC::suggestionContactName, c.contact);
    EXPECT_FALSE(State::QueryVC::isNamelabledisplay);
    EXPECT_EQ(State::ResultVC::searchText, "budget") << "the results opened for the query";
  }
}

// The row brings a sort filter and portal 71, and neither may leave a trace in the static maps.
// The count is used for the lookup because reading the map with brackets would itself add the
// entry.
TEST_F(SavedSearchRestoreTest, TheAllTabRestoresIntoAFreshStateThatIsNotKeptAndSelectsNoPortal) {
  EXPECT_TRUE(restore(saved("all", withFilters(R"([{"type":"sort","value":"sorttime"}])"), "71")));
  EXPECT_EQ(State::selectedServiceName, "all");
  EXPECT_EQ(State::selectedServiceIndex, 0);
  EXPECT_EQ(State::FilterSections.count("all"), 0U);
  EXPECT_TRUE(State::serviceToSelectedPortalValue.empty());
}

// Portals 71 and 72 exist for the user and 79 does not. The two restores share one state on
// purpose of the check: the second has to undo the choice made by the first.
TEST_F(SavedSearchRestoreTest, TheSavedPortalIsSelectedWhenTheUserStillHasIt) {
  searchkit::HelpaPortals::make(71, 0, "Support", true, kUser, context());
  searchkit::HelpaPortals::make(72, 1, "Sales", false, kUser, context());
  // The call gives back a failure, so a false result means the rows are stored.
  ASSERT_FALSE(context().save());
  const auto state = R"({"query":"budget","mentioned_kuid":-1})";

  EXPECT_TRUE(restore(saved("helpa", state, "72")));
  // Guards the reads below, which go through the pointer. With brackets a missing service would
  // yield an empty pointer instead of an error.
  ASSERT_TRUE(State::serviceToSelectedPortalValue["helpa"]);
  const auto portal = State::serviceToSelectedPortalValue["helpa"];
  EXPECT_EQ(portal->pID(), "72");
  // Three pieces must agree: the selected index, the index the portal itself reports, and the
  // position in the portal list at which the very same object is found.
  EXPECT_EQ(State::serviceToSelectedPortalIndex["helpa"], portal->setIndexPath());
  EXPECT_EQ(State::serviceToPortalsValues().at("helpa").at(portal->setIndexPath()), portal)
      << "the chosen portal is the one of the portal list";

  // Portal 72 is still chosen from the restore above. An unknown id must remove that choice and
  // set the index to -1, -1, or the search would go on with a portal the row does not name.
  EXPECT_TRUE(restore(saved("helpa", state, "79")));
  EXPECT_EQ(State::serviceToSelectedPortalValue.count("helpa"), 0U) << "a portal the user lost is not chosen";
  EXPECT_EQ(State::serviceToSelectedPortalIndex["helpa"], platform::ui::IndexPath::forItem(-1, -1));
}

// A module holds its choice in three sets of fields: the selection, the current default and the
// default. A restore writes the first two and leaves the third, so the default stays "All Modules"
// after "Tasks" has been chosen.
TEST_F(SavedSearchRestoreTest, DropDownsAndBoxesTakeTheSavedChoicesInTheAppliedAndEditedLayers) {
  const auto modules =
      dropDown("Modules", "moduleId", {{"All Modules", "0"}, {"Files", "4"}, {"Tasks", "6"}});
  const auto kept = dropDown("Kept", "keep", {{"One", "1"}, {"Two", "2"}});
  const auto attachments = std::make_shared<searchkit::CheckBoxFilterModule>("With attachments", "hasAtt");
  const auto flagged = std::make_shared<searchkit::CheckBoxFilterModule>("Flagged", "hasFlg");
  // Ticked in the selection but not in the current default. The saved value is the text "false":
  // read as a Boolean it would clear the first, taken as true it would set the second, so either
  // mistake shows.
  flagged->selectionStatus = true;
  // Moved off the first option, so that a restore which resets modules without an entry would be
  // noticed.
  kept->selectionValueName = "Two";
  kept->selectionValueKey = "2";
  const auto filters = held("jabbro", {modules, kept, attachments, flagged});

  // Key 6 is looked up among the options and gives the name "Tasks". The entries sort and unknown
  // have no module here, yet they still reach the request.
  EXPECT_TRUE(restore(
      saved("jabbro", withFilters(R"([{"type":"moduleId","value":"6"},{"type":"hasAtt","value":true},)"
                                  R"({"type":"hasFlg","value":"false"},{"type":"sort","value":"sorttime"},)"
                                  R"({"type":"unknown"}])"))));
  EXPECT_EQ(modules->selectionValueName, "Tasks");
  EXPECT_EQ(modules->currentDefaultSelectionValueName, "Tasks");
  EXPECT_EQ(modules->selectionValueKey, "6");
  EXPECT_EQ(modules->currentDefaultSelectionValuekey, "6");
  EXPECT_EQ(modules->defaultSelectionValueName, "All Modules");
  EXPECT_EQ(kept->selectionValueName, "Two") << "a module the search does not mention keeps its choice";
  EXPECT_TRUE(attachments->selectionStatus);
  EXPECT_TRUE(attachments->currentDefaultStatus);
  EXPECT_FALSE(attachments->defaultStatus);
  EXPECT_TRUE(flagged->selectionStatus) << "a value that is no Boolean leaves the box";
  EXPECT_FALSE(flagged->currentDefaultStatus);
  EXPECT_TRUE(filters->isFilterApplied);
  // The dictionary takes the entries as stored, whether or not a module accepted them: the text
  // "false" stays text, and an entry without a value becomes null.
  EXPECT_EQ(filters->filterSearchQuery, (FilterQuery{{"moduleId", "6"},
                                                     {"hasAtt", true},
                                                     {"hasFlg", "false"},
                                                     {"sort", "sorttime"},
                                                     {"unknown", nullptr}}));

  // A value no option has stays in the keys; the shown name stays as it was.
  EXPECT_TRUE(restore(saved("jabbro", withFilters(R"([{"type":"moduleId","value":"99"}])"))));
  EXPECT_EQ(modules->selectionValueKey, "99");
  EXPECT_EQ(modules->currentDefaultSelectionValuekey, "99");
  // "Tasks" is left over from the restore above, so the two restores have to stay in this order.
  EXPECT_EQ(modules->selectionValueName, "Tasks");
  // The number 4 is not converted to the key "4", which would have chosen "Files". The module's
  // key is emptied, while the request keeps the number.
  EXPECT_TRUE(restore(saved("jabbro", withFilters(R"([{"type":"moduleId","value":4}])"))));
  EXPECT_EQ(modules->selectionValueKey, "") << "a value that is no text";
  EXPECT_EQ(filters->filterSearchQuery, (FilterQuery{{"moduleId", 4}}));
}

// Three shapes of input are told apart: filters that are an object instead of a list, an empty
// list, and an empty list while the applied flag is already set.
TEST_F(SavedSearchRestoreTest, AnEmptyFilterListSetsAnEmptyDictionaryAndNoListLeavesTheState) {
  const auto filters = held("jabbro", {dropDown("Modules", "moduleId", {{"All Modules", "0"}})});
  // Gives the dictionary content, so that leaving it alone and emptying it have different results.
  filters->filterSearchQuery = FilterQuery{{"moduleId", "0"}};
  EXPECT_TRUE(
      restore(saved("jabbro", R"({"query":"budget","mentioned_kuid":-1,"filters":{"moduleId":"4"}})")));
  EXPECT_EQ(filters->filterSearchQuery, (FilterQuery{{"moduleId", "0"}}));
  EXPECT_TRUE(restore(saved("jabbro", withFilters("[]"))));
  EXPECT_EQ(filters->filterSearchQuery, FilterQuery{});
  EXPECT_FALSE(filters->isFilterApplied);
  // The flag was false before the last restore and stayed false, which would also fit a restore
  // that clears it. Repeating it with the flag set to true rules that out.
  filters->isFilterApplied = true;
  EXPECT_TRUE(restore(saved("jabbro", withFilters("[]"))));
  EXPECT_TRUE(filters->isFilterApplied) << "left as it was";
}

// For this service the percent escapes are decoded before the options are searched:
// "Human%20Resources" becomes "Human Resources" and finds the second option. The module gets the
// decoded key and the request the text as saved.
TEST_F(SavedSearchRestoreTest, StaffaDepartmentsAreMatchedUnescapedWhileTheRequestKeepsTheSavedText) {
  const auto departments = dropDown("Departments", "deptName",
                                    {{"All departments", "all"}, {"Human Resources", "Human Resources"}});
  const auto filters = held("staffa", {departments});
  EXPECT_TRUE(restore(saved("staffa", withFilters(R"([{"type":"deptName","value":"Human%20Resources"}])"))));
  EXPECT_EQ(departments->selectionValueName, "Human Resources");
  EXPECT_EQ(departments->selectionValueKey, "Human Resources");
  EXPECT_EQ(filters->filterSearchQuery, (FilterQuery{{"deptName", "Human%20Resources"}}));

  // Only one digit follows the percent sign, so decoding fails. The key is emptied, but the name
  // keeps the value of the restore before.
  EXPECT_TRUE(restore(saved("staffa", withFilters(R"([{"type":"deptName","value":"Human%2"}])"))));
  EXPECT_EQ(departments->selectionValueKey, "") << "a malformed escape matches nothing";
  EXPECT_EQ(departments->selectionValueName, "Human Resources");
  EXPECT_EQ(filters->filterSearchQuery, (FilterQuery{{"deptName", "Human%2"}}));

  // Elsewhere the saved text is matched as it is.
  const auto elsewhere = dropDown("Departments", "deptName", {{"Human Resources", "Human Resources"}});
  held("jabbro", {elsewhere});
  // For jabbro nothing is decoded, so the escaped text goes into the key although no option has
  // it.
  EXPECT_TRUE(restore(saved("jabbro", withFilters(R"([{"type":"deptName","value":"Human%20Resources"}])"))));
  EXPECT_EQ(elsewhere->selectionValueKey, "Human%20Resources");
  // This name is not a match: it belongs to the module's only option, on which it started.
  EXPECT_EQ(elsewhere->selectionValueName, "Human Resources");
}

// The relative kinds are stored by name, and their dates are worked out at the restore. The zone
// and the clock are both fixed, because the result depends on which calendar day it is locally.
TEST_F(SavedSearchRestoreTest, StoredDateKindsAreCountedFromTheDayOfTheRestore) {
  platform::Locale::setCurrentTimeZone("Europe/Berlin");
  clock->setMilliseconds(kRestoreDay);
  struct Case {
    const char* entry;
    FilterQuery expected;
    DateFilterType kind;
  };
  // Seven days before 5 March 2020 is 27 February, as that February had 29 days. The month runs
  // from its first day to today, not to its end. A specific date without stored dates gives empty
  // text, and the word "customrange" is not the stored form "customdate", so it falls back to all
  // days and its dates are dropped.
  const std::vector<Case> cases = {
      {R"({"type":"date","value":"last7days","fromdate":null,"todate":null})",
       {{"fromdate", "27-2-2020"}, {"todate", "5-3-2020"}},
       DateFilterType::last7Days},
      {R"({"type":"date","value":"thismonth"})",
       {{"fromdate", "1-3-2020"}, {"todate", "5-3-2020"}},
       DateFilterType::thisMonth},
      {R"({"type":"date","value":"customdate","fromdate":"1-2-2020","todate":"9-2-2020"})",
       {{"fromdate", "1-2-2020"}, {"todate", "9-2-2020"}},
       DateFilterType::customRange},
      {R"({"type":"date","value":"specificdate","fromdate":null,"todate":null})",
       {{"fromdate", ""}, {"todate", ""}},
       DateFilterType::specificDate},
      {R"({"type":"date","value":"customrange","fromdate":"1-2-2020","todate":"9-2-2020"})",
       {{"fromdate", ""}, {"todate", ""}},
       DateFilterType::allDays},
  };
  const auto date = dateModule(searchkit::I18NUtil::FilterVC::Date::dateModuleName());
  const auto filters = held("jabbro", {date});
  // One module and one filter state serve all rows, so a row must also overwrite what the last one
  // left. After the custom range, for instance, the specific date has to blank both date keys.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.entry);
    EXPECT_TRUE(restore(saved("jabbro", withFilters(std::string("[") + c.entry + "]"))));
    EXPECT_EQ(filters->filterSearchQuery, c.expected);
    EXPECT_EQ(date->selection_DateType, c.kind);
    EXPECT_EQ(date->currentDefaultSelection_DateType, c.kind);
    EXPECT_EQ(date->defaultSelection_DateType, DateFilterType::allDays);
    // The start is checked in the selection and the end in the current default, so both sets of
    // fields are covered.
    EXPECT_EQ(date->selection_FromDateValueKey, c.expected.at("fromdate").stringValue()->c_str());
    EXPECT_EQ(date->currentDefaultSelection_ToDateValueKey, c.expected.at("todate").stringValue()->c_str());
  }

  // All days is no date entry: it stays in the request as saved and leaves the date module.
  EXPECT_TRUE(restore(saved("jabbro", withFilters(R"([{"type":"date","value":"alldays"}])"))));
  EXPECT_EQ(filters->filterSearchQuery, (FilterQuery{{"date", "alldays"}}));
  EXPECT_EQ(date->selection_DateType, DateFilterType::allDays);
  EXPECT_EQ(date->selection_FromDateValueKey, "");
}

// The list of modules depends on the organisation, so the order of application matters. The list
// starts with the modules of "Books" only, and "estimates" can be found only after "Shop" has been
// chosen and the list refilled.
TEST_F(SavedSearchRestoreTest, ALedgrOrganisationIsChosenAndRebuildsTheModulesBeforeTheModuleChoiceApplies) {
  auto& rows = context();
  searchkit::LedgrOrgs::make(31, 0, "Books", true, kUser, rows);
  searchkit::LedgrOrgs::make(32, 1, "Shop", false, kUser, rows);
  searchkit::LedgrOrgModules::make(31, 0, 1, "Books contacts", false, kUser, rows);
  searchkit::LedgrOrgModules::make(32, 0, 2, "Shop invoices", false, kUser, rows);
  searchkit::LedgrOrgModules::make(32, 1, 3, "Shop estimates", false, kUser, rows);
  ASSERT_FALSE(rows.save());
  // The organisation module as the accounting filters make it, and the modules of the first one.
  const auto organisations = dropDown(searchkit::I18NUtil::FilterVC::Ledgr::Modules::orgs(), "ledgr_org_id",
                                      {{"All Organizations", "all"}, {"Books", "31"}, {"Shop", "32"}});
  const auto modules = dropDown(searchkit::I18NUtil::FilterVC::Ledgr::Modules::modules(), "searchin",
                                {{"All Modules", "all"}, {"Books contacts", "contacts"}});
  const auto filters = held("ledgr", {organisations, modules});

  // The module entry comes first as stored; the organisation is applied before it.
  EXPECT_TRUE(restore(saved("ledgr", withFilters(R"([{"type":"searchin","value":"estimates"},)"
                                                 R"({"type":"ledgr_org_id","value":"32"}])"))));
  EXPECT_EQ(organisations->selectionValueName, "Shop");
  EXPECT_EQ(organisations->currentDefaultSelectionValueName, "Shop");
  EXPECT_EQ(organisations->currentDefaultSelectionValuekey, "32");
  // The pointer was taken before the restore, so this check also needs the engine to refill the
  // existing module rather than put a new one in its place.
  const auto& listed = modules->filtersBackUp;
  EXPECT_NE(std::find(listed.begin(), listed.end(), "Shop estimates"), listed.end()) << "the shop's modules";
  EXPECT_EQ(std::find(listed.begin(), listed.end(), "Books contacts"), listed.end())
      << "not the books' modules";
  EXPECT_EQ(modules->selectionValueName, "Shop estimates");
  EXPECT_EQ(modules->currentDefaultSelectionValueName, "Shop estimates");
  EXPECT_EQ(modules->currentDefaultSelectionValuekey, "estimates");
  EXPECT_EQ(filters->filterSearchQuery, (FilterQuery{{"ledgr_org_id", "32"}, {"searchin", "estimates"}}));
}

// The golden texts are compared character by character, so the order of keys and the lack of
// spaces count too. The request holds two loose dates; the writer takes them out of the plain
// entries and joins them with the module's kind in one entry at the end.
TEST_F(SavedSearchRestoreTest, TheWriterPutsTheDateRangeLastAsItsKindWithTheDatesOfTheRequest) {
  struct Case {
    DateFilterType kind;
    FilterQuery filters;
    const char* golden;
  };
  // All days writes no date entry. For today, the sort entry comes first and the date entry after
  // it, although the dictionary is given with the dates in front.
  const std::vector<Case> cases = {
      {DateFilterType::allDays, FilterQuery{{"sort", "sorttime"}},
       R"({"filters":[{"type":"sort","value":"sorttime"}],"mentioned_kuid":-1,"query":"budget"})"},
      {DateFilterType::today,
       FilterQuery{{"fromdate", "5-3-2020"}, {"todate", "5-3-2020"}, {"sort", "sorttime"}},
       R"({"filters":[{"type":"sort","value":"sorttime"},)"
       R"({"fromdate":"5-3-2020","todate":"5-3-2020","type":"date","value":"today"}],"mentioned_kuid":-1,"query":"budget"})"},
      {DateFilterType::yesterDay, FilterQuery{{"fromdate", "4-3-2020"}, {"todate", "4-3-2020"}},
       R"({"filters":[{"fromdate":"4-3-2020","todate":"4-3-2020","type":"date","value":"yesterday"}],)"
       R"("mentioned_kuid":-1,"query":"budget"})"},
      {DateFilterType::last7Days,
       FilterQuery{{"fromdate", "27-2-2020"}, {"todate", "5-3-2020"}, {"emailId", "a@kelo.test"}},
       R"({"filters":[{"type":"emailId","value":"a@kelo.test"},)"
       R"({"fromdate":"27-2-2020","todate":"5-3-2020","type":"date","value":"last7days"}],"mentioned_kuid":-1,"query":"budget"})"},
      {DateFilterType::thisMonth, FilterQuery{{"fromdate", "1-3-2020"}, {"todate", "5-3-2020"}},
       R"({"filters":[{"fromdate":"1-3-2020","todate":"5-3-2020","type":"date","value":"thismonth"}],)"
       R"("mentioned_kuid":-1,"query":"budget"})"},
      {DateFilterType::thisYear, FilterQuery{{"fromdate", "1-1-2020"}, {"todate", "5-3-2020"}},
       R"({"filters":[{"fromdate":"1-1-2020","todate":"5-3-2020","type":"date","value":"thisyear"}],)"
       R"("mentioned_kuid":-1,"query":"budget"})"},
      // A missing date is written as null.
      {DateFilterType::specificDate, FilterQuery{{"fromdate", "9-2-2020"}},
       R"({"filters":[{"fromdate":"9-2-2020","todate":null,"type":"date","value":"specificdate"}],)"
       R"("mentioned_kuid":-1,"query":"budget"})"},
      {DateFilterType::customRange, FilterQuery{{"fromdate", "1-2-2020"}, {"todate", "9-2-2020"}},
       R"({"filters":[{"fromdate":"1-2-2020","todate":"9-2-2020","type":"date","value":"customdate"}],)"
       R"("mentioned_kuid":-1,"query":"budget"})"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.golden);
    // Of two date modules the last one that narrows the range counts.
    const auto narrowing = dateModule();
    narrowing->selection_DateType = c.kind;
    // Stands after the narrowing module and covers all days. A writer that simply took the last
    // date module would lose the range.
    const auto allDays = dateModule();
    held("quillos", {narrowing, allDays})->filterSearchQuery = c.filters;
    // The writer reads the query from here, so it has to be set before the call below.
    State::ResultVC::trimmedSearchQuery = "budget";
    EXPECT_EQ(searchkit::ResultVCUseCases::sharedInstance().getQueryStateJSON("quillos"), c.golden);
  }
}

// Writes a helpdesk search, clears the state, and restores the text into newly made modules two
// days later. What is compared is the meaning, not the dates: the kind of range survives and its
// days move with the clock.
TEST_F(SavedSearchRestoreTest, WhatTheSaveSearchWriterWritesRestoresTheSameRequestAndChoices) {
  platform::Locale::setCurrentTimeZone("Europe/Berlin");
  constexpr std::int64_t kDay = 86'400'000;
  // Saved two days before the restore day, with a range of the last seven days.
  clock->setMilliseconds(kRestoreDay - 2 * kDay);
  const auto portals = dropDown("Desks", "portalId", {{"Support", "71"}, {"Sales", "72"}});
  const auto attachments = std::make_shared<searchkit::CheckBoxFilterModule>("With attachments", "hasAtt");
  const auto date = dateModule(searchkit::I18NUtil::FilterVC::Date::dateModuleName());
  date->selection_DateType = DateFilterType::last7Days;
  const auto applied = held("helpa", {portals, attachments, date});
  // Set by hand to match the module, because the writer takes the kind of range from the date
  // module but the dates from this dictionary. The entry deptId has no module and must still come
  // through.
  applied->filterSearchQuery =
      FilterQuery{{"portalId", "72"},   {"deptId", "Billing desk"}, {"hasAtt", true},
                  {"sort", "sorttime"}, {"fromdate", "25-2-2020"},  {"todate", "3-3-2020"}};
  State::ResultVC::trimmedSearchQuery = "quarterly budget";
  State::ResultVC::KUID = 42;
  State::ResultVC::contactName = "Zoë Ärger";
  const auto written = searchkit::ResultVCUseCases::sharedInstance().getQueryStateJSON("helpa");
  ASSERT_FALSE(written.empty());

  // Drops the written filter state along with the query and mention. With new module objects
  // below, nothing on the writing side can satisfy the checks by accident.
  State::reset();
  clock->setMilliseconds(kRestoreDay);
  const auto restoredPortals = dropDown("Desks", "portalId", {{"Support", "71"}, {"Sales", "72"}});
  const auto restoredBox = std::make_shared<searchkit::CheckBoxFilterModule>("With attachments", "hasAtt");
  const auto restoredDate = dateModule(searchkit::I18NUtil::FilterVC::Date::dateModuleName());
  const auto restored = held("helpa", {restoredPortals, restoredBox, restoredDate});
  EXPECT_TRUE(restore(saved("helpa", written)));
  // The week is counted again from the day of the restore.
  EXPECT_EQ(restored->filterSearchQuery, (FilterQuery{{"portalId", "72"},
                                                      {"deptId", "Billing desk"},
                                                      {"hasAtt", true},
                                                      {"sort", "sorttime"},
                                                      {"fromdate", "27-2-2020"},
                                                      {"todate", "5-3-2020"}}));
  EXPECT_TRUE(restored->isFilterApplied);
  // The saved value 72 is matched to its option again, which gives "Sales".
  EXPECT_EQ(restoredPortals->currentDefaultSelectionValueName, "Sales");
  EXPECT_TRUE(restoredBox->currentDefaultStatus);
  EXPECT_EQ(restoredDate->currentDefaultSelection_DateType, DateFilterType::last7Days);
  EXPECT_EQ(restoredDate->selection_DateType, DateFilterType::last7Days);
  EXPECT_EQ(State::QueryVC::suggestionPageSearchText, "quarterly budget");
  EXPECT_EQ(State::QueryVC::suggestionKUID, 42);
  EXPECT_EQ(State::QueryVC::suggestionContactName, "Zoë Ärger");

  // A custom range keeps the days it was saved with.
  const auto custom = dateModule(searchkit::I18NUtil::FilterVC::Date::dateModuleName());
  custom->selection_DateType = DateFilterType::customRange;
  held("jabbro", {custom})->filterSearchQuery = FilterQuery{{"fromdate", "1-2-2020"}, {"todate", "9-2-2020"}};
  const auto customWritten = searchkit::ResultVCUseCases::sharedInstance().getQueryStateJSON("jabbro");
  const auto customRestoredDate = dateModule(searchkit::I18NUtil::FilterVC::Date::dateModuleName());
  // Replaces the state that the text was written from, so the restore fills an empty one.
  const auto customRestored = held("jabbro", {customRestoredDate});
  EXPECT_TRUE(restore(saved("jabbro", customWritten)));
  EXPECT_EQ(customRestored->filterSearchQuery,
            (FilterQuery{{"fromdate", "1-2-2020"}, {"todate", "9-2-2020"}}));
  EXPECT_EQ(customRestoredDate->currentDefaultSelection_DateType, DateFilterType::customRange);
}

// The road of a saved chat search with a date range of the last seven days, opened from the host on
// the manual clock at noon on 5 March 2020, against the local search server.
class SavedSearchRoadTest : public testsupport::LocalKeloFixture {
 protected:
  // The clock has to be set before the token is added, since its expiry is counted from it: one
  // hour, or 3'600'000 ms, later.
  SavedSearchRoadTest() {
    installHostPointingAtLocalSearch(device.path());
    resetSearchProcessState();
    State::reset();
    platform::Locale::setCurrentTimeZone("Europe/Berlin");
    clock->setMilliseconds(kRestoreDay);
    searchkit::SearchKitConfig::setEnabledServices({"quillos", "jabbro"});
    kelo.accountsService().tokens().addAccessToken(
        {"1001",
         "road-token",
         clock->nowMilliseconds() + 3'600'000,
         {"kelosearch.searchapi.READ", "keloquillo.search.READ", "KeloJabbro.Channels.READ"}});
    kit = searchkit::KeloSearchKit::sharedInstance();
    auto config = std::make_shared<searchkit::SearchKitConfig>();
    config->setAuthAdapter(adapter);
    kit->initialize(config, searchkit::SearchKitBuildType::unspecified);
    searchkit::UserPrefManager::setWidgetDataDownloadCompleted(1001);
    // Without an All tab, whose search of every service would store unfiltered chats beside them.
    searchkit::UserPrefManager::setOrderedServiceListForUser({"quillos", "jabbro"}, 1001);
    window->setRootViewController(navigation);
    window->makeKeyAndVisible();
  }
  // Waits for running searches first, so that they do not write into state that has just been
  // reset or read a main bundle that is already gone.
  ~SavedSearchRoadTest() override {
    waitUntilIdle();
    State::reset();
    resetSearchProcessState();
    platform::Bundle::resetMain();
    platform::Locale::setCurrentTimeZone(timeZone);
  }

  // Member initialisers run before the constructor's body, so this holds the zone from before the
  // switch to Berlin and the destructor can put it back.
  std::string timeZone = platform::Locale::currentTimeZone();
  std::shared_ptr<searchkit::KeloSearchKit> kit;
  // The user and the token text must match the token added in the constructor.
  std::shared_ptr<TokenAdapter> adapter = std::make_shared<TokenAdapter>("1001", "road-token");
  std::shared_ptr<platform::ui::ViewController> host = std::make_shared<platform::ui::ViewController>();
  // Uses the member above, so it has to be declared after it.
  std::shared_ptr<platform::ui::NavigationController> navigation =
      platform::ui::NavigationController::withRootViewController(host);
  std::shared_ptr<platform::ui::Window> window = std::make_shared<platform::ui::Window>();
};

// Five chats are placed around the week, and only those of module 2 from 27 February to 5 March
// may appear. The case checks both ends: the filters the server received and the rows the results
// hold.
TEST_F(SavedSearchRoadTest, ALast7DaysChatSearchAsksForTheWeekBeforeTheRestoreAndItsModule) {
  using std::chrono::February;
  using std::chrono::March;
  using namespace std::chrono_literals;
  // Chats of two modules on days around the week before 5 March.
  struct Seeded {
    const char* module;
    std::chrono::year_month_day day;
    bool listed;
  };
  // The chats of 26 February and 6 March miss the range by one day at either end. That of 1 March
  // is inside it but belongs to module 1. Two remain.
  const std::vector<Seeded> seeded = {
      {"2", 2020y / February / 26, false}, {"2", 2020y / February / 27, true},
      {"1", 2020y / March / 1, false},     {"2", 2020y / March / 5, true},
      {"2", 2020y / March / 6, false},
  };
  auto portals =
      localkelo::CorpusRecords::forService("jabbro", "budget", {}, static_cast<int>(seeded.size()));
  ASSERT_EQ(portals.size(), 1U);
  auto& records = portals.front().records;
  // The loop below pairs records and seeds by index, so the counts must be equal.
  ASSERT_EQ(records.size(), seeded.size());
  std::vector<std::string> listed;
  for (std::size_t i = 0; i < seeded.size(); ++i) {
    // Noon UTC is 13:00 in Berlin at this time of year, so a chat falls on the same calendar day
    // in both zones.
    const auto noon = std::chrono::sys_days(seeded[i].day) + 12h;
    localkelo::CorpusRecords::setTime(
        "jabbro", records[i],
        std::chrono::duration_cast<std::chrono::milliseconds>(noon.time_since_epoch()).count());
    records[i].facets["moduleId"] = std::string(seeded[i].module);
    // Only the number of these is compared at the end.
    if (seeded[i].listed) listed.push_back(records[i].json);
  }
  // Comes after the edits, so the corpus is given the records with their new times and modules.
  kelo.searchService().corpus().setService("1001", "jabbro", portals);

  const auto row = searchkit::SavedSearches::make(
      "Last week's budget chats", "jabbro",
      R"({"query":"budget","mentioned_kuid":-1,"filters":[{"type":"moduleId","value":"2"},)"
      R"({"type":"date","value":"last7days","fromdate":null,"todate":null}]})",
      1, 1001, *kit->coreDataStack()->context(), std::nullopt);
  ASSERT_TRUE(row);
  kit->openResultVCUIfor(*row, host, nullptr, nullptr);
  // The search runs in the background. The first wait ends once the chat tab has a result, the
  // second lets the remaining work finish before anything is read.
  ASSERT_TRUE(pumpUntil([] { return State::serviceMultiPortalSections.count("jabbro") > 0; }));
  waitUntilIdle();

  EXPECT_EQ(State::selectedServiceName, "jabbro");
  EXPECT_EQ(State::selectedServiceIndex, 1);
  std::optional<nlohmann::json> chatFilters;
  for (const auto& filters : kelo.searchService().searchFilters()) {
    // Searches without a module filter are passed over; if several have one, the last is kept.
    if (filters.is_object() && filters.contains("moduleId")) chatFilters = filters;
  }
  ASSERT_TRUE(chatFilters) << "the chat tab searched with its restored filters";
  // The request carries a computed start and end, and no entry of type date.
  EXPECT_EQ(*chatFilters,
            (nlohmann::json{{"fromdate", "27-2-2020"}, {"todate", "5-3-2020"}, {"moduleId", "2"}}));

  std::size_t rows = 0;
  for (const auto& [set, section] : State::serviceMultiPortalSections.at("jabbro")) {
    // Empty sections are skipped, and the rows are summed over all portals of the service.
    if (section && section->serviceSections) rows += section->serviceSections->rowCount();
  }
  EXPECT_EQ(rows, listed.size()) << "only the module's chats of those days are listed";
}

}  // namespace
}  // namespace searchkittest
