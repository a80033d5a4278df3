#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/foundation/Console.h"
#include "platform/foundation/DeviceDirectory.h"
#include "platform/objectstore/ManagedObjectContext.h"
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
#include "search_ui/Filters/DateDropDownFilterModule.h"
#include "search_ui/Filters/DropDownFilterModule.h"
#include "search_ui/Filters/EmptyFilterResultViewModel.h"
#include "search_ui/Filters/FilterVCHelper.h"
#include "search_ui/Filters/HelpaFilterResultViewModal.h"
#include "search_ui/Filters/LedgrFilterViewModal.h"
#include "search_ui/Filters/RereverovFilterResultViewModal.h"
#include "search_ui/Filters/SalixFilterResultViewModal.h"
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
  FilterStateTest() {
    auto listeners = std::make_shared<searchkit::SearchKitEventListeners>();
    listeners->setErrorListener(errors);
    searchkit::KeloSearchKit::sharedInstance()->setSearchKitEventListeners(listeners);
    platform::Console::setSink([lines = lines_](std::string_view line) {
      std::lock_guard lock(lines->mutex);
      lines->texts.emplace_back(line);
    });
    State::FilterSections.clear();
  }
  ~FilterStateTest() override {
    platform::objectstore::ManagedObjectContext::setFetchFault({});
    platform::Console::setSink({});
    State::FilterSections.clear();
  }

  static platform::objectstore::ManagedObjectContext& context() {
    return *searchkit::KeloSearchKit::sharedInstance()->coreDataStack()->context();
  }
  static void save() { EXPECT_FALSE(context().save()); }

  long linesHolding(const std::string& text) const {
    std::lock_guard lock(lines_->mutex);
    return std::count_if(lines_->texts.begin(), lines_->texts.end(),
                         [&text](const std::string& line) { return line.find(text) != std::string::npos; });
  }

  // The facade started again for a user whose id is the text.
  static void restartAs(const std::string& kuid) {
    auto config = std::make_shared<searchkit::SearchKitConfig>();
    config->setAuthAdapter(std::make_shared<TokenAdapter>(kuid, "token"));
    searchkit::KeloSearchKit::sharedInstance()->initialize(config,
                                                           searchkit::SearchKitBuildType::unspecified);
  }

  static std::shared_ptr<DropDownFilterModule> dropDown(const searchkit::FilterResultViewModel& state,
                                                        std::size_t at) {
    return at < state.filtersResultArray.size()
               ? std::dynamic_pointer_cast<DropDownFilterModule>(state.filtersResultArray[at])
               : nullptr;
  }

  static constexpr std::int64_t kOther = kUser + 1;
  FilterTestBundle bundle{device.path() / "KeloSearchKit.framework"};
  std::shared_ptr<RecordingErrorListener> errors = std::make_shared<RecordingErrorListener>();

 private:
  struct Lines {
    std::mutex mutex;
    std::vector<std::string> texts;
  };
  std::shared_ptr<Lines> lines_ = std::make_shared<Lines>();
};

// One reader: what it reads, as texts of the ids of its rows in the order read.
struct Reader {
  const char* name;
  std::function<std::optional<Names>()> read;
  Names expected;
  // Picks the current user's rows (by the id's number or text).
  bool ofUser = true;
};

template <class Rows, class Id>
std::optional<Names> idsOf(const Rows& rows, Id id) {
  if (!rows) return std::nullopt;
  Names ids;
  for (const auto& row : *rows) {
    const auto value = std::invoke(id, *row);
    if constexpr (std::is_same_v<std::decay_t<decltype(value)>, std::string>) {
      ids.push_back(value);
    } else {
      ids.push_back(std::to_string(value));
    }
  }
  return ids;
}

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
  LedgrOrgs::make(19, 0, "Theirs", false, other, c);
  LedgrOrgs::make(11, 1, "Books B", false, user, c);
  LedgrOrgs::make(12, 0, "Books A", false, user, c);
  LedgrOrgModules::make(11, 0, 2, "Invoices", false, user, c);
  LedgrOrgModules::make(11, 0, 1, "Contacts", false, user, c);
  LedgrOrgModules::make(11, 0, 3, "Theirs", false, other, c);
  LedgrOrgModules::make(12, 0, 4, "Other org", false, user, c);
  BlastrModules::make(2, 0, "Lists", false, user, c);
  BlastrModules::make(1, 1, "Campaigns", false, user, c);
  BlastrModules::make(3, 0, "Theirs", false, other, c);
  QuilloAccounts::make(509, 0, 0, "Theirs", "them@kelo.test", true, other, c);
  QuilloAccounts::make(501, 1, 0, "Work", "asha@kelo.test", true, user, c);
  QuilloAccounts::make(502, 0, 0, "Home", "home@kelo.test", false, user, c);
  TriboPortals::make(61, 1, "Town", false, user, c);
  TriboPortals::make(62, 0, "Club", false, user, c);
  TriboPortals::make(69, 0, "Theirs", false, other, c);
  HelpaPortals::make(71, 1, "Support", false, user, c);
  HelpaPortals::make(72, 0, "Sales", false, user, c);
  HelpaPortals::make(79, 0, "Theirs", false, other, c);
  UserLorras::make(93, 0, 1, "Team wiki", false, user, c);
  UserLorras::make(91, 2, 0, "Notes", false, user, c);
  UserLorras::make(92, 1, 0, "Drafts", false, user, c);
  UserLorras::make(99, 0, 0, "Theirs", false, other, c);
  ChartrWorkspaces::make(81, 0, "Mine", 0, false, user, c);
  ChartrWorkspaces::make(82, 0, "Shared", 1, false, user, c);
  ChartrWorkspaces::make(89, 0, "Theirs", 1, false, other, c);
  RereverovOrgs::make(31, 1, "Hiring B", user, c);
  RereverovOrgs::make(32, 0, "Hiring A", user, c);
  RereverovOrgs::make(39, 0, "Theirs", other, c);
  RereverovModules::make(31, 1, 301, "Jobs", user, c);
  RereverovModules::make(31, 0, 302, "Candidates", user, c);
  RereverovModules::make(31, 0, 309, "Theirs", other, c);
  BillrOrgs::make(41, 1, "Bills B", false, user, c);
  BillrOrgs::make(42, 0, "Bills A", false, user, c);
  BillrOrgModules::make(41, 0, 3, "Estimates", false, user, c);
  BillrOrgModules::make(41, 0, 5, "Theirs", false, other, c);
  SalixModules::make(3, "Deals", "deals", "Deals", user, c);
  SalixModules::make(2, "Theirs", "theirs", "Theirs", other, c);
  SalixModules::make(1, "Leads", "leads", "Leads", user, c);
  HelpaDepartments::make(702, "Billing", false, 71, c);
  HelpaDepartments::make(701, "Desk", false, 71, c);
  HelpaDepartments::make(703, "Elsewhere", false, 72, c);
  HelpaModules::make(9, "Requests", 71, c);
  HelpaModules::make(4, "Contacts", 71, c);
  QuilloAcntFolders::make(5002, "Sent", 501, c);
  QuilloAcntFolders::make(5001, "Inbox", 501, c);
  QuilloAcntFolders::make(5009, "Theirs", 509, c);
  QuilloAcntTags::make(6001, "Urgent", 501, "red", c);
  StaffaDepartments::make(user, 22, "People", c);
  StaffaDepartments::make(user, 21, "Finance", c);
  StaffaDepartments::make(other, 29, "Theirs", c);
  HelpPageServices::make("b", "Zeta", c);
  HelpPageServices::make("a", "Alpha", c);
  VaultoTeams::make("t1", 1, "Team one", false, 0, user, c);
  VaultoTeams::make("t2", 0, "Team two", false, 0, user, c);
  VaultoTeams::make("t9", 0, "Theirs", false, 0, other, c);
  VaultoFolders::make("f1", 1, "Plans", "t1", user, c);
  VaultoFolders::make("f2", 0, "Drafts", "t2", user, c);
  VaultoFolders::make("f9", 0, "Theirs", "t1", other, c);
}

TEST_F(FilterStateTest, EachReaderGivesTheUsersRowsInItsOrder) {
  seedBothUsers(context(), kUser, kOther);
  save();
  for (const auto& reader : readers()) EXPECT_EQ(reader.read(), reader.expected) << reader.name;
  EXPECT_TRUE(errors->events().empty());
}

TEST_F(FilterStateTest, RowsNotYetStoredAreAnEmptyList) {
  for (const auto& reader : readers()) EXPECT_EQ(reader.read(), Names{}) << reader.name;
}

TEST_F(FilterStateTest, AUserWhoseIdIsNoNumberHasNoRowsAndNothingIsLogged) {
  seedBothUsers(context(), kUser, kOther);
  save();
  restartAs("10O1");
  for (const auto& reader : readers()) {
    EXPECT_EQ(reader.read(), reader.ofUser ? Names{} : reader.expected) << reader.name;
  }
  EXPECT_TRUE(errors->events().empty());
  EXPECT_EQ(linesHolding("Error while fetching"), 0);
}

TEST_F(FilterStateTest, AFailedFetchIsLoggedAndToldOnce) {
  seedBothUsers(context(), kUser, kOther);
  save();
  platform::objectstore::ManagedObjectContext::setFetchFault(
      [](const platform::objectstore::FetchRequest& request) {
        return request.entityName == "LedgrOrgs" ? std::optional(platform::Error("TestStore", 7))
                                                 : std::nullopt;
      });
  EXPECT_EQ(FilterVCHelper::fetchLedgrOrgs(), std::nullopt);
  EXPECT_EQ(errors->events(), Names{"dbRecordFetchFailed()"});
  EXPECT_EQ(linesHolding("Error while fetching data from core data"), 1);
  EXPECT_EQ(linesHolding("TestStore"), 1) << "with the error";
  EXPECT_TRUE(FilterVCHelper::fetchBlastrModules().has_value()) << "other entities still read";

  searchkit::KeloSearchKit::sharedInstance()->setSearchKitEventListeners(nullptr);
  EXPECT_EQ(FilterVCHelper::fetchLedgrOrgs(), std::nullopt) << "without a listener";
  EXPECT_EQ(errors->events().size(), 1U);
}

TEST_F(FilterStateTest, WithoutAStoreReadersAnswerAbsentSilently) {
  searchkit::KeloSearchKit::reset();
  const auto documents = platform::DeviceDirectory::appContainer() / "Documents";
  std::filesystem::remove_all(documents);
  std::ofstream(documents) << "not a folder";
  ASSERT_EQ(searchkit::KeloSearchKit::sharedInstance()->coreDataStack(), nullptr);
  for (const auto& reader : readers()) EXPECT_EQ(reader.read(), std::nullopt) << reader.name;
  EXPECT_EQ(linesHolding("Error while fetching"), 0);
  std::filesystem::remove(documents);
}

TEST_F(FilterStateTest, TheFactoryKeepsOneStatePerServiceWithFilters) {
  const std::vector<std::string> services = {
      "jabbro",  "quillos", "documents", "staffa",    "tribo",  "salix", "helpa", "lorra",
      "website", "buildr",  "chartr",    "rereverov", "blastr", "ledgr", "billr", "vaulto"};
  for (const auto& service : services) {
    const auto made = FilterVCHelper::getFilterViewModelForCurrentService(service);
    EXPECT_EQ(made->serviceName(), service);
    EXPECT_EQ(State::FilterSections.at(service), made);
  }
  int fetches = 0;
  platform::objectstore::ManagedObjectContext::setFetchFault([&fetches](const auto&) {
    ++fetches;
    return std::optional<platform::Error>();
  });
  for (const auto& service : services) {
    EXPECT_EQ(FilterVCHelper::getFilterViewModelForCurrentService(service),
              State::FilterSections.at(service));
  }
  EXPECT_EQ(fetches, 0) << "a kept state reads nothing";

  for (const std::string service : {"all", "personalContacts", "Jabbro", ""}) {
    const auto first = FilterVCHelper::getFilterViewModelForCurrentService(service);
    const auto second = FilterVCHelper::getFilterViewModelForCurrentService(service);
    EXPECT_NE(first, second) << service;
    EXPECT_EQ(first->serviceName(), "");
    EXPECT_EQ(first->filtersCount(), 0);
    EXPECT_TRUE(std::dynamic_pointer_cast<searchkit::EmptyFilterResultViewModel>(first));
  }
  EXPECT_EQ(State::FilterSections.size(), services.size());
}

TEST_F(FilterStateTest, ModuleCountsAndOrdersFollowEachService) {
  seedBothUsers(context(), kUser, kOther);
  save();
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
  EXPECT_EQ(dropDown(*jabbro, 0)->filtersBackUp, (Names{"Every module", "7"}));
  EXPECT_EQ(dropDown(*jabbro, 0)->selectionValueKey, "0");
  EXPECT_TRUE(std::dynamic_pointer_cast<searchkit::DateDropDownFilterModule>(jabbro->filtersResultArray[1]));
  EXPECT_EQ(jabbro->filterSearchQuery, std::optional(searchkit::FilterResultViewModel::FilterQuery{}));
  EXPECT_FALSE(FilterVCHelper::getFilterViewModelForCurrentService("ledgr")->filterSearchQuery.has_value());
}

// Ledgr's organisations: none, one or two; the module list is read for the organisation chosen.
TEST_F(FilterStateTest, LedgrOffersOrganisationsAndTheChosenOnesModules) {
  struct Case {
    std::vector<std::int64_t> orgs;
    Names orgNames;
    std::string defaultOrg;
    Names moduleNames;
  };
  const std::vector<Case> cases = {
      {{}, {}, "", {"Every book", "Reads -1"}},
      {{11}, {"Org 11"}, "11", {"Every book", "Zero", "Contacts", "Nine"}},
      {{11, 12}, {"Every org", "Org 11", "Org 12"}, "all", {"Every book", "Reads -1"}},
  };
  for (const auto& c : cases) {
    context().executeBatchDelete("LedgrOrgs");
    context().executeBatchDelete("LedgrOrgModules");
    for (std::size_t i = 0; i < c.orgs.size(); ++i) {
      searchkit::LedgrOrgs::make(c.orgs[i], static_cast<std::int32_t>(i), "Org " + std::to_string(c.orgs[i]),
                                 false, kUser, context());
    }
    searchkit::LedgrOrgModules::make(11, 0, 0, "Zero", false, kUser, context());
    searchkit::LedgrOrgModules::make(11, 0, 9, "Nine", false, kUser, context());
    searchkit::LedgrOrgModules::make(11, 0, 1, "Contacts", false, kUser, context());
    searchkit::LedgrOrgModules::make(-1, 0, 2, "Reads -1", false, kUser, context());
    save();
    const auto modules = searchkit::LedgrFilterViewModal::createLedgrFilterData();
    ASSERT_EQ(modules.size(), 2U);
    const auto orgs = std::dynamic_pointer_cast<DropDownFilterModule>(modules[0]);
    const auto books = std::dynamic_pointer_cast<DropDownFilterModule>(modules[1]);
    SCOPED_TRACE(c.orgs.size());
    EXPECT_EQ(orgs->filtersBackUp, c.orgNames);
    EXPECT_EQ(orgs->defaultSelectionValueKey, c.defaultOrg);
    EXPECT_EQ(orgs->serverKey, "ledgr_org_id");
    EXPECT_EQ(books->filtersBackUp, c.moduleNames);
    EXPECT_EQ(books->serverKey, "searchin");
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
  auto portals = std::dynamic_pointer_cast<DropDownFilterModule>(
      searchkit::TriboFilterResultViewModal::createTriboFilterData()[0]);
  EXPECT_EQ(portals->filtersBackUp, (Names{"Town"}));
  EXPECT_EQ(portals->selectionValueKey, "61");
  EXPECT_EQ(portals->serverKey, "triboId");

  searchkit::TriboPortals::make(62, 1, "Club", false, kUser, context());
  searchkit::TriboPortals::make(63, 2, "Guild", false, kUser, context());
  save();
  portals = std::dynamic_pointer_cast<DropDownFilterModule>(
      searchkit::TriboFilterResultViewModal::createTriboFilterData()[0]);
  ASSERT_EQ(portals->filtersBackUp.size(), 4U);
  EXPECT_EQ((Names(portals->filtersBackUp.begin() + 1, portals->filtersBackUp.end())),
            (Names{"Town", "Club", "Guild"}));
  EXPECT_EQ(portals->filterNameServerValuePairs.at(portals->filtersBackUp.front()), "0");
  EXPECT_EQ(portals->selectionValueKey, "0");
}

TEST_F(FilterStateTest, HelpasFlaggedPortalGivesItsListsUnderAllPortals) {
  searchkit::HelpaPortals::make(71, 0, "Support", false, kUser, context());
  searchkit::HelpaPortals::make(72, 1, "Sales", true, kUser, context());
  searchkit::HelpaDepartments::make(701, "Desk", false, 71, context());
  searchkit::HelpaDepartments::make(702, "Deals", false, 72, context());
  searchkit::HelpaModules::make(4, "Leads", 72, context());
  save();
  const auto modules = searchkit::HelpaFilterResultViewModal::createHelpaFilterData();
  ASSERT_EQ(modules.size(), 3U);
  const auto portals = std::dynamic_pointer_cast<DropDownFilterModule>(modules[0]);
  EXPECT_EQ(portals->defaultSelectionValueKey, "0");
  EXPECT_EQ(std::dynamic_pointer_cast<DropDownFilterModule>(modules[1])->filtersBackUp,
            (Names{"Every department", "Deals"}));
  EXPECT_EQ(std::dynamic_pointer_cast<DropDownFilterModule>(modules[2])->filterNameServerValuePairs,
            (NameValues{{"Every module", "0"}, {"Leads", "4"}}));
}

TEST_F(FilterStateTest, SalixListsAModuleWithoutQueryNameWithoutAValue) {
  searchkit::SalixModules::make(1, "Leads", "leads", "Leads", kUser, context());
  const auto bare = searchkit::SalixModules::make(2, "Notes", "", "Notes", kUser, context());
  bare->setValue("module_query_name", std::monostate{});
  // A name listed twice: the later row's value, or none, holds.
  const auto again = searchkit::SalixModules::make(3, "Leads", "", "Leads", kUser, context());
  again->setValue("module_query_name", std::monostate{});
  searchkit::SalixModules::make(4, "Deals", "deals", "Deals", kUser, context());
  searchkit::SalixModules::make(5, "Deals", "deals2", "Deals", kUser, context());
  save();
  const auto module = std::dynamic_pointer_cast<DropDownFilterModule>(
      searchkit::SalixFilterResultViewModal::createSalixFilterData()[0]);
  EXPECT_EQ(module->filtersBackUp, (Names{"Every record", "Leads", "Notes", "Leads", "Deals", "Deals"}));
  EXPECT_EQ(module->filterNameServerValuePairs,
            (NameValues{{"Every record", "allcrmmod"}, {"Deals", "deals2"}}));
  EXPECT_EQ(module->selectionValueKey, "allcrmmod");
}

TEST_F(FilterStateTest, RereverovWithoutOrganisationsReadsOrganisationZero) {
  searchkit::RereverovModules::make(0, 0, 300, "Open roles", kUser, context());
  save();
  const auto modules = searchkit::RereverovFilterResultViewModal::createRereverovFilterData();
  ASSERT_EQ(modules.size(), 2U);
  EXPECT_TRUE(dropDown(searchkit::RereverovFilterResultViewModal(), 0)->filtersBackUp.empty());
  EXPECT_EQ(std::dynamic_pointer_cast<DropDownFilterModule>(modules[1])->filtersBackUp,
            (Names{"Every post", "Open roles"}));
  EXPECT_EQ(std::dynamic_pointer_cast<DropDownFilterModule>(modules[1])->serverKey, "rereverovId");
}

// The file-storage modules follow the stored edition, which a user without a numeric id has none of.
TEST_F(FilterStateTest, VaultoModulesFollowTheEditionOfANumericUser) {
  seedBothUsers(context(), kUser, kOther);
  searchkit::VaultoTeams::make("t3", 2, "Team three", true, 0, kUser, context());
  searchkit::VaultoFolders::make("f3", 0, "Specs", "t3", kUser, context());
  save();
  EXPECT_EQ(searchkit::VaultoFilterViewModel().filtersCount(), 0) << "no edition stored yet";
  searchkit::UserPrefManager::set(searchclient::VaultoEdition::enterprise, kUser);
  const searchkit::VaultoFilterViewModel state;
  ASSERT_EQ(state.filtersCount(), 4);
  EXPECT_EQ(dropDown(state, 0)->filtersBackUp.size(), 4U);
  EXPECT_EQ(dropDown(state, 0)->selectionValueKey, "t3") << "the flagged team";
  EXPECT_EQ(dropDown(state, 0)->serverKey, "VT_teamId");
  EXPECT_EQ(dropDown(state, 1)->filterNameServerValuePairs.at("Specs"), "f3");
  EXPECT_EQ(dropDown(state, 1)->serverKey, "VT_folderId");
  EXPECT_EQ(dropDown(state, 2)->serverKey, "searchin");

  restartAs("kelo-1001");
  EXPECT_EQ(searchkit::VaultoFilterViewModel().filtersCount(), 0);
  EXPECT_TRUE(errors->events().empty());
}

}  // namespace
}  // namespace searchkittest
