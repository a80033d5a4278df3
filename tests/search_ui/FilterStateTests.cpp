/*
 * Checks how the search kit turns a user's stored portals, modules, folders and tags into the
 * filter modules of each service. Tests put rows of two users into the fixture's store, save, then
 * call either the FilterVCHelper readers or the per-service view models, and compare ids, option
 * lists and default selections. The base fixture records console lines and listener events, while
 * the derived one also swaps in an option list and string table for each case. Fetch faults, the
 * console sink, the shared kit and the kept filter states are process-wide, so the fixtures and
 * loops have to put them back.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "platform/foundation/Console.h"
#include "platform/foundation/DeviceDirectory.h"
#include "platform/objectstore/ManagedObjectContext.h"
#include "search_ui/Constants/I18NUtil.h"
#include "search_ui/DataStore/BillrOrgModules.h"
#include "search_ui/DataStore/BillrOrgs.h"
#include "search_ui/DataStore/BlastrModules.h"
#include "search_ui/DataStore/ChartrWorkspaces.h"
#include "search_ui/DataStore/CoreDataStack.h"
#include "search_ui/DataStore/HelpPageServices.h"
#include "search_ui/DataStore/HelpaDepartments.h"
#include "search_ui/DataStore/HelpaModules.h"
#include "search_ui/DataStore/HelpaPortals.h"
#include "search_ui/DataStore/LedgrOrgModules.h"
#include "search_ui/DataStore/LedgrOrgs.h"
#include "search_ui/DataStore/QuilloAccounts.h"
#include "search_ui/DataStore/QuilloAcntFolders.h"
#include "search_ui/DataStore/QuilloAcntTags.h"
#include "search_ui/DataStore/RereverovModules.h"
#include "search_ui/DataStore/RereverovOrgs.h"
#include "search_ui/DataStore/SalixModules.h"
#include "search_ui/DataStore/StaffaDepartments.h"
#include "search_ui/DataStore/TriboPortals.h"
#include "search_ui/DataStore/UserLorras.h"
#include "search_ui/DataStore/VaultoFolders.h"
#include "search_ui/DataStore/VaultoTeams.h"
#include "search_ui/Filters/BillrFilterViewModal.h"
#include "search_ui/Filters/ChartrFilterResultViewModal.h"
#include "search_ui/Filters/CheckBoxFilterModule.h"
#include "search_ui/Filters/DateDropDownFilterModule.h"
#include "search_ui/Filters/DropDownFilterModule.h"
#include "search_ui/Filters/EmptyFilterResultViewModel.h"
#include "search_ui/Filters/FilterModuleBuilder.h"
#include "search_ui/Filters/FilterVCHelper.h"
#include "search_ui/Filters/HelpPageFilterResultViewModal.h"
#include "search_ui/Filters/HelpaFilterResultViewModal.h"
#include "search_ui/Filters/LedgrFilterViewModal.h"
#include "search_ui/Filters/LorraFilterResultViewModal.h"
#include "search_ui/Filters/QuilloFilterResultViewModal.h"
#include "search_ui/Filters/RereverovFilterResultViewModal.h"
#include "search_ui/Filters/SalixFilterResultViewModal.h"
#include "search_ui/Filters/StaffaFilterResultViewModal.h"
#include "search_ui/Filters/TriboFilterResultViewModal.h"
#include "search_ui/Filters/VaultoFilterViewModel.h"
#include "search_ui/KeloSearchKit.h"
#include "search_ui/Listeners/SearchKitEventListeners.h"
#include "search_ui/SearchKitConfig.h"
#include "search_ui/SearchResults/SearchResultsViewModel.h"
#include "search_ui/UserPrefManager.h"
#include "tests/search_ui/FilterTestBundle.h"
#include "tests/search_ui/KitStoreFixture.h"
#include "tests/search_ui/RecordingErrorListener.h"

namespace searchkittest {
namespace {

using searchkit::DropDownFilterModule;
using searchkit::FilterVCHelper;
using State = searchkit::SearchResultsViewModel;
using Names = std::vector<std::string>;
using NameValues = DropDownFilterModule::NamesToValues;

// The store of two users with the test's option list and string table, the host's error listener
// and the console's lines kept.
class FilterStateTest : public KitStoreFixture {
 protected:
  // The members are initialised before this body runs, so the recorder and the line buffer exist
  // when they are handed to the kit and the console.
  FilterStateTest() {
    auto listeners = std::make_shared<searchkit::SearchKitEventListeners>();
    listeners->setErrorListener(errors);
    searchkit::KeloSearchKit::sharedInstance()->setSearchKitEventListeners(listeners);
    // The closure holds its own share of the buffer instead of the fixture, so a line written late
    // still has somewhere to go. The lock covers lines that arrive from another thread while a
    // test is counting.
    platform::Console::setSink([lines = lines_](std::string_view line) {
      std::lock_guard lock(lines->mutex);
      lines->texts.emplace_back(line);
    });
    // The factory hands back a state kept here, so one left by an earlier test would hide the rows
    // and option list of this one.
    State::FilterSections.clear();
  }
  // Fault and sink are set through static functions and would reach the next test if left in
  // place. This body runs before the base fixture is destroyed.
  ~FilterStateTest() override {
    platform::objectstore::ManagedObjectContext::setFetchFault({});
    platform::Console::setSink({});
    State::FilterSections.clear();
  }

  // Looked up on each call and not kept, because restartAs and reset change the shared kit in the
  // middle of a test. It needs an open store, as coreDataStack() can be null.
  static platform::objectstore::ManagedObjectContext& context() {
    return *searchkit::KeloSearchKit::sharedInstance()->coreDataStack()->context();
  }
  // A save that worked gives a value that tests false. The expectation is not fatal, so a failed
  // save is reported and the test goes on to its other checks.
  static void save() { EXPECT_FALSE(context().save()); }

  // Counts lines and not occurrences: a line that holds the text twice adds one. The mutex sits
  // behind a pointer, so this const method can lock it.
  long linesHolding(const std::string& text) const {
    std::lock_guard lock(lines_->mutex);
    return std::count_if(lines_->texts.begin(), lines_->texts.end(),
                         [&text](const std::string& line) { return line.find(text) != std::string::npos; });
  }

  // The facade started again for a user whose id is the text.
  static void restartAs(const std::string& kuid) {
    // The kit is initialised again in place, without reset, and rows saved earlier can still be
    // read. The tests of odd user ids rely on that: they seed as the numeric user and then change
    // only the id.
    auto config = std::make_shared<searchkit::SearchKitConfig>();
    config->setAuthAdapter(std::make_shared<TokenAdapter>(kuid, "token"));
    searchkit::KeloSearchKit::sharedInstance()->initialize(config,
                                                           searchkit::SearchKitBuildType::unspecified);
  }

  // Null both for an index past the end and for a module of another kind. The result shares
  // ownership, so it stays usable after the state it came from is gone.
  static std::shared_ptr<DropDownFilterModule> dropDown(const searchkit::FilterResultViewModel& state,
                                                        std::size_t at) {
    return at < state.filtersResultArray.size()
               ? std::dynamic_pointer_cast<DropDownFilterModule>(state.filtersResultArray[at])
               : nullptr;
  }

  // Owner of the rows that must not show up in the current user's lists.
  static constexpr std::int64_t kOther = kUser + 1;
  // The path comes from the inherited device, which exists by now because base classes are
  // constructed before members.
  FilterTestBundle bundle{device.path() / "KeloSearchKit.framework"};
  std::shared_ptr<RecordingErrorListener> errors = std::make_shared<RecordingErrorListener>();

 private:
  // Mutex and texts live in one shared object, so the sink and the fixture lock the same mutex for
  // the same list.
  struct Lines {
    std::mutex mutex;
    std::vector<std::string> texts;
  };
  std::shared_ptr<Lines> lines_ = std::make_shared<Lines>();
};

// One reader: what it reads, as texts of the ids of its rows in the order read.
struct Reader {
  // Printed with a failed expectation, as the tests run the readers in a loop and the line alone
  // would not tell which one failed.
  const char* name;
  // An empty optional means the read gave no answer, while an empty list means it worked and found
  // nothing. Several tests turn on that difference.
  std::function<std::optional<Names>()> read;
  // Holds for the rows of seedBothUsers, so a changed id, order or owner there has to be matched
  // here.
  Names expected;
  // Picks the current user's rows (by the id's number or text).
  bool ofUser = true;
};

// Makes readers of different row types comparable by turning each id into text. The id may be any
// member that std::invoke accepts, and an absent result stays absent instead of becoming an empty
// list.
template <class Rows, class Id>
std::optional<Names> idsOf(const Rows& rows, Id id) {
  if (!rows) return std::nullopt;
  Names ids;
  for (const auto& row : *rows) {
    const auto value = std::invoke(id, *row);
    // The choice has to be made at compile time, since std::to_string has no overload for a string
    // and the other branch would not compile. The decay strips the const that value carries.
    if constexpr (std::is_same_v<std::decay_t<decltype(value)>, std::string>) {
      ids.push_back(value);
    } else {
      ids.push_back(std::to_string(value));
    }
  }
  return ids;
}

// Pairs each reader with the ids it should give for the seeded rows. LedgrOrgs, for example,
// expects 12 before 11, because 12 has display order 0 and 11 has 1, and leaves out 19, which
// belongs to the other user.
std::vector<Reader> readers() {
  using namespace searchkit;
  using F = FilterVCHelper;
  return {
      {"LedgrOrgs", [] { return idsOf(F::fetchLedgrOrgs(), &LedgrOrgs::org_id); }, {"12", "11"}},
      {"LedgrModules",
       [] { return idsOf(F::fetchLedgrModules(11), &LedgrOrgModules::module_id); },
       {"1", "2"}},
      {"BlastrModules", [] { return idsOf(F::fetchBlastrModules(), &BlastrModules::module_id); }, {"1", "2"}},
      {"QuilloAccounts",
       [] { return idsOf(F::fetchQuilloAccounts(), &QuilloAccounts::account_id); },
       {"502", "501"}},
      {"TriboPortals", [] { return idsOf(F::fetchTriboPortals(), &TriboPortals::portal_id); }, {"62", "61"}},
      {"HelpaPortals", [] { return idsOf(F::fetchHelpaPortals(), &HelpaPortals::portal_id); }, {"72", "71"}},
      {"LorraOwn", [] { return idsOf(F::fetchLorraPortals(0), &UserLorras::lorra_id); }, {"92", "91"}},
      {"LorraSubscribed", [] { return idsOf(F::fetchLorraPortals(1), &UserLorras::lorra_id); }, {"93"}},
      {"ChartrShared",
       [] {
         // Of the three seeded workspaces only 82 qualifies: 81 has type 0, and 89 has the right
         // type but the other owner.
         return idsOf(F::fetchChartrResults(searchclient::ChartrWorkspaceType::shared),
                      &ChartrWorkspaces::workspace_id);
       },
       {"82"}},
      {"RereverovOrgs",
       [] { return idsOf(F::fetchRereverovOrgs(), &RereverovOrgs::rereverov_org_id); },
       {"32", "31"}},
      {"BillrOrgs", [] { return idsOf(F::fetchBillrOrgs(), &BillrOrgs::org_id); }, {"42", "41"}},
      {"RereverovModules",
       [] { return idsOf(F::fetchRereverovModules(31), &RereverovModules::rereverov_id); },
       {"302", "301"}},
      // No sort: store order.
      {"SalixModules", [] { return idsOf(F::fetchSalixModules(), &SalixModules::module_id); }, {"3", "1"}},
      {"HelpaDepartments",
       [] { return idsOf(F::fetchHelpaDepartmentsForPortal(71), &HelpaDepartments::dept_id); },
       {"702", "701"},
       false},
      {"HelpaModules",
       [] { return idsOf(F::fetchHelpaModulesForPortal(71), &HelpaModules::module_id); },
       {"9", "4"},
       false},
      {"QuilloFolders",
       [] { return idsOf(F::fetchQuilloFoldersForAccount(501), &QuilloAcntFolders::folder_id); },
       {"5002", "5001"},
       false},
      {"QuilloTags",
       [] { return idsOf(F::fetchQuilloTagsForAccount(501), &QuilloAcntTags::tag_id); },
       {"6001"},
       false},
      {"StaffaDepartments",
       [] { return idsOf(F::fetchStaffaDepartments(), &StaffaDepartments::department_id); },
       {"22", "21"}},
      // Every user's, by name.
      {"HelpPageApplications",
       [] { return idsOf(F::fetchHelpPageApplications(), &HelpPageServices::service_key); },
       {"a", "b"},
       false},
      {"BillrModules", [] { return idsOf(F::fetchBillrModules(41), &BillrOrgModules::module_id); }, {"3"}},
      {"VaultoTeams", [] { return idsOf(F::fetchVaultoTeams(), &VaultoTeams::team_id); }, {"t2", "t1"}},
      {"VaultoFoldersOfTeam",
       [] { return idsOf(F::fetchVaultoFolders("t1"), &VaultoFolders::folder_id); },
       {"f1"}},
      {"VaultoFoldersOfAll",
       [] { return idsOf(F::fetchVaultoFolders(std::nullopt), &VaultoFolders::folder_id); },
       {"f2", "f1"}},
  };
}

// Rows of both users, each user's own inserted out of order, and the other user's ahead.
void seedBothUsers(platform::objectstore::ManagedObjectContext& c, std::int64_t user, std::int64_t other) {
  using namespace searchkit;
  // The other user's row goes in first with display order 0, so a reader that lost its user filter
  // would list 19 with the others.
  LedgrOrgs::make(19, 0, "Theirs", false, other, c);
  LedgrOrgs::make(11, 1, "Books B", false, user, c);
  LedgrOrgs::make(12, 0, "Books A", false, user, c);
  // Both modules of organisation 11 share order 0 and go in as 2, 1, yet 1, 2 is expected, so the
  // id decides. Row 3 shows a lost user filter and row 4 a lost organisation filter.
  LedgrOrgModules::make(11, 0, 2, "Invoices", false, user, c);
  LedgrOrgModules::make(11, 0, 1, "Contacts", false, user, c);
  LedgrOrgModules::make(11, 0, 3, "Theirs", false, other, c);
  LedgrOrgModules::make(12, 0, 4, "Other org", false, user, c);
  // The second argument runs against the expected 1, 2, so a list sorted by it would fail.
  BlastrModules::make(2, 0, "Lists", false, user, c);
  BlastrModules::make(1, 1, "Campaigns", false, user, c);
  BlastrModules::make(3, 0, "Theirs", false, other, c);
  QuilloAccounts::make(509, 0, 0, "Theirs", "them@kelo.test", true, other, c);
  // Inserted against display order: 502 has order 0 and must come out ahead of 501.
  QuilloAccounts::make(501, 1, 0, "Work", "asha@kelo.test", true, user, c);
  QuilloAccounts::make(502, 0, 0, "Home", "home@kelo.test", false, user, c);
  TriboPortals::make(61, 1, "Town", false, user, c);
  TriboPortals::make(62, 0, "Club", false, user, c);
  TriboPortals::make(69, 0, "Theirs", false, other, c);
  HelpaPortals::make(71, 1, "Support", false, user, c);
  HelpaPortals::make(72, 0, "Sales", false, user, c);
  HelpaPortals::make(79, 0, "Theirs", false, other, c);
  // The third argument is the type the reader asks for. Type 0 gives 92 and 91 by their orders 1
  // and 2, and type 1 gives only 93, although its order 0 is the lowest of the user's.
  UserLorras::make(93, 0, 1, "Team wiki", false, user, c);
  UserLorras::make(91, 2, 0, "Notes", false, user, c);
  UserLorras::make(92, 1, 0, "Drafts", false, user, c);
  UserLorras::make(99, 0, 0, "Theirs", false, other, c);
  // Here the type comes after the name, while UserLorras::make above takes it before the name.
  ChartrWorkspaces::make(81, 0, "Mine", 0, false, user, c);
  ChartrWorkspaces::make(82, 0, "Shared", 1, false, user, c);
  ChartrWorkspaces::make(89, 0, "Theirs", 1, false, other, c);
  RereverovOrgs::make(31, 1, "Hiring B", user, c);
  RereverovOrgs::make(32, 0, "Hiring A", user, c);
  RereverovOrgs::make(39, 0, "Theirs", other, c);
  // The organisation comes first and the module's own id third. Order 0 puts 302 ahead of 301, and
  // 309 has the same organisation but another owner.
  RereverovModules::make(31, 1, 301, "Jobs", user, c);
  RereverovModules::make(31, 0, 302, "Candidates", user, c);
  RereverovModules::make(31, 0, 309, "Theirs", other, c);
  BillrOrgs::make(41, 1, "Bills B", false, user, c);
  BillrOrgs::make(42, 0, "Bills A", false, user, c);
  BillrOrgModules::make(41, 0, 3, "Estimates", false, user, c);
  BillrOrgModules::make(41, 0, 5, "Theirs", false, other, c);
  // Expected back as 3, 1, the order of insertion with the other user's row left out. Sorting
  // these lines would change the expected list.
  SalixModules::make(3, "Deals", "deals", "Deals", user, c);
  SalixModules::make(2, "Theirs", "theirs", "Theirs", other, c);
  SalixModules::make(1, "Leads", "leads", "Leads", user, c);
  // Departments and modules here carry a portal id but no user id, and folders and tags below
  // carry an account id. Their readers therefore still answer when the current user's id is not a
  // number.
  HelpaDepartments::make(702, "Billing", false, 71, c);
  HelpaDepartments::make(701, "Desk", false, 71, c);
  HelpaDepartments::make(703, "Elsewhere", false, 72, c);
  HelpaModules::make(9, "Requests", 71, c);
  HelpaModules::make(4, "Contacts", 71, c);
  // The Sent folder goes in first and is expected first, against both id and name, so the order of
  // these two lines matters.
  QuilloAcntFolders::make(5002, "Sent", 501, c);
  QuilloAcntFolders::make(5001, "Inbox", 501, c);
  QuilloAcntFolders::make(5009, "Theirs", 509, c);
  QuilloAcntTags::make(6001, "Urgent", 501, "red", c);
  // This make takes the user ahead of the row's own id, unlike the calls above it.
  StaffaDepartments::make(user, 22, "People", c);
  StaffaDepartments::make(user, 21, "Finance", c);
  StaffaDepartments::make(other, 29, "Theirs", c);
  // No owner at all. Zeta goes in before Alpha and must come out after it.
  HelpPageServices::make("b", "Zeta", c);
  HelpPageServices::make("a", "Alpha", c);
  // Team and folder ids are text. The second argument is the display order, which puts t2 ahead of
  // t1.
  VaultoTeams::make("t1", 1, "Team one", false, 0, user, c);
  VaultoTeams::make("t2", 0, "Team two", false, 0, user, c);
  VaultoTeams::make("t9", 0, "Theirs", false, 0, other, c);
  VaultoFolders::make("f1", 1, "Plans", "t1", user, c);
  VaultoFolders::make("f2", 0, "Drafts", "t2", user, c);
  // Same team as f1 but another owner, so a reader that filtered by team alone would list it.
  VaultoFolders::make("f9", 0, "Theirs", "t1", other, c);
}

TEST_F(FilterStateTest, EachReaderGivesTheUsersRowsInItsOrder) {
  seedBothUsers(context(), kUser, kOther);
  save();
  // A failure does not stop the loop, so one run shows every reader that is off.
  for (const auto& reader : readers()) EXPECT_EQ(reader.read(), reader.expected) << reader.name;
  EXPECT_TRUE(errors->events().empty());
}

TEST_F(FilterStateTest, RowsNotYetStoredAreAnEmptyList) {
  // Nothing was seeded. An absent answer compares unequal to Names{}, so this also proves that an
  // empty store is not taken for a failed read.
  for (const auto& reader : readers()) EXPECT_EQ(reader.read(), Names{}) << reader.name;
}

TEST_F(FilterStateTest, AUserWhoseIdIsNoNumberHasNoRowsAndNothingIsLogged) {
  seedBothUsers(context(), kUser, kOther);
  save();
  // The third character is the letter O, so the id looks like a number but does not parse as one.
  restartAs("10O1");
  for (const auto& reader : readers()) {
    // Readers keyed by portal or account keep giving their rows. The others must give an empty
    // list and not an absent one, since an id that is no number does not count as a failed fetch.
    EXPECT_EQ(reader.read(), reader.ofUser ? Names{} : reader.expected) << reader.name;
  }
  EXPECT_TRUE(errors->events().empty());
  EXPECT_EQ(linesHolding("Error while fetching"), 0);
}

TEST_F(FilterStateTest, AFailedFetchIsLoggedAndToldOnce) {
  seedBothUsers(context(), kUser, kOther);
  save();
  // The hook sees each fetch request before it runs. Returning an error makes that fetch fail, and
  // returning nothing lets it go ahead, so only LedgrOrgs is affected.
  platform::objectstore::ManagedObjectContext::setFetchFault(
      [](const platform::objectstore::FetchRequest& request) {
        return request.entityName == "LedgrOrgs" ? std::optional(platform::Error("TestStore", 7))
                                                 : std::nullopt;
      });
  // Absent and not empty: a caller can tell a failed read from a user who has no organisations.
  EXPECT_EQ(FilterVCHelper::fetchLedgrOrgs(), std::nullopt);
  EXPECT_EQ(errors->events(), Names{"dbRecordFetchFailed()"});
  EXPECT_EQ(linesHolding("Error while fetching data from core data"), 1);
  EXPECT_EQ(linesHolding("TestStore"), 1) << "with the error";
  EXPECT_TRUE(FilterVCHelper::fetchBlastrModules().has_value()) << "other entities still read";

  // The second failure has no listener to tell. The recorder keeps what it heard before, so a
  // count of still one below means that nothing was added.
  searchkit::KeloSearchKit::sharedInstance()->setSearchKitEventListeners(nullptr);
  EXPECT_EQ(FilterVCHelper::fetchLedgrOrgs(), std::nullopt) << "without a listener";
  EXPECT_EQ(errors->events().size(), 1U);
}

TEST_F(FilterStateTest, WithoutAStoreReadersAnswerAbsentSilently) {
  // The fixture's kit is dropped first, so that the next sharedInstance() has to open a store of
  // its own and meets the blocked path.
  searchkit::KeloSearchKit::reset();
  const auto documents = platform::DeviceDirectory::appContainer() / "Documents";
  std::filesystem::remove_all(documents);
  // A plain file now stands where the folder belongs, so no store can be created below it. The
  // unnamed stream closes at the end of the statement, which puts the file on disk before the kit
  // starts.
  std::ofstream(documents) << "not a folder";
  // Fatal on purpose of order: if a stack had opened after all, the readers below would return
  // lists and each would fail for the same cause.
  ASSERT_EQ(searchkit::KeloSearchKit::sharedInstance()->coreDataStack(), nullptr);
  for (const auto& reader : readers()) EXPECT_EQ(reader.read(), std::nullopt) << reader.name;
  EXPECT_EQ(linesHolding("Error while fetching"), 0);
  // Frees the path again for whatever needs a Documents folder afterwards.
  std::filesystem::remove(documents);
}

TEST_F(FilterStateTest, TheFactoryKeepsOneStatePerServiceWithFilters) {
  // The sixteen names the factory answers with a state of their own. The check at the end compares
  // the number of kept states with this list, so a new service has to be added here too.
  const std::vector<std::string> services = {
      "jabbro",  "quillos", "documents", "staffa",    "tribo",  "salix", "helpa", "lorra",
      "website", "buildr",  "chartr",    "rereverov", "blastr", "ledgr", "billr", "vaulto"};
  for (const auto& service : services) {
    const auto made = FilterVCHelper::getFilterViewModelForCurrentService(service);
    EXPECT_EQ(made->serviceName(), service);
    // The same object and not an equal one: the map holds the pointer that the caller received.
    EXPECT_EQ(State::FilterSections.at(service), made);
  }
  int fetches = 0;
  // The hook serves as a counter here. It returns no error, so requests would run as usual, and it
  // is set only after the first round, whose building may read the store.
  platform::objectstore::ManagedObjectContext::setFetchFault([&fetches](const auto&) {
    ++fetches;
    return std::optional<platform::Error>();
  });
  for (const auto& service : services) {
    EXPECT_EQ(FilterVCHelper::getFilterViewModelForCurrentService(service),
              State::FilterSections.at(service));
  }
  EXPECT_EQ(fetches, 0) << "a kept state reads nothing";

  // Names outside the list, among them one that differs from a service only by its capital letter,
  // so the match is case-sensitive.
  for (const std::string service : {"all", "personalContacts", "Jabbro", ""}) {
    const auto first = FilterVCHelper::getFilterViewModelForCurrentService(service);
    const auto second = FilterVCHelper::getFilterViewModelForCurrentService(service);
    // A fresh object for each call, in contrast to the kept states above.
    EXPECT_NE(first, second) << service;
    EXPECT_EQ(first->serviceName(), "");
    EXPECT_EQ(first->filtersCount(), 0);
    EXPECT_TRUE(std::dynamic_pointer_cast<searchkit::EmptyFilterResultViewModel>(first));
  }
  // The unknown names have left no entry behind.
  EXPECT_EQ(State::FilterSections.size(), services.size());
}

TEST_F(FilterStateTest, ModuleCountsAndOrdersFollowEachService) {
  seedBothUsers(context(), kUser, kOther);
  save();
  // Expected numbers of modules under the option list that the base fixture ships. The state is
  // built from that list together with the rows seeded above.
  const std::vector<std::pair<std::string, int>> counts = {{"jabbro", 2},
                                                           {"tribo", 3},
                                                           {"helpa", 3},
                                                           {"documents", 2},
                                                           {"ledgr", 2},
                                                           {"rereverov", 2},
                                                           {"blastr", 1},
                                                           {"salix", 1},
                                                           {"buildr", 1},
                                                           // No entry, and an entry that is not a dictionary.
                                                           {"lorra", 0},
                                                           {"chartr", 0}};
  for (const auto& [service, count] : counts) {
    EXPECT_EQ(FilterVCHelper::getFilterViewModelForCurrentService(service)->filtersCount(), count) << service;
  }
  const auto jabbro = FilterVCHelper::getFilterViewModelForCurrentService("jabbro");
  ASSERT_TRUE(dropDown(*jabbro, 0));
  EXPECT_EQ(dropDown(*jabbro, 0)->filterName, "Chat modules");
  EXPECT_EQ(dropDown(*jabbro, 0)->serverKey, "moduleId");
  // Entries keep the order of the option list, and the second one appears as bare text.
  EXPECT_EQ(dropDown(*jabbro, 0)->filtersBackUp, (Names{"Every module", "7"}));
  EXPECT_EQ(dropDown(*jabbro, 0)->selectionValueKey, "0");
  EXPECT_TRUE(std::dynamic_pointer_cast<searchkit::DateDropDownFilterModule>(jabbro->filtersResultArray[1]));
  // The request filter is present but empty here, while Ledgr below has none at all. Comparing
  // with an engaged optional keeps the two cases apart.
  EXPECT_EQ(jabbro->filterSearchQuery, std::optional(searchkit::FilterResultViewModel::FilterQuery{}));
  EXPECT_FALSE(FilterVCHelper::getFilterViewModelForCurrentService("ledgr")->filterSearchQuery.has_value());
}

// Ledgr's organisations: none, one or two; the module list is read for the organisation chosen.
TEST_F(FilterStateTest, LedgrOffersOrganisationsAndTheChosenOnesModules) {
  // One round of the loop: the organisations to store, then the labels, default key and module
  // labels they should lead to.
  struct Case {
    std::vector<std::int64_t> orgs;
    Names orgNames;
    std::string defaultOrg;
    Names moduleNames;
  };
  // With no organisation, or with "all" as the default, there is no numeric id and the modules of
  // organisation -1 are read. A single organisation is the default itself, gets no "Every org"
  // entry ahead of it, and has its own modules read.
  const std::vector<Case> cases = {
      {{}, {}, "", {"Every book", "Reads -1"}},
      {{11}, {"Org 11"}, "11", {"Every book", "Zero", "Contacts", "Nine"}},
      {{11, 12}, {"Every org", "Org 11", "Org 12"}, "all", {"Every book", "Reads -1"}},
  };
  for (const auto& c : cases) {
    // The store lasts for the whole test, so rows of the previous round would add to this one.
    // Both entities are filled again below.
    context().executeBatchDelete("LedgrOrgs");
    context().executeBatchDelete("LedgrOrgModules");
    for (std::size_t i = 0; i < c.orgs.size(); ++i) {
      searchkit::LedgrOrgs::make(c.orgs[i], static_cast<std::int32_t>(i), "Org " + std::to_string(c.orgs[i]),
                                 false, kUser, context());
    }
    // Inserted as 0, 9, 1 and expected as 0, 1, 9, so the list goes by module id.
    searchkit::LedgrOrgModules::make(11, 0, 0, "Zero", false, kUser, context());
    searchkit::LedgrOrgModules::make(11, 0, 9, "Nine", false, kUser, context());
    searchkit::LedgrOrgModules::make(11, 0, 1, "Contacts", false, kUser, context());
    // A marker row: its label can only turn up if the reader was called with -1, which makes the
    // fallback id visible in the result.
    searchkit::LedgrOrgModules::make(-1, 0, 2, "Reads -1", false, kUser, context());
    save();
    const auto modules = searchkit::LedgrFilterViewModal::createLedgrFilterData();
    ASSERT_EQ(modules.size(), 2U);
    const auto orgs = std::dynamic_pointer_cast<DropDownFilterModule>(modules[0]);
    const auto books = std::dynamic_pointer_cast<DropDownFilterModule>(modules[1]);
    // Labels the failures below with the number of organisations, which tells the rounds apart.
    SCOPED_TRACE(c.orgs.size());
    EXPECT_EQ(orgs->filtersBackUp, c.orgNames);
    EXPECT_EQ(orgs->defaultSelectionValueKey, c.defaultOrg);
    EXPECT_EQ(orgs->serverKey, "ledgr_org_id");
    EXPECT_EQ(books->filtersBackUp, c.moduleNames);
    EXPECT_EQ(books->serverKey, "searchin");
    // Only this round lists modules of a real organisation. Ids 0 and 9 have no request value of
    // their own and are sent as "all", while id 1 is sent as "contacts".
    if (c.orgs.size() == 1) {
      EXPECT_EQ(
          books->filterNameServerValuePairs,
          (NameValues{{"Every book", "all"}, {"Zero", "all"}, {"Nine", "all"}, {"Contacts", "contacts"}}));
    }
  }
}

TEST_F(FilterStateTest, TriboListsAllPortalsFirstOnlyWithSeveral) {
  searchkit::TriboPortals::make(61, 0, "Town", false, kUser, context());
  save();
  // The cast result shares ownership of the module, so it outlives the temporary vector it is
  // taken from.
  auto portals = std::dynamic_pointer_cast<DropDownFilterModule>(
      searchkit::TriboFilterResultViewModal::createTriboFilterData()[0]);
  EXPECT_EQ(portals->filtersBackUp, (Names{"Town"}));
  // A single portal is selected itself, with no entry for all portals around it.
  EXPECT_EQ(portals->selectionValueKey, "61");
  EXPECT_EQ(portals->serverKey, "triboId");

  // From two portals on, an entry for all of them goes in front, so three portals make four
  // entries.
  searchkit::TriboPortals::make(62, 1, "Club", false, kUser, context());
  searchkit::TriboPortals::make(63, 2, "Guild", false, kUser, context());
  save();
  portals = std::dynamic_pointer_cast<DropDownFilterModule>(
      searchkit::TriboFilterResultViewModal::createTriboFilterData()[0]);
  ASSERT_EQ(portals->filtersBackUp.size(), 4U);
  // Compares from the second entry on, leaving the label of the first one open. Its request value
  // 0 and its selection are checked separately below.
  EXPECT_EQ((Names(portals->filtersBackUp.begin() + 1, portals->filtersBackUp.end())),
            (Names{"Town", "Club", "Guild"}));
  EXPECT_EQ(portals->filterNameServerValuePairs.at(portals->filtersBackUp.front()), "0");
  EXPECT_EQ(portals->selectionValueKey, "0");
}

TEST_F(FilterStateTest, HelpasFlaggedPortalGivesItsListsUnderAllPortals) {
  searchkit::HelpaPortals::make(71, 0, "Support", false, kUser, context());
  // The flag is on the second portal, so a list taken from the first portal would show Desk and
  // not Deals.
  searchkit::HelpaPortals::make(72, 1, "Sales", true, kUser, context());
  searchkit::HelpaDepartments::make(701, "Desk", false, 71, context());
  searchkit::HelpaDepartments::make(702, "Deals", false, 72, context());
  searchkit::HelpaModules::make(4, "Leads", 72, context());
  save();
  const auto modules = searchkit::HelpaFilterResultViewModal::createHelpaFilterData();
  ASSERT_EQ(modules.size(), 3U);
  const auto portals = std::dynamic_pointer_cast<DropDownFilterModule>(modules[0]);
  // With two portals the selection stays on the entry for all of them, although the lists below
  // belong to portal 72. The flag chooses whose lists are read and not what is selected.
  EXPECT_EQ(portals->defaultSelectionValueKey, "0");
  EXPECT_EQ(std::dynamic_pointer_cast<DropDownFilterModule>(modules[1])->filtersBackUp,
            (Names{"Every department", "Deals"}));
  EXPECT_EQ(std::dynamic_pointer_cast<DropDownFilterModule>(modules[2])->filterNameServerValuePairs,
            (NameValues{{"Every module", "0"}, {"Leads", "4"}}));
}

TEST_F(FilterStateTest, SalixListsAModuleWithoutQueryNameWithoutAValue) {
  searchkit::SalixModules::make(1, "Leads", "leads", "Leads", kUser, context());
  // make takes a text for the query name, so a row without one is made by clearing the attribute
  // afterwards, before the save.
  const auto bare = searchkit::SalixModules::make(2, "Notes", "", "Notes", kUser, context());
  bare->setValue("module_query_name", std::monostate{});
  // A name listed twice: the later row's value, or none, holds.
  const auto again = searchkit::SalixModules::make(3, "Leads", "", "Leads", kUser, context());
  again->setValue("module_query_name", std::monostate{});
  // Two rows of one name with different values, to show which of them is sent.
  searchkit::SalixModules::make(4, "Deals", "deals", "Deals", kUser, context());
  searchkit::SalixModules::make(5, "Deals", "deals2", "Deals", kUser, context());
  save();
  const auto module = std::dynamic_pointer_cast<DropDownFilterModule>(
      searchkit::SalixFilterResultViewModal::createSalixFilterData()[0]);
  // Each row keeps its place in the list, so a name can appear twice.
  EXPECT_EQ(module->filtersBackUp, (Names{"Every record", "Leads", "Notes", "Leads", "Deals", "Deals"}));
  // Values are kept by name, so the last row of a name decides. Leads first gets "leads" and then
  // loses it to the row without a value, Deals ends as "deals2", and Notes never gets an entry.
  EXPECT_EQ(module->filterNameServerValuePairs,
            (NameValues{{"Every record", "allcrmmod"}, {"Deals", "deals2"}}));
  EXPECT_EQ(module->selectionValueKey, "allcrmmod");
}

TEST_F(FilterStateTest, RereverovWithoutOrganisationsReadsOrganisationZero) {
  // A module stored under organisation 0, which shows up only if 0 is the id used when there is no
  // organisation. Ledgr reads -1 in the same situation.
  searchkit::RereverovModules::make(0, 0, 300, "Open roles", kUser, context());
  save();
  const auto modules = searchkit::RereverovFilterResultViewModal::createRereverovFilterData();
  ASSERT_EQ(modules.size(), 2U);
  // The organisation drop-down is still built, just without options, so the module list keeps
  // index 1.
  EXPECT_TRUE(dropDown(searchkit::RereverovFilterResultViewModal(), 0)->filtersBackUp.empty());
  EXPECT_EQ(std::dynamic_pointer_cast<DropDownFilterModule>(modules[1])->filtersBackUp,
            (Names{"Every post", "Open roles"}));
  EXPECT_EQ(std::dynamic_pointer_cast<DropDownFilterModule>(modules[1])->serverKey, "rereverovId");
}

// The file-storage modules follow the stored edition, which a user without a numeric id has none of.
TEST_F(FilterStateTest, VaultoModulesFollowTheEditionOfANumericUser) {
  seedBothUsers(context(), kUser, kOther);
  // Flagged but last by display order, so a selection that merely took the first team would not
  // give t3.
  searchkit::VaultoTeams::make("t3", 2, "Team three", true, 0, kUser, context());
  searchkit::VaultoFolders::make("f3", 0, "Specs", "t3", kUser, context());
  save();
  // Teams and folders are already stored at this point. Without an edition they lead to no
  // modules.
  EXPECT_EQ(searchkit::VaultoFilterViewModel().filtersCount(), 0) << "no edition stored yet";
  searchkit::UserPrefManager::set(searchclient::VaultoEdition::enterprise, kUser);
  const searchkit::VaultoFilterViewModel state;
  ASSERT_EQ(state.filtersCount(), 4);
  EXPECT_EQ(dropDown(state, 0)->filtersBackUp.size(), 4U);
  EXPECT_EQ(dropDown(state, 0)->selectionValueKey, "t3") << "the flagged team";
  EXPECT_EQ(dropDown(state, 0)->serverKey, "VT_teamId");
  // Specs belongs to t3, so the folder list follows the team that is selected.
  EXPECT_EQ(dropDown(state, 1)->filterNameServerValuePairs.at("Specs"), "f3");
  EXPECT_EQ(dropDown(state, 1)->serverKey, "VT_folderId");
  EXPECT_EQ(dropDown(state, 2)->serverKey, "searchin");

  // The rows and the edition stay stored, and only the user id changes. An id that is no number
  // cannot find the edition, and that is not reported as an error.
  restartAs("kelo-1001");
  EXPECT_EQ(searchkit::VaultoFilterViewModel().filtersCount(), 0);
  EXPECT_TRUE(errors->events().empty());
}

// The option list as sections of module keys to values.
using OptionSections = std::map<std::string, std::map<std::string, Names>>;

// Writes the sections as a property list: a dict for each service, holding arrays of strings. Text
// goes in unescaped, so keys and values have to be free of characters such as & and <.
std::string optionList(const OptionSections& sections) {
  std::string xml = R"(<?xml version="1.0" encoding="UTF-8"?><plist version="1.0"><dict>)";
  // The maps hand out keys alphabetically, so the order in which a test writes its keys is lost.
  // The order of the modules therefore cannot come from the file. A section without keys still
  // produces an empty dict, which is not the same as no section.
  for (const auto& [service, keys] : sections) {
    xml += "<key>" + service + "</key><dict>";
    for (const auto& [key, values] : keys) {
      xml += "<key>" + key + "</key><array>";
      for (const auto& value : values) xml += "<string>" + value + "</string>";
      xml += "</array>";
    }
    xml += "</dict>";
  }
  return xml + "</dict></plist>";
}

// Each module in one line: title, request key, every option as name=value, and the default; a
// drop-down whose current default or selection is not its default says so.
Names describe(const searchkit::FilterResultViewModel::Modules& modules) {
  Names lines;
  for (const auto& module : modules) {
    // A null pointer fails this cast and the two below, so it ends as "unknown module" and does
    // not crash the test.
    if (const auto dropDown = std::dynamic_pointer_cast<DropDownFilterModule>(module)) {
      std::string line = dropDown->filterName + " " + dropDown->serverKey + " [";
      for (const auto& name : dropDown->filtersBackUp) {
        const auto value = dropDown->filterNameServerValuePairs.find(name);
        line +=
            name + "=" + (value == dropDown->filterNameServerValuePairs.end() ? "?" : value->second) + ",";
      }
      // A drop-down with no options and no default ends in "[] =", the form the cases without
      // stored rows expect.
      line += "] " + dropDown->defaultSelectionValueName + "=" + dropDown->defaultSelectionValueKey;
      // Current default and selection are each compared by name and by value, so one that was only
      // half set is noticed as well.
      if (dropDown->currentDefaultSelectionValueName != dropDown->defaultSelectionValueName ||
          dropDown->currentDefaultSelectionValuekey != dropDown->defaultSelectionValueKey ||
          dropDown->selectionValueName != dropDown->defaultSelectionValueName ||
          dropDown->selectionValueKey != dropDown->defaultSelectionValueKey) {
        line += " (selection differs)";
      }
      lines.push_back(line);
    } else if (const auto box = std::dynamic_pointer_cast<searchkit::CheckBoxFilterModule>(module)) {
      // Any of the three flags is enough, so "box" means that the default, the current default and
      // the selection are all off.
      const bool ticked = box->defaultStatus || box->currentDefaultStatus || box->selectionStatus;
      lines.push_back(box->filterName + " " + box->serverKey + (ticked ? " ticked" : " box"));
    } else if (const auto date = std::dynamic_pointer_cast<searchkit::DateDropDownFilterModule>(module)) {
      lines.push_back(
          "date " + date->fromDateServerKey + " " + date->toDateServerKey +
          (date->selection_DateType == searchkit::DateFilterType::allDays ? " all days" : " chosen"));
    } else {
      lines.emplace_back("unknown module");
    }
  }
  return lines;
}

// The filter states of the family: each test ships the option list its cases need.
class FilterFamilyTest : public FilterStateTest {
 protected:
  // Clears the kept states on both sides of a test, since these tests build states under option
  // lists that differ from one case to the next.
  FilterFamilyTest() { State::reset(); }
  ~FilterFamilyTest() override { State::reset(); }

  // The kit's bundle with this option list from now on.
  void ship(const OptionSections& sections) {
    // The old bundle is destroyed before the new one is built, so the end of one cannot undo the
    // start of the next.
    shipped_.reset();
    // The counter gives each bundle a folder of its own, Family1.framework, then
    // Family2.framework, so no path is used twice within a test. No sections at all give an empty
    // text and not a list with an empty dict.
    shipped_.emplace(device.path() / ("Family" + std::to_string(++bundles_) + ".framework"),
                     sections.empty() ? std::string() : optionList(sections), kFamilyStrings);
  }
  void shipDefault() { ship(kFamilySections); }

  static void clearRows(std::initializer_list<const char*> entities) {
    // Only the entity is named, so rows of each user go. A test that needs the other user's rows
    // in every round has to store them again.
    for (const auto* entity : entities) context().executeBatchDelete(entity);
  }
  // A read of the entity fails from now on.
  static void failReading(const std::string& entity) {
    // The name is captured by value because the hook outlives this call. It stays in place until
    // it is replaced or cleared, so a loop has to clear it before its next round.
    platform::objectstore::ManagedObjectContext::setFetchFault(
        [entity](const platform::objectstore::FetchRequest& request) {
          return request.entityName == entity ? std::optional(platform::Error("TestStore", 3)) : std::nullopt;
        });
  }

  // Section names are not always service names: "quillos" is built from "quillo" and "website"
  // from "helpPage". The empty "lorra" section matters, because a service without its section gets
  // no modules while Lorra with this one gets two.
  static inline const OptionSections kFamilySections = {
      {"quillo",
       {{"searchsdk_filter_daterange", {"alldays", "today", "customrange"}},
        {"searchsdk_filter_quillo_folder_folderId", {"allfolders"}},
        {"searchsdk_filter_quillo_searchin", {"entire", "subject"}},
        {"searchsdk_filter_quillo_tag_labelId", {"alltags"}}}},
      {"vaulto",
       {{"searchsdk_filter_vaulto_locations", {"0", "3"}},
        {"searchsdk_filter_vaulto_teamfolders", {"allfolders"}},
        {"searchsdk_filter_vaulto_filetype", {"all", "doc"}}}},
      {"billr",
       {{"searchsdk_filter_billr_org_org_id", {"all", "12"}},
        {"searchsdk_filter_billr_module_searchin", {"all"}}}},
      {"helpPage", {{"searchsdk_filter_helpPage_cI", {"all_apps"}}}},
      {"staffa", {{"searchsdk_filter_staffa_deptName", {"0"}}}},
      {"chartr", {{"searchsdk_filter_chartr_searchin", {"dashboard", "report"}}}},
      {"lorra", {}},
  };
  // Each key is the option's key, an underscore and the value. Values without a string are shown
  // as they stand, which is why the tests expect subject=subject, 3=3 and report=report.
  static inline const std::string kFamilyStrings = R"(
"searchsdk_filter_daterange_alldays" = "Any day";
"searchsdk_filter_quillo_folder_folderId_allfolders" = "All folders";
"searchsdk_filter_quillo_searchin_entire" = "Entire message";
"searchsdk_filter_quillo_tag_labelId_alltags" = "All tags";
"searchsdk_filter_vaulto_locations_0" = "All locations";
"searchsdk_filter_vaulto_teamfolders_allfolders" = "All team folders";
"searchsdk_filter_vaulto_filetype_all" = "All types";
"searchsdk_filter_billr_org_org_id_all" = "All organisations";
"searchsdk_filter_billr_module_searchin_all" = "All modules";
"searchsdk_filter_helpPage_cI_all_apps" = "All applications";
"searchsdk_filter_staffa_deptName_0" = "All departments";
"searchsdk_filter_chartr_searchin_dashboard" = "Dashboards";
)";

 private:
  // Optional because a bundle exists only once a test has called ship, and so that it can be
  // replaced during a test.
  std::optional<FilterTestBundle> shipped_;
  int bundles_ = 0;
};

TEST_F(FilterFamilyTest, QuilloListsAccountsAndTheFlaggedAccountsFoldersAndTags) {
  struct Account {
    std::int64_t id;
    std::string email;
    bool flagged;
  };
  // Accounts to store, the three lines that depend on them, and the entity whose reads fail in
  // this round, null for none.
  struct Case {
    const char* name;
    std::vector<Account> accounts;
    std::string accountsLine;
    std::string foldersLine;
    std::string tagsLine;
    const char* unreadable = nullptr;
  };
  const std::string accounts = "Accounts accId ";
  const std::string onlyFixedFolders = "Folders folderId [All folders=allfolders,] All folders=allfolders";
  const std::string onlyFixedTags = "Tags labelId [All tags=alltags,] All tags=alltags";
  // The flag decides whose folders and tags are read, not what is selected: with three accounts
  // the default stays All Accounts=0 while the lists come from 502. Without a flagged account only
  // the fixed entries remain. Unreadable accounts look like no accounts, whereas unreadable
  // folders leave the accounts and tags as they were.
  const std::vector<Case> cases = {
      {"no account", {}, accounts + "[] =", onlyFixedFolders, onlyFixedTags},
      {"one account",
       {{501, "asha@kelo.test", true}},
       accounts + "[asha@kelo.test=501,] asha@kelo.test=501",
       "Folders folderId [All folders=allfolders,Inbox=5001,] All folders=allfolders",
       "Tags labelId [All tags=alltags,Urgent=6001,] All tags=alltags"},
      {"three accounts, the second flagged",
       {{501, "asha@kelo.test", false}, {502, "home@kelo.test", true}, {503, "club@kelo.test", false}},
       accounts + "[All Accounts=0,asha@kelo.test=501,home@kelo.test=502,club@kelo.test=503,] All Accounts=0",
       "Folders folderId [All folders=allfolders,Sent=5002,] All folders=allfolders",
       "Tags labelId [All tags=alltags,Later=6002,] All tags=alltags"},
      // Either entry of a shared address sends the later account.
      {"one address twice, none flagged",
       {{501, "same@kelo.test", false}, {502, "same@kelo.test", false}},
       accounts + "[All Accounts=0,same@kelo.test=502,same@kelo.test=502,] All Accounts=0",
       onlyFixedFolders,
       onlyFixedTags},
      {"accounts unreadable",
       {{501, "asha@kelo.test", true}, {502, "home@kelo.test", false}},
       accounts + "[] =",
       onlyFixedFolders,
       onlyFixedTags,
       "QuilloAccounts"},
      {"folders unreadable",
       {{501, "asha@kelo.test", true}},
       accounts + "[asha@kelo.test=501,] asha@kelo.test=501",
       onlyFixedFolders,
       "Tags labelId [All tags=alltags,Urgent=6001,] All tags=alltags",
       "QuilloAcntFolders"},
  };
  shipDefault();
  // Stored once for all rounds. Only the accounts are cleared in the loop, so a folder or tag that
  // disappears is due to the accounts or the fault of that round.
  searchkit::QuilloAcntFolders::make(5001, "Inbox", 501, context());
  searchkit::QuilloAcntFolders::make(5002, "Sent", 502, context());
  searchkit::QuilloAcntTags::make(6001, "Urgent", 501, "red", context());
  searchkit::QuilloAcntTags::make(6002, "Later", 502, "blue", context());
  searchkit::QuilloAccounts::make(509, 0, 0, "Theirs", "them@kelo.test", true, kOther, context());
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    clearRows({"QuilloAccounts"});
    for (std::size_t i = 0; i < c.accounts.size(); ++i) {
      const auto& account = c.accounts[i];
      // Stored against their display order: the list follows the order.
      searchkit::QuilloAccounts::make(account.id, static_cast<std::int32_t>(i), 0, "Name", account.email,
                                      account.flagged, kUser, context());
    }
    save();
    // Set after the save, so only the build that follows meets the failing read.
    if (c.unreadable) failReading(c.unreadable);
    // Eight modules in a fixed order, three of them varying with the case. The accounts and the
    // three check boxes are built although the option list has no key for them.
    EXPECT_EQ(describe(searchkit::QuilloFilterResultViewModal::createQuilloFilterData()),
              (Names{c.accountsLine, c.foldersLine,
                     "Search In searchin [Entire message=entire,subject=subject,] Entire message=entire",
                     "date fromdate todate all days", c.tagsLine, "With Attachments hasAtt box",
                     "Flagged hasFlg box", "With Replies hasResp box"}));
    // Left in place, the fault would also fail the reads of the next round and of the comparison
    // below.
    platform::objectstore::ManagedObjectContext::setFetchFault({});
  }

  // Built twice on the same data: equal modules.
  EXPECT_EQ(describe(searchkit::QuilloFilterResultViewModal::createQuilloFilterData()),
            describe(searchkit::QuilloFilterResultViewModal().filtersResultArray));
  // The list is valid but has no section for this service, and then even the modules that need no
  // key are not built.
  ship({{"jabbro", {{"searchsdk_filter_jabbro_moduleId", {"0"}}}}});
  EXPECT_EQ(searchkit::QuilloFilterResultViewModal().filtersCount(), 0) << "no section for the service";
}

TEST_F(FilterFamilyTest, VaultoModulesFollowEditionFlaggedTeamsAndFolders) {
  using Edition = searchclient::VaultoEdition;
  struct Case {
    const char* name;
    // Without a value nothing is stored, but an edition from an earlier round is not removed
    // either, so such a case has to come first.
    std::optional<Edition> edition;
    std::vector<std::pair<const char*, bool>> teams;  // id and flag, in display order
    Names expected;
    // False takes the fixed locations out of the option list, which leaves the stored teams as the
    // only entries.
    bool withFixedLocations = true;
    const char* unreadable = nullptr;
  };
  const std::string fixedLocations = "All locations=0,3=3,";
  const std::string allTeams = "Team one=t1,Team two=t2,Team three=t3,";
  const std::string fileType = "File Type searchin [All types=all,doc=doc,] All types=all";
  const std::string date = "date fromdate todate all days";
  // Plans, Specs and Notes have display orders 0, 1 and 2. They are stored as f1, f3, f2, so this
  // text also checks the sorting.
  const std::string teamTwosFolders =
      "Team Folders VT_folderId [All team folders=allfolders,Plans=f1,Specs=f2,Notes=f3,] All team "
      "folders=allfolders";
  // Under enterprise the last flagged team is selected, else the first entry, and the folder
  // module is left out when that choice has no stored folders. The team edition keeps its second
  // drop-down in each case, with the fixed locations first. With t1 and t2 flagged it selects t2,
  // while the folder it lists, Mine, is stored under t1.
  const std::vector<Case> cases = {
      {"no edition stored", std::nullopt, {{"t1", true}}, {}},
      {"enterprise, one flagged team with three folders",
       Edition::enterprise,
       {{"t1", false}, {"t2", true}, {"t3", false}},
       {"Locations VT_teamId [" + fixedLocations + allTeams + "] Team two=t2", teamTwosFolders, fileType,
        date}},
      {"enterprise, the flagged team has no folders",
       Edition::enterprise,
       {{"t1", false}, {"t2", false}, {"t3", true}},
       {"Locations VT_teamId [" + fixedLocations + allTeams + "] Team three=t3", fileType, date}},
      {"enterprise, nothing flagged, no fixed locations",
       Edition::enterprise,
       {{"t1", false}, {"t2", false}, {"t3", false}},
       {"Locations VT_teamId [" + allTeams + "] Team one=t1",
        "Team Folders VT_folderId [All team folders=allfolders,Mine=f4,] All team folders=allfolders",
        fileType, date},
       false},
      {"enterprise, nothing flagged: a fixed location is chosen, which has no folders",
       Edition::enterprise,
       {{"t1", false}, {"t2", false}, {"t3", false}},
       {"Locations VT_teamId [" + fixedLocations + allTeams + "] All locations=0", fileType, date}},
      {"enterprise, two flagged teams",
       Edition::enterprise,
       {{"t1", true}, {"t2", true}, {"t3", false}},
       {"Locations VT_teamId [" + fixedLocations + allTeams + "] Team two=t2", teamTwosFolders, fileType,
        date}},
      {"enterprise, teams unreadable",
       Edition::enterprise,
       {{"t1", true}},
       {"Locations VT_teamId [" + fixedLocations + "] All locations=0", fileType, date},
       true,
       "VaultoTeams"},
      {"team edition, two flagged teams",
       Edition::team,
       {{"t1", true}, {"t2", true}, {"t3", false}},
       {"Accounts VT_teamId [" + allTeams + "] Team two=t2",
        "Locations VT_folderId [" + fixedLocations + "Mine=f4,] All locations=0", fileType, date}},
      {"team edition, nothing flagged",
       Edition::team,
       {{"t1", false}, {"t2", false}, {"t3", false}},
       {"Accounts VT_teamId [" + allTeams + "] Team one=t1",
        "Locations VT_folderId [" + fixedLocations + "] All locations=0", fileType, date}},
      {"team edition, folders unreadable",
       Edition::team,
       {{"t1", false}, {"t2", true}, {"t3", false}},
       {"Accounts VT_teamId [" + allTeams + "] Team two=t2",
        "Locations VT_folderId [" + fixedLocations + "] All locations=0", fileType, date},
       true,
       "VaultoFolders"},
  };
  const std::map<std::string, std::string> names = {
      {"t1", "Team one"}, {"t2", "Team two"}, {"t3", "Team three"}};
  searchkit::VaultoFolders::make("f1", 0, "Plans", "t2", kUser, context());
  searchkit::VaultoFolders::make("f3", 2, "Notes", "t2", kUser, context());
  searchkit::VaultoFolders::make("f2", 1, "Specs", "t2", kUser, context());
  searchkit::VaultoFolders::make("f4", 0, "Mine", "t1", kUser, context());
  searchkit::VaultoFolders::make("f9", 0, "Theirs", "t3", kOther, context());
  searchkit::VaultoTeams::make("t9", 0, "Theirs", true, 0, kOther, context());
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A copy, so taking a key out for one case leaves the shared sections whole for the next.
    auto sections = kFamilySections;
    if (!c.withFixedLocations) sections["vaulto"].erase("searchsdk_filter_vaulto_locations");
    ship(sections);
    // Only the first case has none: nothing stored yet.
    if (c.edition) searchkit::UserPrefManager::set(*c.edition, kUser);
    clearRows({"VaultoTeams"});
    // clearRows has just removed teams of every owner. This one is flagged and has order 0, so
    // without a user filter it would appear in the list and could change the selection.
    searchkit::VaultoTeams::make("t9", 0, "Theirs", true, 0, kOther, context());
    for (std::size_t i = 0; i < c.teams.size(); ++i) {
      const auto& [id, flagged] = c.teams[i];
      searchkit::VaultoTeams::make(id, static_cast<std::int32_t>(i), names.at(id), flagged, 0, kUser,
                                   context());
    }
    save();
    // Comes after the rows are saved and before the state is built, since the constructor does the
    // reading.
    if (c.unreadable) failReading(c.unreadable);
    const searchkit::VaultoFilterViewModel state;
    EXPECT_EQ(describe(state.filtersResultArray), c.expected);
    platform::objectstore::ManagedObjectContext::setFetchFault({});
    if (c.edition == Edition::team) {
      // The engine finds the folder locations by this title, and a choice in it is no team change.
      EXPECT_EQ(dropDown(state, 1)->filterName,
                searchkit::I18NUtil::FilterVC::Vaulto::Modules::teamFolderLocations());
      EXPECT_NE(dropDown(state, 1)->filterName, searchkit::I18NUtil::FilterVC::Vaulto::Modules::teams());
    }
  }

  // Teams and an edition are still stored, so the missing section alone accounts for the empty
  // state.
  ship({{"quillo", {}}});
  EXPECT_EQ(searchkit::VaultoFilterViewModel().filtersCount(), 0) << "no section for the service";
}

// An edition is stored for the number only: a user id that merely starts with it, or is no
// 64-bit decimal, has none.
TEST_F(FilterFamilyTest, VaultoUserIdsThatAreNotDecimalHaveNoEdition) {
  shipDefault();
  searchkit::VaultoTeams::make("t1", 0, "Team one", true, 0, kUser, context());
  save();
  searchkit::UserPrefManager::set(searchclient::VaultoEdition::enterprise, kUser);
  // Confirms that the edition is found under the plain number, or the zeros below would prove
  // nothing. There are three modules and not four, because t1 has no folders and the folder module
  // is left out.
  ASSERT_EQ(searchkit::VaultoFilterViewModel().filtersCount(), 3);
  for (const std::string kuid :
       {"1001x", " 1001", "1001.0", "0x3E9", "99999999999999999999999", "kelo-1001"}) {
    // The ids cover a trailing letter, a leading space, a fraction, hexadecimal, a number too
    // large for 64 bits and plain text. A parser that stops at the first odd character would read
    // "1001x" as 1001 and find the edition.
    restartAs(kuid);
    EXPECT_EQ(searchkit::VaultoFilterViewModel().filtersCount(), 0) << kuid;
  }
  EXPECT_TRUE(errors->events().empty());
}

TEST_F(FilterFamilyTest, BillrReadsTheModulesOfItsDefaultOrganisation) {
  struct Case {
    const char* name;
    std::vector<std::int64_t> orgs;
    Names expected;
    const char* unreadable = nullptr;
  };
  // Contacts has id 1 and Recurring id 6. They are stored the other way round, so the expected
  // order shows sorting by id. This line appears whenever organisation 0 is the one read.
  const std::string orgZerosModules =
      "Modules searchin [All modules=all,Contacts=contacts,Recurring=recurring_invoices,] All modules=all";
  // Organisation 0 is the fallback when there are no organisations, when they cannot be read, and
  // when the default is the text "all". Ledgr falls back to -1 instead. The fixed entries appear
  // only from two organisations on, so the single one is its own default.
  const std::vector<Case> cases = {
      {"no organisation", {}, {"Organizations billr_org_id [] =", orgZerosModules}},
      // Without the fixed entries; modules by id, those outside the known ones sent as all.
      {"one organisation",
       {41},
       {"Organizations billr_org_id [Bills 41=41,] Bills 41=41",
        "Modules searchin [All modules=all,Zero=all,Estimates=estimates,Nine=all,] All modules=all"}},
      // The first fixed entry is no number: organisation 0's modules.
      {"two organisations",
       {41, 42},
       {"Organizations billr_org_id [All organisations=all,12=12,Bills 41=41,Bills 42=42,] All "
        "organisations=all",
        orgZerosModules}},
      {"organisations unreadable",
       {41, 42},
       {"Organizations billr_org_id [] =", orgZerosModules},
       "BillrOrgs"},
  };
  shipDefault();
  // Ids 9 and 0 are sent as "all" and id 3 as "estimates". Inserted as 9, 3, 0, they are expected
  // in rising order.
  searchkit::BillrOrgModules::make(41, 0, 9, "Nine", false, kUser, context());
  searchkit::BillrOrgModules::make(41, 0, 3, "Estimates", false, kUser, context());
  searchkit::BillrOrgModules::make(41, 0, 0, "Zero", false, kUser, context());
  searchkit::BillrOrgModules::make(0, 0, 6, "Recurring", false, kUser, context());
  searchkit::BillrOrgModules::make(0, 0, 1, "Contacts", false, kUser, context());
  // Belongs to the other user under organisation 0, so the fallback list also checks the user
  // filter.
  searchkit::BillrOrgModules::make(0, 0, 2, "Theirs", false, kOther, context());
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Modules stay for all rounds, so the module line changes only with the organisation that is
    // read.
    clearRows({"BillrOrgs"});
    for (std::size_t i = 0; i < c.orgs.size(); ++i) {
      searchkit::BillrOrgs::make(c.orgs[i], static_cast<std::int32_t>(i),
                                 "Bills " + std::to_string(c.orgs[i]), false, kUser, context());
    }
    save();
    if (c.unreadable) failReading(c.unreadable);
    EXPECT_EQ(describe(searchkit::BillrFilterViewModal::createBillrFilterData()), c.expected);
    platform::objectstore::ManagedObjectContext::setFetchFault({});
  }
  // A numeric first fixed entry is an organisation id like any other.
  auto sections = kFamilySections;
  // The two organisations of the last round are still stored, so the fixed entries are used and
  // the first of them is the default. It is now "41", a number, and the modules of organisation 41
  // replace those of organisation 0.
  sections["billr"]["searchsdk_filter_billr_org_org_id"] = {"41", "all"};
  ship(sections);
  EXPECT_EQ(describe(searchkit::BillrFilterViewModal::createBillrFilterData())[1],
            "Modules searchin [All modules=all,Zero=all,Estimates=estimates,Nine=all,] All modules=all");
}

TEST_F(FilterFamilyTest, HelpPagesStaffaChartrAndLorraListFixedEntriesThenStoredRows) {
  shipDefault();
  // Stored with Zeta first and expected after Alpha, behind the fixed entry.
  searchkit::HelpPageServices::make("b", "Zeta", context());
  searchkit::HelpPageServices::make("a", "Alpha", context());
  searchkit::StaffaDepartments::make(kUser, 22, "People", context());
  searchkit::StaffaDepartments::make(kUser, 23, "Sales Team", context());
  searchkit::StaffaDepartments::make(kOther, 29, "Theirs", context());
  save();
  EXPECT_EQ(describe(searchkit::HelpPageFilterResultViewModal::createHelpPageFilterData()),
            (Names{"Applications cI [All applications=all_apps,Alpha=a,Zeta=b,] All applications=all_apps"}));
  // A department is sent by its name.
  EXPECT_EQ(describe(searchkit::StaffaFilterResultViewModal().filtersResultArray),
            (Names{"Departments deptName [All departments=0,People=People,Sales Team=Sales Team,] All "
                   "departments=0"}));

  // The same rows go to Chartr and Lorra, whose drop-downs follow the same pattern: empty without
  // rows, a lone row as its own default, and an entry for all with value 0 once there are two.
  struct Case {
    const char* name;
    std::vector<std::tuple<std::int64_t, std::int16_t, const char*>> rows;  // id, type, name
    std::string chartr;
    std::string lorra;
  };
  const std::vector<Case> cases = {
      {"none", {}, "Workspaces databaseId [] =", "Portals lorraId [] ="},
      {"one",
       {{81, 1, "Shared"}},
       "Workspaces databaseId [Shared=81,] Shared=81",
       "Portals lorraId [Shared=81,] Shared=81"},
      // Those of type 0 first, whatever the display order says.
      {"one of each type",
       {{82, 1, "Shared"}, {81, 0, "Mine"}},
       "Workspaces databaseId [All Workspaces=0,Mine=81,Shared=82,] All Workspaces=0",
       "Portals lorraId [All Wikis=0,Mine=81,Shared=82,] All Wikis=0"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    clearRows({"ChartrWorkspaces", "UserLorras"});
    for (std::size_t i = 0; i < c.rows.size(); ++i) {
      const auto& [id, type, name] = c.rows[i];
      const auto order = static_cast<std::int32_t>(i);
      // Type and name change places between the two calls.
      searchkit::ChartrWorkspaces::make(id, order, name, type, false, kUser, context());
      searchkit::UserLorras::make(id, order, type, name, false, kUser, context());
    }
    // Type 0 and order 0 would put the other user's rows near the front if the user filter were
    // lost.
    searchkit::ChartrWorkspaces::make(89, 0, "Theirs", 0, false, kOther, context());
    searchkit::UserLorras::make(89, 0, 0, "Theirs", false, kOther, context());
    save();
    // The first key of each order, and Lorra's sort key, build nothing.
    EXPECT_EQ(
        describe(searchkit::ChartrFilterResultViewModal::createChartrFilterData()),
        (Names{c.chartr, "View Types searchin [Dashboards=dashboard,report=report,] Dashboards=dashboard"}));
    // The section for this service is empty, yet both modules are built, so neither of them needs
    // a key in the option list.
    EXPECT_EQ(describe(searchkit::LorraFilterResultViewModal::createLorraFilterData()),
              (Names{c.lorra, "date fromdate todate all days"}));
  }

  // The factory is first asked after this list is shipped, so each state is built against it and
  // none is handed back from an earlier call. Stored rows alone do not bring up a module.
  ship({{"quillo", {}}});
  for (const std::string service : {"website", "staffa", "chartr", "lorra", "billr"}) {
    EXPECT_EQ(FilterVCHelper::getFilterViewModelForCurrentService(service)->filtersCount(), 0)
        << service << " without its section";
  }
}

// The walk every state shares: a key no branch knows builds nothing and the others keep their order.
TEST(FilterModuleBuilderTest, KeysWithoutABranchBuildNothing) {
  using searchkit::FilterModuleBuilder;
  // Stands in for the branches of a service: null for a key it does not know, else a check box
  // that carries both the full key and the request key, so the expected lines show what was passed
  // in.
  const auto moduleFor = [](const std::string& key,
                            const FilterModuleBuilder::Entry&) -> std::shared_ptr<searchkit::FilterModule> {
    if (key.starts_with("unknown")) return nullptr;
    return std::make_shared<searchkit::CheckBoxFilterModule>(key, FilterModuleBuilder::requestKey(key));
  };
  struct Case {
    std::vector<std::string_view> order;
    // False passes no entry at all, the position of a service without a section, and then a known
    // key builds nothing either.
    bool withEntry;
    Names expected;
  };
  // The first case drops both unknown keys and keeps the others in order. The request key is the
  // part after the last underscore, as in filter_a_accId giving accId, and a key without an
  // underscore, "plain", is used whole.
  const std::vector<Case> cases = {
      {{"filter_a_accId", "unknown_x", "filter_hasFlg", "unknown_y", "plain"},
       true,
       {"filter_a_accId accId box", "filter_hasFlg hasFlg box", "plain plain box"}},
      {{"filter_a_accId"}, false, {}},
      {{}, true, {}},
  };
  for (const auto& c : cases) {
    // An entry without any keys still counts as present, so the first case builds its modules from
    // an empty one.
    const auto entry = c.withEntry ? std::optional(FilterModuleBuilder::Entry{}) : std::nullopt;
    EXPECT_EQ(describe(FilterModuleBuilder::build(entry, c.order, moduleFor)), c.expected);
  }
}

// Flags and request filter as made, with two portals of every service stored.
TEST_F(FilterFamilyTest, EachStateStartsWithItsFlagsAndRequestFilter) {
  struct Case {
    std::string service;
    bool emptyRequest;  // else absent
    bool allPortals;
    bool multiPortal;
    int modules;
  };
  // Only Quillo starts with all portals selected, although one of its accounts is flagged. Vaulto
  // has three modules because no team is flagged: the selection falls on a fixed location, which
  // has no folders.
  const std::vector<Case> cases = {
      {"quillos", true, true, true, 8},   {"vaulto", false, false, false, 3},
      {"website", true, false, false, 1}, {"billr", false, false, true, 2},
      {"staffa", true, false, false, 1},  {"chartr", true, false, true, 2},
      {"lorra", true, false, true, 2},
  };
  shipDefault();
  // Two rows for each service, since one alone would become the default itself and the entry for
  // all would not be there.
  for (const std::int64_t id : {1, 2}) {
    const auto order = static_cast<std::int32_t>(id);
    const auto name = "Portal " + std::to_string(id);
    searchkit::QuilloAccounts::make(500 + id, order, 0, name, name + "@kelo.test", id == 1, kUser, context());
    searchkit::VaultoTeams::make("t" + std::to_string(id), order, name, false, 0, kUser, context());
    searchkit::BillrOrgs::make(40 + id, order, name, false, kUser, context());
    searchkit::ChartrWorkspaces::make(80 + id, order, name, 0, false, kUser, context());
    searchkit::UserLorras::make(90 + id, order, 0, name, false, kUser, context());
    searchkit::StaffaDepartments::make(kUser, 20 + id, name, context());
  }
  save();
  // Needed before the states are built, as Vaulto has no modules without an edition.
  searchkit::UserPrefManager::set(searchclient::VaultoEdition::enterprise, kUser);
  // Drops kept states, so the factory builds each one from the rows and the edition stored just
  // above.
  State::reset();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.service);
    const auto state = FilterVCHelper::getFilterViewModelForCurrentService(c.service);
    EXPECT_EQ(state->serviceName(), c.service);
    EXPECT_EQ(state->filtersCount(), c.modules);
    // Present but empty and absent are different answers, so the optional itself is compared and
    // not only its content.
    EXPECT_EQ(state->filterSearchQuery,
              c.emptyRequest ? std::optional(searchkit::FilterResultViewModel::FilterQuery{}) : std::nullopt);
    EXPECT_EQ(state->isMultiPortalSelected, c.allPortals);
    EXPECT_EQ(state->isMultiPortalService, c.multiPortal);
    // Off for each service in the table, even where the portals start as all selected.
    EXPECT_FALSE(state->tempIsMultiPortalSelected);
    EXPECT_FALSE(state->isFilterApplied);
  }
}

}  // namespace
}  // namespace searchkittest
