/*
 * Exercises the rebuilding of filter lists that depend on another choice, such as the folders of a
 * mail account or the modules of an organisation. Each test stores rows or scripts a server reply,
 * builds a filter state by hand, calls a FilterVCHelper reset and compares the option list with
 * three layers of choice: edited, applied and default. Lists read from the store change during the
 * call, while refreshed ones may change later, so those tests hold replies and pump the queue. The
 * fixture swaps in its own option list and texts, which makes the fixed first options known.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "localkelo/search/SearchScript.h"
#include "localkelo/search/SearchService.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Error.h"
#include "platform/foundation/StringsTableCache.h"
#include "platform/objectstore/ManagedObjectContext.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewDataSource.h"
#include "platform/ui/TableViewDelegate.h"
#include "platform/ui/Window.h"
#include "search_ui/Constants/FilterConstants.h"
#include "search_ui/Constants/I18NUtil.h"
#include "search_ui/DataStore/BillrOrgModules.h"
#include "search_ui/DataStore/ChartrWorkspaces.h"
#include "search_ui/DataStore/CoreDataStack.h"
#include "search_ui/DataStore/HelpaDepartments.h"
#include "search_ui/DataStore/HelpaModules.h"
#include "search_ui/DataStore/LedgrOrgModules.h"
#include "search_ui/DataStore/QuilloAcntFolders.h"
#include "search_ui/DataStore/QuilloAcntTags.h"
#include "search_ui/DataStore/RereverovModules.h"
#include "search_ui/DataStore/UserLorras.h"
#include "search_ui/DataStore/VaultoFolders.h"
#include "search_ui/Filters/CheckBoxFilterModule.h"
#include "search_ui/Filters/DateDropDownFilterModule.h"
#include "search_ui/Filters/DateFilterNameAndValueModule.h"
#include "search_ui/Filters/DropDownFilterModule.h"
#include "search_ui/Filters/FilterVCHelper.h"
#include "search_ui/KeloSearchKit.h"
#include "search_ui/Resources.h"
#include "search_ui/SearchResults/MultiPortalUtil.h"
#include "search_ui/UserPrefManager.h"
#include "search_ui/Views/FilterVCViews/FilterVCListViewTitle.h"
#include "tests/search_ui/KitStoreFixture.h"

namespace searchkittest {
namespace {

using searchkit::DropDownFilterModule;
using searchkit::FilterResetMode;
using searchkit::FilterVCHelper;
using Titles = searchkit::I18NUtil::FilterVC;

// The option list of these tests: the first options of the dependent modules.
constexpr const char* kOptionList = R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict>
 <key>quillo</key><dict>
  <key>searchsdk_filter_quillo_folder_folderId</key><array><string>allfolders</string></array>
  <key>searchsdk_filter_quillo_tag_labelId</key><array><string>alltags</string></array>
  <key>searchsdk_filter_daterange</key><array><string>alldays</string><string>today</string></array>
 </dict>
 <key>helpa</key><dict>
  <key>searchsdk_filter_helpa_deptId</key><array><string>0</string></array>
  <key>searchsdk_filter_helpa_moduleId</key><array><string>0</string></array>
 </dict>
 <key>ledgr</key><dict><key>searchsdk_filter_ledgr_module_searchin</key><array><string>all</string></array></dict>
 <key>billr</key><dict><key>searchsdk_filter_billr_module_searchin</key><array><string>all</string></array></dict>
 <key>rereverov</key><dict>
  <key>searchsdk_filter_rereverov_module_rereverov_id</key><array><string>0</string></array>
 </dict>
 <key>vaulto</key><dict>
  <key>searchsdk_filter_vaulto_teamfolders</key><array><string>allfolders</string></array>
  <key>searchsdk_filter_vaulto_locations</key><array><string>0</string></array>
 </dict>
</dict></plist>)";

// Each key is an option-list key, an underscore and the option's value; the text is the name
// shown. So "allfolders" under searchsdk_filter_quillo_folder_folderId appears as "All Folders",
// and a rebuilt list holds that name paired with the value "allfolders".
constexpr const char* kStrings = R"("searchsdk_filter_quillo_folder_folderId_allfolders" = "All Folders";
"searchsdk_filter_quillo_tag_labelId_alltags" = "All Tags";
"searchsdk_filter_ledgr_module_searchin_all" = "All Modules";
"searchsdk_filter_billr_module_searchin_all" = "All Modules";
"searchsdk_filter_helpa_moduleId_0" = "All Modules";
"searchsdk_filter_helpa_deptId_0" = "All Departments";
"searchsdk_filter_rereverov_module_rereverov_id_0" = "All Modules";
"searchsdk_filter_vaulto_teamfolders_allfolders" = "All Folders";
"searchsdk_filter_vaulto_locations_0" = "All Locations";
)";

// A filter state of the test's own making.
class TestFilters final : public searchkit::FilterResultViewModel {
 public:
  explicit TestFilters(std::string service) : service_(std::move(service)) {}
  std::string serviceName() const override { return service_; }

 private:
  std::string service_;
};

// The first option becomes the default choice, and an empty option list gives a default with empty
// name and value. Names keep their order in the vector, while values are found by name, so two
// options of the same name would share the later value.
std::shared_ptr<DropDownFilterModule> dropDown(
    const std::string& title, const std::string& key,
    const std::vector<std::pair<std::string, std::string>>& options) {
  std::vector<std::string> names;
  DropDownFilterModule::NamesToValues values;
  for (const auto& [name, value] : options) {
    names.push_back(name);
    values[name] = value;
  }
  const auto first = options.empty() ? std::pair<std::string, std::string>{} : options.front();
  return std::make_shared<DropDownFilterModule>(
      title, key, searchkit::FilterNameAndValueModule(first.first, first.second), names, values);
}

// Sets the edited and the applied layer together, as if the user had chosen and confirmed, and
// leaves the default layer at the first option. A test that needs an unconfirmed edit changes the
// selection fields afterwards.
void apply(DropDownFilterModule& module, const std::string& name, const std::string& value) {
  module.currentDefaultSelectionValueName = module.selectionValueName = name;
  module.currentDefaultSelectionValuekey = module.selectionValueKey = value;
}

// A name and value pair from one layer of a module. The three readers below return the edited, the
// applied and the default layer in this form, so that one comparison covers both halves and
// PrintTo can show a mismatch as name=value.
struct Choice {
  std::string name;
  std::string value;
  bool operator==(const Choice&) const = default;
};
Choice edited(const DropDownFilterModule& module) {
  return {module.selectionValueName, module.selectionValueKey};
}
Choice applied(const DropDownFilterModule& module) {
  return {module.currentDefaultSelectionValueName, module.currentDefaultSelectionValuekey};
}
Choice byDefault(const DropDownFilterModule& module) {
  return {module.defaultSelectionValueName, module.defaultSelectionValueKey};
}
void PrintTo(const Choice& choice, std::ostream* out) { *out << choice.name << '=' << choice.value; }

// Runs the kit on a temporary bundle with the option list and texts above. The bundle, the text
// caches and the fetch fault are shared by the whole process, so the destructor puts them back for
// the next test.
class FilterResets : public KitStoreFixture {
 protected:
  FilterResets() : bundleDirectory_(device.path() / "FilterBundle") {
    // Work begun by the kit's start has to finish first; otherwise it could still read texts or
    // store widget rows after the bundle is swapped and the rows are deleted below.
    waitUntilIdle();
    std::filesystem::create_directories(bundleDirectory_ / "en.lproj");
    std::ofstream(bundleDirectory_ / "FilterProperties.plist") << kOptionList;
    std::ofstream(bundleDirectory_ / "en.lproj" / "KeloSearchKit.strings") << kStrings;
    // The store's model stays the kit's own.
    std::filesystem::create_directory_symlink(searchkit::resourcesDirectory() / "KeloSearchKitModel.momd",
                                              bundleDirectory_ / "KeloSearchKitModel.momd");
    // The directory is filled before it becomes the framework bundle, and the caches are dropped
    // after that, so the next lookup reads the new files rather than texts kept from the kit's own
    // bundle.
    searchkit::KeloSearchKit::setFrameworkBundle(platform::Bundle(bundleDirectory_));
    forgetTexts();
    // The widget data of the start stands in for nobody here: each test stores its own rows.
    for (const auto* entity : {"ChartrWorkspaces", "UserLorras"}) context().executeBatchDelete(entity);
  }
  ~FilterResets() override {
    platform::objectstore::ManagedObjectContext::setFetchFault(nullptr);
    searchkit::KeloSearchKit::setFrameworkBundle(std::nullopt);
    forgetTexts();
  }

  // Texts are cached in three places. After a change of bundle all three must be emptied, or names
  // from the former bundle would turn up in the rebuilt lists.
  static void forgetTexts() {
    platform::StringsTableCache::shared().reset();
    searchkit::I18NUtil::reset();
    searchkit::FilterConstants::Values::reset();
  }
  static platform::objectstore::ManagedObjectContext& context() {
    // Looked up on each call rather than stored, so it follows the shared kit instance.
    return *searchkit::KeloSearchKit::sharedInstance()->coreDataStack()->context();
  }
  static void save() { searchkit::KeloSearchKit::sharedInstance()->coreDataStack()->saveContext(); }
  // Reads of the entity fail from now on.
  static void failReadsOf(const std::string& entity) {
    platform::objectstore::ManagedObjectContext::setFetchFault(
        [entity](const platform::objectstore::FetchRequest& request) -> std::optional<platform::Error> {
          // Returning no error lets a read of another entity go ahead, so just the named one
          // fails.
          if (request.entityName != entity) return std::nullopt;
          return platform::Error::withDescription("test", 1, "unreadable");
        });
  }
  // The reply is registered under the account number as text. The body is a JSON array of
  // "id,name" strings: "11,Inbox" becomes the option Inbox with the value "11".
  void serveFolders(std::int64_t account, const std::string& body) {
    localkelo::Response reply;
    reply.body = body;
    kelo.searchService().setServiceDataReply("fetchMailFolderDetails", std::to_string(account), reply);
  }
  localkelo::SearchScript& serviceData() { return kelo.searchService().serviceDataScript(); }

 private:
  std::filesystem::path bundleDirectory_;
};

// The modules read synchronously: the fixed options first, then the rows of this user's
// organisation; `Default` takes the first option (Billr's also into the applied layer).
TEST_F(FilterResets, OrganisationModulesAreRebuiltPerMode) {
  constexpr std::int64_t kOrg = 501;
  // The second user gets the same Ledgr and Billr rows in the same organisation. A rebuild that
  // ignored the user would list Estimates, Everything and Invoices twice.
  for (const std::int64_t kuid : {kUser, kUser + 1}) {
    searchkit::LedgrOrgModules::make(kOrg, 1, 3, "Estimates", false, kuid, context());
    searchkit::LedgrOrgModules::make(kOrg, 2, 9, "Everything", false, kuid, context());
    searchkit::BillrOrgModules::make(kOrg, 1, 2, "Invoices", false, kuid, context());
  }
  searchkit::RereverovModules::make(kOrg, 1, 77, "Boards", kUser, context());
  save();
  // One service per case. The expected names and values are parallel vectors that start with the
  // fixed option, and the lambda hides which helper is called. Values need not be unique: in Ledgr
  // both All Modules and Everything map to "all".
  struct Case {
    std::string service;
    std::string title;
    std::function<void(const std::shared_ptr<TestFilters>&, FilterResetMode)> rebuild;
    std::vector<std::string> names;
    std::vector<std::string> values;
    bool appliedFollowsInDefault;
  };
  const std::vector<Case> cases = {
      {"ledgr",
       Titles::Ledgr::Modules::modules(),
       [](const auto& filters, FilterResetMode mode) {
         FilterVCHelper::reSetLedgrModules(filters, kOrg, nullptr, mode);
       },
       {"All Modules", "Estimates", "Everything"},
       {"all", "estimates", "all"},
       false},
      {"billr",
       Titles::Billr::Modules::modules(),
       [](const auto& filters, FilterResetMode mode) {
         FilterVCHelper::reSetBillrModules(filters, kOrg, nullptr, mode);
       },
       {"All Modules", "Invoices"},
       {"all", "invoices"},
       true},
      {"rereverov",
       Titles::Rereverov::Modules::modules(),
       [](const auto& filters, FilterResetMode mode) {
         FilterVCHelper::reSetRereverovModules(filters, kOrg, nullptr, mode);
       },
       {"All Modules", "Boards"},
       {"0", "77"},
       false},
  };
  for (const auto& test : cases) {
    for (const auto mode : {FilterResetMode::Default, FilterResetMode::CurrentDefaultSelection}) {
      SCOPED_TRACE(test.service +
                   (mode == FilterResetMode::Default ? " Default" : " CurrentDefaultSelection"));
      auto filters = std::make_shared<TestFilters>(test.service);
      // The module starts with a different choice in each role: the default is Old, while the
      // applied and edited ones are Gone. Neither is among the rebuilt options, so the checks can
      // tell a layer that was kept from one that was set.
      const auto module = dropDown(test.title, "searchin", {{"Old", "old"}, {"Gone", "gone"}});
      apply(*module, "Gone", "gone");
      // An unrelated list stands first, so a helper that simply took the first module would leave
      // this one unchanged and fail the test.
      filters->filtersResultArray = {dropDown("Other", "x", {{"A", "a"}}), module};
      test.rebuild(filters, mode);
      EXPECT_EQ(module->filtersBackUp, test.names);
      EXPECT_EQ(module->searchResults, test.names);
      std::vector<std::string> values;
      // The lookup throws if a listed name has no value, which also catches a name list and a
      // value map that were not rebuilt together.
      for (const auto& name : test.names) values.push_back(module->filterNameServerValuePairs.at(name));
      EXPECT_EQ(values, test.values);
      const Choice first{test.names[0], test.values[0]};
      const Choice gone{"Gone", "gone"};
      // CurrentDefaultSelection keeps the choice even though Gone is no longer an option. Default
      // moves the edited layer to the first option, and for Billr the applied layer as well.
      EXPECT_EQ(edited(*module), mode == FilterResetMode::Default ? first : gone);
      EXPECT_EQ(applied(*module),
                mode == FilterResetMode::Default && test.appliedFollowsInDefault ? first : gone);
      // The default layer keeps Old in both modes, although the option list no longer contains it.
      EXPECT_EQ(byDefault(*module), (Choice{"Old", "old"}));
    }
  }
}

TEST_F(FilterResets, AFailedReadLeavesTheModuleAndAnEmptyOneKeepsTheFixedOptions) {
  auto filters = std::make_shared<TestFilters>("ledgr");
  const auto module = dropDown(Titles::Ledgr::Modules::modules(), "searchin", {{"Old", "old"}});
  filters->filtersResultArray = {module};
  // The two outcomes differ: a read that fails leaves the old options in place, whereas a read
  // that succeeds without rows, as for organisation 404, replaces them with the fixed option
  // alone.
  failReadsOf("LedgrOrgModules");
  FilterVCHelper::reSetLedgrModules(filters, 501, nullptr, FilterResetMode::Default);
  EXPECT_EQ(module->filtersBackUp, std::vector<std::string>{"Old"});
  platform::objectstore::ManagedObjectContext::setFetchFault(nullptr);
  FilterVCHelper::reSetLedgrModules(filters, 404, nullptr, FilterResetMode::Default);
  EXPECT_EQ(module->filtersBackUp, std::vector<std::string>{"All Modules"});
  EXPECT_EQ(edited(*module), (Choice{"All Modules", "all"}));
}

// The mail folders and tags come from the store's refresh: at once when stored, later from the
// server; only the latest refresh of a module counts, and a failed one changes nothing.
class QuilloResets : public FilterResets {
 protected:
  // The account list comes first, so folders are section 1 and tags section 2; the spinner test
  // relies on that. Both dependent lists start with an applied choice that no refreshed list
  // contains.
  QuilloResets() {
    folders = dropDown(Titles::Quillo::Modules::folder(), "folderId", {{"Old folder", "1"}});
    tags = dropDown(Titles::Quillo::Modules::tags(), "labelId", {{"Old tag", "2"}});
    apply(*folders, "Old folder", "1");
    apply(*tags, "Old tag", "2");
    filters->filtersResultArray = {
        dropDown(Titles::Quillo::Modules::account(), "accId", {{"a@kelo.test", "8"}}), folders, tags};
  }
  // Passes no table, so these tests look at the modules alone, without spinners or section
  // reloads.
  void reset(std::int64_t account, FilterResetMode mode) {
    FilterVCHelper::resetFoldersAndTagsForQuillo(filters, account, "", nullptr, mode);
  }

  std::shared_ptr<TestFilters> filters = std::make_shared<TestFilters>("quillos");
  std::shared_ptr<DropDownFilterModule> folders;
  std::shared_ptr<DropDownFilterModule> tags;
};

TEST_F(QuilloResets, StoredRowsAnswerDuringTheCallAndTagsIgnoreTheMode) {
  searchkit::QuilloAcntFolders::make(11, "Inbox", 8, context());
  searchkit::QuilloAcntTags::make(21, "Urgent", 8, "#f00", context());
  save();
  // Nothing is pumped between this call and the checks, which is what proves that stored rows are
  // applied before it returns. The mode asks to keep the applied choice: folders obey and stay at
  // Old folder, tags go to All Tags.
  reset(8, FilterResetMode::CurrentDefaultSelection);
  EXPECT_EQ(folders->filtersBackUp, (std::vector<std::string>{"All Folders", "Inbox"}));
  EXPECT_EQ(folders->filterNameServerValuePairs.at("Inbox"), "11");
  EXPECT_EQ(edited(*folders), (Choice{"Old folder", "1"}));
  EXPECT_EQ(tags->filtersBackUp, (std::vector<std::string>{"All Tags", "Urgent"}));
  EXPECT_EQ(edited(*tags), (Choice{"All Tags", "alltags"}));
}

TEST_F(QuilloResets, AHeldRefreshAppliesWhenItAnswers) {
  serveFolders(8, R"(["11,Inbox"])");
  serviceData().holdNext();
  reset(8, FilterResetMode::Default);
  // Waiting for the held request shows that the refresh has really started. Without it, the
  // unchanged list below could just mean that nothing had been sent yet.
  ASSERT_TRUE(pumpUntil([&] { return serviceData().heldCount() == 1; }));
  EXPECT_EQ(folders->filtersBackUp, std::vector<std::string>{"Old folder"}) << "unchanged until the answer";
  serviceData().releaseHeld();
  // Two entries are the fixed All Folders and the served Inbox.
  ASSERT_TRUE(pumpUntil([&] { return folders->filtersBackUp.size() == 2; }));
  EXPECT_EQ(edited(*folders), (Choice{"All Folders", "allfolders"}));
}

TEST_F(QuilloResets, AFailedRefreshLeavesTheModules) {
  // One failure for the folder request and one for the tag request.
  serviceData().failNext(500);
  serviceData().failNext(500);
  reset(8, FilterResetMode::Default);
  // Both failures must have been handled before the checks; read straight after the call, the old
  // lists would prove nothing.
  waitUntilIdle();
  EXPECT_EQ(folders->filtersBackUp, std::vector<std::string>{"Old folder"});
  EXPECT_EQ(edited(*folders), (Choice{"Old folder", "1"}));
  EXPECT_EQ(tags->filtersBackUp, std::vector<std::string>{"Old tag"});
}

// Account 8, then 9 before 8's answer: 8's folders never land under 9.
TEST_F(QuilloResets, AnAnswerToAnEarlierAccountIsDropped) {
  serveFolders(8, R"(["11,Inbox of 8"])");
  searchkit::QuilloAcntFolders::make(31, "Inbox of 9", 9, context());
  searchkit::QuilloAcntTags::make(41, "Tag of 9", 9, "#0f0", context());
  save();
  // Both requests for account 8 are held, folders and tags, so their answers can be let go after
  // the switch to account 9.
  serviceData().holdNext();
  serviceData().holdNext();
  reset(8, FilterResetMode::Default);
  ASSERT_TRUE(pumpUntil([&] { return serviceData().heldCount() == 2; }));
  // Account 9 has stored rows, so its lists are in place as soon as the call returns, while the
  // answers for 8 are still outstanding.
  reset(9, FilterResetMode::Default);
  EXPECT_EQ(folders->filtersBackUp, (std::vector<std::string>{"All Folders", "Inbox of 9"}));
  // Releases the held replies until none is left. The wait after it gives the late answers time to
  // arrive; if they were applied, Inbox of 8 would replace Inbox of 9.
  while (serviceData().releaseHeld()) {
  }
  waitUntilIdle();
  EXPECT_EQ(folders->filtersBackUp, (std::vector<std::string>{"All Folders", "Inbox of 9"}));
  EXPECT_EQ(edited(*folders), (Choice{"All Folders", "allfolders"}));
  EXPECT_EQ(tags->filtersBackUp, (std::vector<std::string>{"All Tags", "Tag of 9"}));
}

// The filter screen's table: one list title header per module, asked for again on each reload.
class HeaderTable final : public platform::ui::TableViewDataSource, public platform::ui::TableViewDelegate {
 public:
  explicit HeaderTable(int sections) : sections_(sections) {}
  int numberOfSections(platform::ui::TableView&) override { return sections_; }
  int numberOfRows(platform::ui::TableView&, int) override { return 0; }
  std::shared_ptr<platform::ui::TableViewCell> cellForRow(platform::ui::TableView&,
                                                          const platform::ui::IndexPath&) override {
    return nullptr;
  }
  // Counts every request but hands out the same header for a section each time. The test can
  // therefore keep one header pointer and watch its spinner across reloads, while the count shows
  // whether the section was drawn again.
  std::shared_ptr<platform::ui::View> viewForHeader(platform::ui::TableView&, int section) override {
    ++headersAsked[section];
    auto& header = headers_[section];
    if (!header) header = std::make_shared<searchkit::FilterVCListViewTitle>();
    return header;
  }
  double heightForHeader(platform::ui::TableView&, int) override {
    return searchkit::FilterVCListViewTitle::kHeight;
  }

  std::map<int, int> headersAsked;

 private:
  int sections_;
  std::map<int, std::shared_ptr<searchkit::FilterVCListViewTitle>> headers_;
};

// With a table, the folder section's spinner runs until the refresh answers; a changed list is
// drawn again, a failed refresh only stops the spinner.
TEST_F(QuilloResets, TheSectionSpinnerRunsUntilTheAnswerAndAChangeReloadsTheSection) {
  // Both passes share the fixture's modules, so the failing pass starts from the lists the
  // answered pass left. Table, source and header are new in each pass.
  for (const bool fails : {false, true}) {
    SCOPED_TRACE(fails ? "failed refresh" : "answered refresh");
    const auto source = std::make_shared<HeaderTable>(3);
    const auto table = std::make_shared<platform::ui::TableView>(platform::ui::Rect(0, 0, 320, 1000));
    const auto window = std::make_shared<platform::ui::Window>();
    window->addSubview(table);
    table->setDataSource(source);
    table->setDelegate(source);
    table->reloadData();
    table->layoutIfNeeded();
    const auto header = std::dynamic_pointer_cast<searchkit::FilterVCListViewTitle>(table->headerView(1));
    ASSERT_TRUE(header);
    // Taken after the first layout, so that just the requests caused by the refresh are counted.
    // Section 1 holds the folders.
    const int asked = source->headersAsked[1];
    // Account 9 has no folders on the server.
    serveFolders(8, R"(["11,Inbox"])");
    serviceData().holdNext();
    serviceData().holdNext();
    FilterVCHelper::resetFoldersAndTagsForQuillo(filters, fails ? 9 : 8, "", table, FilterResetMode::Default);
    // Waits for both conditions at once: the two requests are held, and the spinner has started.
    // It has to be seen running before the release, or the later check that it stopped would be
    // empty.
    ASSERT_TRUE(pumpUntil(
        [&] { return serviceData().heldCount() == 2 && header->activityIndicator->isAnimating(); }));
    EXPECT_FALSE(header->activityIndicator->isHidden());
    while (serviceData().releaseHeld()) {
    }
    ASSERT_TRUE(pumpUntil([&] { return !header->activityIndicator->isAnimating(); }));
    // The spinner's stop need not be the last step, so remaining work is run before the header
    // count is read. This matters most for the failed refresh, where the count must not have
    // grown.
    waitUntilIdle();
    EXPECT_TRUE(header->activityIndicator->isHidden());
    // With one request before the refresh, an answered one needs at least two, and a failed one
    // must still show one.
    EXPECT_EQ(source->headersAsked[1] > asked, !fails) << "the section is drawn again only after a change";
  }
}

// Departments read at once; modules from the refresh, always at their first option, and from
// the fixed options alone when the refresh fails.
TEST_F(FilterResets, HelpaDepartmentsAndModules) {
  for (const bool fails : {false, true}) {
    SCOPED_TRACE(fails ? "failed refresh" : "answered refresh");
    // A portal of its own each time, as the answered modules are stored.
    const std::int64_t portal = fails ? 71 : 70;
    searchkit::HelpaDepartments::make(5, "Support", false, portal, context());
    save();
    auto filters = std::make_shared<TestFilters>("helpa");
    const auto departments = dropDown(Titles::Helpa::Modules::department(), "deptId", {{"Old", "9"}});
    const auto modules = dropDown(Titles::Helpa::Modules::modules(), "moduleId", {{"Old module", "3"}});
    apply(*departments, "Old", "9");
    apply(*modules, "Old module", "3");
    filters->filtersResultArray = {departments, modules};
    localkelo::Response reply;
    reply.body = R"({"4": "Tickets"})";
    kelo.searchService().setServiceDataReply("fetchHelpaModuleDetails", std::to_string(portal), reply);
    // One failure is enough here: the departments come from the store, so the modules' request is
    // the one that fails. The reply registered above is then not used.
    if (fails) serviceData().failNext(500);
    // This mode would normally keep the applied choices. Departments do stay at Old, but the
    // modules move to All Modules in both passes.
    FilterVCHelper::reSetHelpaDepartmentAndModules(filters, portal, nullptr,
                                                   FilterResetMode::CurrentDefaultSelection);
    EXPECT_EQ(departments->filtersBackUp, (std::vector<std::string>{"All Departments", "Support"}));
    EXPECT_EQ(edited(*departments), (Choice{"Old", "9"}));
    // The first entry turns from Old module into All Modules in either outcome, so this works as
    // the signal for success and failure alike. The wait after it lets the list settle before its
    // full content is compared.
    ASSERT_TRUE(pumpUntil([&] { return modules->filtersBackUp.front() == "All Modules"; }));
    waitUntilIdle();
    EXPECT_EQ(modules->filtersBackUp, (fails ? std::vector<std::string>{"All Modules"}
                                             : std::vector<std::string>{"All Modules", "Tickets"}));
    EXPECT_EQ(edited(*modules), (Choice{"All Modules", "0"}));
  }
}

class VaultoResets : public FilterResets {
 protected:
  // The edition is stored per user and decides which steps reSetVaultoFolders takes, so it must be
  // set before the call.
  void useEdition(searchclient::VaultoEdition edition) { searchkit::UserPrefManager::set(edition, kUser); }
  std::shared_ptr<TestFilters> filters = std::make_shared<TestFilters>("vaulto");
};

TEST_F(VaultoResets, EnterpriseAddsTeamFoldersAfterTheFirstModuleAndDropsEmptyLists) {
  useEdition(searchclient::VaultoEdition::enterprise);
  // Two rows for the same team, one of them owned by another user; just Designs may appear.
  searchkit::VaultoFolders::make("f1", 1, "Designs", "t1", kUser, context());
  searchkit::VaultoFolders::make("f2", 1, "Not mine", "t1", kUser + 1, context());
  save();
  const auto locations = dropDown(Titles::Vaulto::Modules::locations(), "VT_teamId", {{"Team 1", "t1"}});
  const auto empty = dropDown("Nothing", "nothing", {});
  const auto fileType = dropDown(Titles::Vaulto::Modules::fileType(), "type", {{"All", "all"}});
  filters->filtersResultArray = {locations, empty, fileType};
  FilterVCHelper::reSetVaultoFolders(filters, "t1", nullptr, FilterResetMode::Default);
  // Still three entries, but not the same ones: the list without options was removed and the new
  // team-folder list was put in at index 1.
  ASSERT_EQ(filters->filtersResultArray.size(), 3U);
  EXPECT_EQ(filters->filtersResultArray[0], locations);
  const auto teamFolders = std::dynamic_pointer_cast<DropDownFilterModule>(filters->filtersResultArray[1]);
  ASSERT_TRUE(teamFolders);
  EXPECT_EQ(teamFolders->filterName, Titles::Vaulto::Modules::teamFolders());
  EXPECT_EQ(teamFolders->serverKey, "VT_folderId");
  EXPECT_EQ(teamFolders->filtersBackUp, (std::vector<std::string>{"All Folders", "Designs"}));
  EXPECT_EQ(byDefault(*teamFolders), (Choice{"All Folders", "allfolders"}));
  EXPECT_EQ(filters->filtersResultArray[2], fileType) << "the empty list is gone";

  FilterVCHelper::reSetVaultoFolders(filters, "t2", nullptr, FilterResetMode::Default);
  // Compares pointers, so the surviving modules must be the same objects and not copies. The
  // team-folder list added by the previous call has been removed again, as t2 has no stored
  // folders.
  EXPECT_EQ(filters->filtersResultArray, (searchkit::FilterResultViewModel::Modules{locations, fileType}))
      << "a team without folders has no team-folder module";
  FilterVCHelper::reSetVaultoFolders(filters, "t1", nullptr, FilterResetMode::Default);
  EXPECT_EQ(filters->filtersResultArray.size(), 3U) << "built again";

  filters->filtersResultArray.clear();
  FilterVCHelper::reSetVaultoFolders(filters, "t1", nullptr, FilterResetMode::Default);
  EXPECT_EQ(filters->filtersResultArray.size(), 1U) << "an empty list gets it first";
}

TEST_F(VaultoResets, ATeamWithoutFoldersGetsThePlaceholders) {
  useEdition(searchclient::VaultoEdition::team);
  const auto teamFolders = dropDown(Titles::Vaulto::Modules::teamFolders(), "VT_folderId", {{"Old", "o"}});
  filters->filtersResultArray = {dropDown(Titles::Vaulto::Modules::teams(), "VT_teamId", {{"Team", "t9"}}),
                                 teamFolders};
  // No folders are stored for t9. The placeholder replaces the edited choice even though this mode
  // otherwise keeps choices, and here it goes into the default layer too.
  FilterVCHelper::reSetVaultoFolders(filters, "t9", nullptr, FilterResetMode::CurrentDefaultSelection);
  EXPECT_EQ(edited(*teamFolders), (Choice{"Empty", "allfolders"}));
  EXPECT_EQ(byDefault(*teamFolders), (Choice{"Empty", "allfolders"}));
  EXPECT_TRUE(teamFolders->filtersBackUp.empty());
  EXPECT_EQ(filters->filtersResultArray.size(), 2U) << "the team edition keeps empty lists";

  const auto locations =
      dropDown(Titles::Vaulto::Modules::teamFolderLocations(), "VT_folderId", {{"Old", "o"}});
  // The braces copy the teams module before the old vector is replaced, so reading element 0 on
  // the right-hand side is valid.
  filters->filtersResultArray = {filters->filtersResultArray[0], locations};
  FilterVCHelper::reSetVaultoFolders(filters, "t9", nullptr, FilterResetMode::Default);
  // The module's title selects the placeholder: a team-folder list gets "Empty", a folder-location
  // list gets "-", both with the value "allfolders".
  EXPECT_EQ(edited(*locations), (Choice{"-", "allfolders"}));
  EXPECT_EQ(byDefault(*locations), (Choice{"Old", "o"})) << "the default layer is not touched";
}

// A user id that is no number has no edition: neither edition's steps run.
TEST_F(VaultoResets, AnUnreadableUserHasNoEdition) {
  useEdition(searchclient::VaultoEdition::enterprise);
  // The edition was stored for the numeric user, and the kit is then restarted with an id that
  // cannot be parsed, so that setting must not be picked up.
  startKit("not-a-number");
  auto single = std::make_shared<TestFilters>("vaulto");
  const auto locations = dropDown(Titles::Vaulto::Modules::teamFolderLocations(), "x", {{"Old", "o"}});
  const auto empty = dropDown("Nothing", "nothing", {});
  // One module for each edition's step: the enterprise step would remove the list without options,
  // and the team step would put a placeholder on the locations. Both modules must come through
  // unchanged.
  single->filtersResultArray = {locations, empty};
  FilterVCHelper::reSetVaultoFolders(single, "t1", nullptr, FilterResetMode::Default);
  EXPECT_EQ(single->filtersResultArray, (searchkit::FilterResultViewModel::Modules{locations, empty}));
  EXPECT_EQ(locations->filtersBackUp, std::vector<std::string>{"Old"});
}

// Back drops the choices not applied; reset goes to the defaults. The parents' rebuilds follow.
TEST_F(FilterResets, BackAndResetOfTheWholeService) {
  constexpr std::int64_t kOrg = 502;
  searchkit::RereverovModules::make(kOrg, 1, 70, "Boards", kUser, context());
  save();
  auto filters = std::make_shared<TestFilters>("rereverov");
  filters->isMultiPortalService = true;
  const auto orgs =
      dropDown(Titles::Rereverov::Modules::orgs(), "org_id", {{"First org", "501"}, {"Org", "502"}});
  // The applied organisation, 502, differs from the default, 501, and has the stored Boards row.
  // The resulting module list therefore reveals which of the two a rebuild used.
  apply(*orgs, "Org", "502");
  const auto modules = dropDown(Titles::Rereverov::Modules::modules(), "rereverov_id", {{"Old", "1"}});
  apply(*modules, "Old", "1");
  const auto checkBox = std::make_shared<searchkit::CheckBoxFilterModule>("Box", "box");
  checkBox->defaultStatus = checkBox->currentDefaultStatus = true;
  const auto date = std::make_shared<searchkit::DateDropDownFilterModule>(
      Titles::Date::dateModuleName(), "from", "to",
      searchkit::DateFilterNameAndValueModule(searchkit::DateFilterType::allDays, std::nullopt, std::nullopt),
      std::vector<std::string>{"All days", "Today"},
      searchkit::DropDownFilterModule::NamesToValues{{"All days", "alldays"}, {"Today", "today"}},
      std::vector<searchkit::DateFilterType>{searchkit::DateFilterType::allDays,
                                             searchkit::DateFilterType::today});
  date->currentDefaultSelection_DateType = searchkit::DateFilterType::today;
  filters->filtersResultArray = {orgs, modules, checkBox, date};

  // Just the name is edited; the value stays "502". Going back must restore the pair from the
  // applied layer.
  orgs->selectionValueName = "First org";
  checkBox->selectionStatus = false;
  FilterVCHelper::resetBackToDefaultState(filters);
  EXPECT_EQ(edited(*orgs), (Choice{"Org", "502"}));
  EXPECT_EQ(modules->filtersBackUp, (std::vector<std::string>{"All Modules", "Boards"}))
      << "of the applied org";
  // The modules' own applied choice survives going back, although Old is not in the rebuilt list.
  EXPECT_EQ(edited(*modules), (Choice{"Old", "1"}));
  EXPECT_TRUE(checkBox->selectionStatus);
  EXPECT_EQ(date->selection_DateType, searchkit::DateFilterType::today);
  // The key was built as "from" above, so the reset also writes the date module's server key.
  EXPECT_EQ(date->fromDateServerKey, "fromdate");

  FilterVCHelper::resetService(filters);
  // resetService sets this flag for a state marked as a multi-portal service. The organisation
  // returns to 501, which has no stored modules, so the fixed option is all that remains.
  EXPECT_TRUE(filters->isMultiPortalSelected);
  EXPECT_EQ(edited(*orgs), (Choice{"First org", "501"}));
  EXPECT_EQ(modules->filtersBackUp, std::vector<std::string>{"All Modules"}) << "of the first org";
  EXPECT_EQ(edited(*modules), (Choice{"All Modules", "0"}));
  // The box was built with a default of true, so the reset clears the default itself rather than
  // returning to it.
  EXPECT_FALSE(checkBox->defaultStatus || checkBox->selectionStatus);
  EXPECT_EQ(date->selection_DateType, searchkit::DateFilterType::allDays);

  // A parent value that is no number rebuilds nothing.
  orgs->filterNameServerValuePairs["Org"] = "not a number";
  FilterVCHelper::resetBackToDefaultState(filters);
  EXPECT_EQ(modules->filtersBackUp, std::vector<std::string>{"All Modules"});
}

// Quillo tags and help-desk modules end at their first option after back, whenever the refresh
// answers; folders at their applied choice.
TEST_F(QuilloResets, BackLeavesTagsAtTheirFirstOptionWhateverTheTiming) {
  searchkit::QuilloAcntFolders::make(11, "Inbox", 8, context());
  searchkit::QuilloAcntTags::make(21, "Urgent", 8, "#f00", context());
  save();
  apply(*folders, "Inbox", "11");
  apply(*tags, "Urgent", "21");
  // Only the names are changed, so the values still read "11" and "21". Afterwards the folders
  // return to Inbox, while the tags drop even their applied choice, Urgent.
  folders->selectionValueName = tags->selectionValueName = "edited, not applied";
  FilterVCHelper::resetBackToDefaultState(filters);
  EXPECT_EQ(edited(*folders), (Choice{"Inbox", "11"}));
  EXPECT_EQ(edited(*tags), (Choice{"All Tags", "alltags"}));
}

TEST_F(FilterResets, WorkspaceAndWikiListsOfARestore) {
  // Expected lists by number of stored rows. A header entry with the value "0" leads the list from
  // two rows on; a single row stands alone and is itself the default, and no rows give an empty
  // default.
  struct Case {
    int count;
    std::vector<std::string> names;
    Choice defaultChoice;
  };
  const std::vector<Case> cases = {
      {0, {}, {"", ""}},
      {1, {"Own 1"}, {"Own 1", "1"}},
      {2, {"<header>", "Own 1", "Shared 2"}, {"<header>", "0"}},
  };
  for (const auto& test : cases) {
    SCOPED_TRACE(test.count);
    // Each case starts from empty tables, since rows left from the previous count would lengthen
    // the lists.
    context().executeBatchDelete("ChartrWorkspaces");
    context().executeBatchDelete("UserLorras");
    for (int id = 1; id <= test.count; ++id) {
      // Row 1 gets type 0 and the name Own, later rows type 1 and the name Shared. Both entities
      // receive the same rows, so one set of expectations serves both helpers.
      const std::int16_t type = id == 1 ? 0 : 1;
      const auto name = std::string(id == 1 ? "Own " : "Shared ") + std::to_string(id);
      searchkit::ChartrWorkspaces::make(id, id, name, type, false, kUser, context());
      searchkit::UserLorras::make(id, id, type, name, false, kUser, context());
    }
    save();
    for (const bool chartr : {true, false}) {
      SCOPED_TRACE(chartr ? "chartr" : "lorra");
      const auto module = dropDown("Portals", "databaseId", {{"Stale", "9"}});
      if (chartr) {
        // The last argument is the id to restore. It does not depend on the default: with two rows
        // the default is the header, yet the restored choice is Own 1.
        FilterVCHelper::resetChartrFilters(module, nullptr, 1);
      } else {
        FilterVCHelper::resetLorraFilters(module, nullptr, 1);
      }
      const auto header = searchkit::MultiPortalUtil::getAllPortalHeaderNameFor(chartr ? "chartr" : "lorra")
                              .value_or("All Portal");
      // The case table is constant and the header text depends on the service, so copies are made
      // and the "<header>" marker is replaced in both the names and the default choice.
      auto names = test.names;
      auto defaultChoice = test.defaultChoice;
      if (test.count >= 2) names[0] = defaultChoice.name = header;
      EXPECT_EQ(module->filtersBackUp, names);
      EXPECT_EQ(module->searchResults, names);
      EXPECT_EQ(byDefault(*module), defaultChoice);
      // With no rows, id 1 matches nothing: the name is empty but the value stays "1". The edited
      // layer always equals the applied one after a restore.
      EXPECT_EQ(applied(*module), (Choice{test.count > 0 ? "Own 1" : "", "1"}));
      EXPECT_EQ(edited(*module), applied(*module));
    }
  }
}

}  // namespace
}  // namespace searchkittest
