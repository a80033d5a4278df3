/*
 * Runs the widget data and contacts downloads against a local search service and checks the rows,
 * flags and requests they leave behind. A test seeds the replies, starts a download through the
 * kit or a WidgetDataDownloader, waits for the counted end notifications, and then reads the store
 * file and the service's request log. Calling startKit again stands for a restart on the same
 * device, with store and flags kept. The clock moves only when a test advances it, which makes the
 * limits of 30 minutes and one minute exact. The contacts tests cover paging, filtering, repeated
 * runs and broken pages.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "localkelo/search/SearchService.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"
#include "search_ui/DataStore/CoreDataStack.h"
#include "search_ui/Filters/EmptyFilterResultViewModel.h"
#include "search_ui/KeloSearchKit.h"
#include "search_ui/SearchKitConfig.h"
#include "search_ui/SearchResults/SearchResultsViewModel.h"
#include "search_ui/UserPrefManager.h"
#include "search_ui/Views/KSLabel.h"
#include "search_ui/WidgetData/WidgetDataDownloader.h"
#include "search_ui/WidgetData/WidgetDataDownloaderVC.h"
#include "tests/search_ui/KitStoreFixture.h"
#include "tests/search_ui/StoreFileDamage.h"

namespace searchkittest {
namespace {

using searchkit::KeloSearchKit;
using searchkit::UserPrefManager;
using searchkit::WidgetDataDownloader;

// The tables a widget reply fills. UserContacts is not among them, since the contacts come from a
// download of their own and are counted apart.
const std::vector<std::string> kWidgetTables = {
    "UserAccounts",     "UserApps",         "TriboPortals",      "SalixModules",     "UserLorras",
    "HelpaPortals",     "HelpaDepartments", "HelpaModules",      "QuilloAccounts",   "QuilloAcntFolders",
    "QuilloAcntTags",   "HelpPageServices", "StaffaDepartments", "ChartrWorkspaces", "RereverovOrgs",
    "RereverovModules", "BlastrModules",    "LedgrOrgs",         "LedgrOrgModules",  "BillrOrgs",
    "BillrOrgModules",  "VaultoTeams",      "VaultoFolders"};

// KUIDs run on from the first, so lists with starts far enough apart share no contact:
// people(5000, 3) gives 5000, 5001 and 5002. A count of zero gives an empty list.
std::vector<nlohmann::json> people(std::int64_t firstKUID, int count, const std::string& status = "1") {
  std::vector<nlohmann::json> list;
  for (int index = 0; index < count; ++index) {
    list.push_back(contact(firstKUID + index, "Name" + std::to_string(index), "Last", status));
  }
  return list;
}

class WidgetDataDownloadTest : public KitStoreFixture {
 protected:
  std::string widgetRowCounts() {
    std::string counts;
    // One string of table=count pairs, so a single comparison covers every widget table and a
    // mismatch prints the table that differs.
    for (const auto& table : kWidgetTables) counts += table + "=" + std::to_string(rowsInFile(table)) + " ";
    return counts;
  }
};

// The road: the widget data, then the contacts, into the store file, while the download screen
// holds the host; then a restart on the same device reads it all back and asks for nothing fresh.
TEST_F(WidgetDataDownloadTest, DownloadsEveryTableThenTheContactsAndKeepsThemOverARestart) {
  // 1200 personal contacts make pages of 500, 500 and 200, and the short page ends that list; the
  // 300 of the organisation fit in one page. This gives the offsets p0, p500, p1000 and o0
  // expected below.
  seedContacts(people(5000, 1200), people(9000, 300));
  auto navigation = std::make_shared<platform::ui::NavigationController>();
  auto host = std::make_shared<platform::ui::ViewController>();
  navigation->pushViewController(host, false);
  const auto kit = KeloSearchKit::sharedInstance();
  kit->showWidgetDownloadingScreen(host);
  const auto screen = std::dynamic_pointer_cast<searchkit::WidgetDataDownloaderVC>(navigation->topViewController());
  ASSERT_TRUE(screen);
  // Loads the view, without which the label checked next might not exist.
  screen->view();
  EXPECT_EQ(screen->downloadingDataLabel()->text(), "Downloading Data");
  EXPECT_TRUE(navigation->isNavigationBarHidden());

  ASSERT_TRUE(waitForContactsEnd());
  EXPECT_EQ(navigation->topViewController(), host) << "the screen went at the widget data's end";
  EXPECT_FALSE(navigation->isNavigationBarHidden());
  for (const auto& table : kWidgetTables) EXPECT_GT(rowsInFile(table), 0) << table;
  EXPECT_EQ(sqlite3("SELECT kuid, email, koid FROM UserAccounts;"), "70001|ann@example.test|9001\n");
  EXPECT_EQ(contactOffsets(), (std::vector<std::string>{"p0", "p500", "p1000", "o0"}));
  // The usage count starts at 30000 and falls by one with each contact written: 1500 rows end at
  // 28501.
  EXPECT_EQ(sqlite3("SELECT count(*), max(usage_count), min(usage_count) FROM UserContacts;"), "1500|30000|28501\n");
  EXPECT_TRUE(UserPrefManager::isWidgetDataDownloadCompleted(kUser));
  EXPECT_TRUE(UserPrefManager::isContactsDataSyncCompleted(kUser));
  // Equal to the millisecond, because the test has not moved the clock since the download began.
  EXPECT_EQ(UserPrefManager::lastWidgetDataSyncTime(kUser), clock->nowMilliseconds());
  const auto order = UserPrefManager::storedOrderedServiceListForUser(kUser);
  ASSERT_TRUE(order);
  EXPECT_GT(order->size(), 1U);
  EXPECT_EQ(order->front(), "all");
  const auto counts = widgetRowCounts();

  // The restart. The counts and the service order must come back from what was stored, as nothing
  // has been requested again.
  startKit();
  EXPECT_EQ(widgetRowCounts(), counts);
  EXPECT_EQ(UserPrefManager::storedOrderedServiceListForUser(kUser), order);
  const auto requests = widgetRequests();
  // 29 minutes after the download the data is still fresh and a prefetch sends nothing; the one
  // minute added below makes 30, and the same call then sends one request.
  advance(std::chrono::minutes(29));
  KeloSearchKit::sharedInstance()->prefetchSearchWidgetData();
  waitUntilIdle();
  EXPECT_EQ(widgetRequests(), requests) << "fresh for 30 minutes";
  advance(std::chrono::minutes(1));
  KeloSearchKit::sharedInstance()->prefetchSearchWidgetData();
  EXPECT_TRUE(pumpUntil([&] { return widgetRequests() == requests + 1; }));
}

// Another account on the same device: its download replaces the widget tables, and the first
// account's contacts stay beside its own.
TEST_F(WidgetDataDownloadTest, ASecondAccountsDownloadReplacesTheTablesAndKeepsTheFirstsContacts) {
  localkelo::Response own;
  own.body = R"({"serviceList": ["quillos"], "currentUserInfo": {"userKUID": 1002, "email": "ravi@kelo.test"}})";
  // Tied to account 1002 only, so the first download, made as 1001, still receives the seeded
  // reply.
  kelo.searchService().setAccountWidgetData("1002", own);
  seedContacts(people(5000, 2), {});
  seedContacts(people(6000, 3), {}, kUser + 1);
  KeloSearchKit::startWidgetSyncing();
  ASSERT_TRUE(waitForContactsEnd());
  EXPECT_EQ(sqlite3("SELECT kuid FROM UserAccounts;"), "70001\n") << "an account without its own gets the seeded reply";

  // A restart signed in as the second account, over the same store file.
  startKit(kUser + 1);
  KeloSearchKit::startWidgetSyncing();
  ASSERT_TRUE(waitForContactsEnd());
  EXPECT_EQ(sqlite3("SELECT kuid, email FROM UserAccounts;"), "1002|ravi@kelo.test\n");
  // The second reply has no such accounts, so a zero here shows that the first account's rows were
  // removed and not merely added to.
  EXPECT_EQ(rowsInFile("QuilloAccounts"), 0);
  EXPECT_EQ(sqlite3("SELECT account_kuid, count(*) FROM UserContacts GROUP BY account_kuid;"), "1001|2\n1002|3\n");
}

TEST_F(WidgetDataDownloadTest, ATokenOfNoAccountIsRefusedOnceAccountsHaveTheirOwnData) {
  localkelo::Response own;
  own.body = R"({"currentUserInfo": {"userKUID": 1002}})";
  kelo.searchService().setAccountWidgetData("1002", own);
  auto config = std::make_shared<searchkit::SearchKitConfig>();
  // The user id is a known one but the token is not, so a refusal can only come from the token.
  config->setAuthAdapter(std::make_shared<TokenAdapter>("1001", "not-issued"));
  KeloSearchKit::sharedInstance()->initialize(config, searchkit::SearchKitBuildType::unspecified);
  // Marked as done so that the contacts need no download in this test.
  UserPrefManager::setContactsDataSyncCompleted(kUser);
  KeloSearchKit::startWidgetSyncing();
  // The end is announced after a refusal too; the flag below, and not the notification, tells
  // success from failure.
  ASSERT_TRUE(pumpUntil([&] { return widgetEnds == 1; }));
  EXPECT_FALSE(UserPrefManager::isWidgetDataDownloadCompleted(kUser));
}

// Two replies handled while the first one's rows are still on their way: the tables hold the last
// reply's rows only, once.
TEST_F(WidgetDataDownloadTest, ASecondForcedReplyLeavesOneReplysRows) {
  UserPrefManager::setContactsDataSyncCompleted(kUser);
  // No variable keeps the downloader, so the download has to run to its end without help from its
  // caller. true forces it, however fresh the data is.
  std::make_shared<WidgetDataDownloader>()->fetchWidgetData(true);
  ASSERT_TRUE(pumpUntil([&] { return widgetEnds == 1; }));
  ASSERT_TRUE(waitUntilIdle());
  // Taken once the store is idle, because the end may be announced before the last rows are in the
  // file.
  const auto oneReply = widgetRowCounts();
  EXPECT_EQ(rowsInFile("UserAccounts"), 1);

  // Both start before either reply is handled. Were the rows merely added, the counts would be
  // double those of a single reply.
  std::make_shared<WidgetDataDownloader>()->fetchWidgetData(true);
  std::make_shared<WidgetDataDownloader>()->fetchWidgetData(true);
  ASSERT_TRUE(pumpUntil([&] { return widgetEnds == 3; }));
  ASSERT_TRUE(waitUntilIdle());
  EXPECT_EQ(widgetRequests(), 3U);
  EXPECT_EQ(widgetRowCounts(), oneReply);
}

// A stored order of one entry that the reply cannot lengthen: reading it inside the reply must not
// start the next download.
TEST_F(WidgetDataDownloadTest, TheReplysOwnReadOfAShortOrderStartsNoFurtherDownload) {
  UserPrefManager::setContactsDataSyncCompleted(kUser);
  localkelo::Response reply;
  reply.body = R"({"serviceList": ["nothing-known"], "currentUserInfo": {"userKUID": 1001, "email": "a@kelo.test"}})";
  kelo.searchService().setWidgetDataReply(reply);
  // Short enough to make a reader of the order want a download, and the reply names no service
  // that could lengthen it.
  UserPrefManager::setOrderedServiceListForUser({"all"}, kUser);
  std::make_shared<WidgetDataDownloader>()->fetchWidgetData(true);
  ASSERT_TRUE(pumpUntil([&] { return widgetEnds == 1; }));
  ASSERT_TRUE(waitUntilIdle());
  EXPECT_EQ(widgetRequests(), 1U);
  // The flag must be down again after the end, or it would go on telling that a download is
  // running.
  EXPECT_FALSE(WidgetDataDownloader::IsWidgetSyncInProgress);
}

// A stored order of one entry while the query screen shows: each download's end reloads the screen,
// whose read of the still short order may start the next download only a minute later, whether the
// reply could not lengthen the order or failed.
TEST_F(WidgetDataDownloadTest, AShortOrderTheReplyCannotLengthenIsFetchedAgainOnlyAMinuteLater) {
  // Two ways to leave the order short: a good reply with nothing usable in it, and a request the
  // service refuses.
  const struct {
    const char* label;
    int status;
    const char* body;
  } cases[] = {
      {"a reply without a longer order", 200,
       R"({"serviceList": ["nothing-known"], "currentUserInfo": {"userKUID": 1001, "email": "a@kelo.test"}})"},
      {"a refused request", 500, ""},
  };
  for (const auto& each : cases) {
    SCOPED_TRACE(each.label);
    // Each case begins with a restart, so that nothing the kit held in memory from the previous
    // case counts.
    startKit();
    UserPrefManager::setContactsDataSyncCompleted(kUser);
    UserPrefManager::setWidgetDataDownloadCompleted(kUser);
    // The data is complete and fresh, so its age gives no ground for a download and the short
    // order is the only one left.
    UserPrefManager::setLastWidgetDataSyncTime(clock->nowMilliseconds(), kUser);
    UserPrefManager::setOrderedServiceListForUser({"all"}, kUser);
    localkelo::Response reply;
    reply.status = each.status;
    reply.body = each.body;
    kelo.searchService().setWidgetDataReply(reply);
    // The service counts requests over the whole test, so each case works with the difference.
    const auto before = widgetRequests();
    const auto host = std::make_shared<platform::ui::ViewController>();
    const auto window = std::make_shared<platform::ui::Window>();
    window->setRootViewController(platform::ui::NavigationController::withRootViewController(host));
    window->makeKeyAndVisible();

    KeloSearchKit::sharedInstance()->openSearchUI(host, nullptr);
    // Were each end to start the next download at once, the kit would not come to rest and this
    // wait would fail.
    ASSERT_TRUE(waitUntilIdle()) << "downloads followed one another";
    EXPECT_EQ(widgetRequests() - before, 1U);
    advance(std::chrono::seconds(59));
    // The post makes the query screen reload and read the order again: at 59 seconds that must
    // start nothing, while at 60 it starts one more download. The end of that one reloads the
    // screen too, and the count still stays at two.
    platform::NotificationCenter::defaultCenter().post("widgetdatadownloadcomplete");
    ASSERT_TRUE(waitUntilIdle());
    EXPECT_EQ(widgetRequests() - before, 1U) << "a reload within the minute";
    advance(std::chrono::seconds(1));
    platform::NotificationCenter::defaultCenter().post("widgetdatadownloadcomplete");
    ASSERT_TRUE(waitUntilIdle());
    EXPECT_EQ(widgetRequests() - before, 2U) << "a reload a minute on";
    // Takes the query screen out of the window, so that it does not linger into the next case.
    window->setRootViewController(nullptr);
  }
}

// A refused request, and a success whose reply names no account, both end the download as a failure:
// nothing is wiped before the reply is known good.
struct FailedReplyCase {
  const char* name;
  int status;
  // Either empty, with a refusing status, or well-formed with a service list but no
  // currentUserInfo, which must not count as a success.
  const char* body;
};

class FailedWidgetReplyTable : public WidgetDataDownloadTest, public ::testing::WithParamInterface<FailedReplyCase> {};

TEST_P(FailedWidgetReplyTable, KeepsTheTablesAndMarksCompleteDataForARefresh) {
  UserPrefManager::setContactsDataSyncCompleted(kUser);
  // A good download first: its rows and sync time are what the failing one must leave untouched.
  std::make_shared<WidgetDataDownloader>()->fetchWidgetData(true);
  ASSERT_TRUE(pumpUntil([&] { return widgetEnds == 1; }));
  ASSERT_TRUE(waitUntilIdle());
  const auto syncTime = UserPrefManager::lastWidgetDataSyncTime(kUser);
  const auto counts = widgetRowCounts();
  localkelo::Response failure;
  failure.status = GetParam().status;
  failure.body = GetParam().body;
  kelo.searchService().setWidgetDataReply(failure);
  // A marker for the filter sections. They describe the stored rows, so they may be dropped only
  // together with them.
  searchkit::SearchResultsViewModel::FilterSections["quillos"] = std::make_shared<searchkit::EmptyFilterResultViewModel>();
  // Moves the clock, so that a sync time written by the failed download would differ from the
  // saved one.
  advance(std::chrono::seconds(5));
  std::make_shared<WidgetDataDownloader>()->fetchWidgetData(true);
  // Waits for an end of the contacts as well, so that their run cannot still be at work when the
  // store is compared.
  ASSERT_TRUE(pumpUntil([&] { return widgetEnds == 2 && contactsEnds >= 1; }));
  ASSERT_TRUE(waitUntilIdle());
  EXPECT_EQ(widgetRowCounts(), counts);
  EXPECT_EQ(UserPrefManager::lastWidgetDataSyncTime(kUser), syncTime);
  EXPECT_TRUE(UserPrefManager::isWidgetDataDownloadCompleted(kUser));
  EXPECT_EQ(searchkit::SearchResultsViewModel::FilterSections.size(), 1U) << "filters stay with the old rows";
}

INSTANTIATE_TEST_SUITE_P(WidgetData, FailedWidgetReplyTable,
                         ::testing::Values(FailedReplyCase{"RefusedRequest", 500, ""},
                                           FailedReplyCase{"ReplyWithoutAccount", 200,
                                                           R"({"serviceList": ["quillos", "helpa"]})"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(WidgetDataDownloadTest, FreshDataStartsOnlyTheContacts) {
  // Both are needed for the data to count as fresh: a recent sync time and the completed flag.
  UserPrefManager::setLastWidgetDataSyncTime(clock->nowMilliseconds(), kUser);
  UserPrefManager::setWidgetDataDownloadCompleted(kUser);
  seedContacts(people(5000, 3), {});
  // Not forced, so the downloader may decide against a request; the contacts still start, as their
  // own flag is not set.
  std::make_shared<WidgetDataDownloader>()->fetchWidgetData(false);
  ASSERT_TRUE(waitForContactsEnd());
  EXPECT_EQ(widgetRequests(), 0U);
  EXPECT_EQ(contactOffsets(), (std::vector<std::string>{"p0", "o0"}));
  EXPECT_EQ(rowsInFile("UserContacts"), 3);
}

// A restart on the same device after a complete download. A store damaged meanwhile is set aside
// when the prefetch asks whether the downloads completed, and the fresh one is filled again, widget
// data and contacts; a sound one is kept, and nothing is asked for.
struct RestartCase {
  const char* name;
  // Run on the store file after the restart and before the prefetch.
  void (*damage)(const std::filesystem::path& file);
  // This total and the offsets below cover both runs: a sound store leaves one request and p0, o0
  // from the first, and a damaged one doubles each.
  std::size_t widgetRequests;
  std::vector<std::string> contactOffsets;
};

class StoreAtRestartTable : public WidgetDataDownloadTest, public ::testing::WithParamInterface<RestartCase> {};

TEST_P(StoreAtRestartTable, ThePrefetchFillsADamagedStoreAgainAndLeavesASoundOne) {
  seedContacts(people(5000, 3), {});
  KeloSearchKit::sharedInstance()->prefetchSearchWidgetData();
  ASSERT_TRUE(waitForContactsEnd());
  const auto counts = widgetRowCounts();
  // The path is read before the restart, while the kit certainly has its store open.
  const auto file = KeloSearchKit::sharedInstance()->coreDataStack()->dbURL();

  startKit();
  GetParam().damage(file);
  KeloSearchKit::sharedInstance()->prefetchSearchWidgetData();
  ASSERT_TRUE(waitUntilIdle());

  EXPECT_EQ(widgetRequests(), GetParam().widgetRequests);
  EXPECT_EQ(contactOffsets(), GetParam().contactOffsets);
  // The service gives the same reply both times, so a refilled store must match the first one
  // table by table.
  EXPECT_EQ(widgetRowCounts(), counts);
  EXPECT_EQ(sqlite3("SELECT contact_kuid FROM UserContacts ORDER BY contact_kuid;"), "5000\n5001\n5002\n");
  EXPECT_TRUE(UserPrefManager::isWidgetDataDownloadCompleted(kUser));
  EXPECT_TRUE(UserPrefManager::isContactsDataSyncCompleted(kUser));
}

// The sound case passes a lambda that does nothing, so both cases go through the same steps and
// differ only in the damage.
INSTANTIATE_TEST_SUITE_P(
    Restart, StoreAtRestartTable,
    ::testing::Values(RestartCase{"DamagedStore", garbleStorePages, 2, {"p0", "o0", "p0", "o0"}},
                      RestartCase{"SoundStore", [](const std::filesystem::path&) {}, 1, {"p0", "o0"}}),
    [](const auto& info) { return std::string(info.param.name); });

// The flags that vouch for the stored rows go with a damaged store even where it cannot be set
// aside: the restart fetches the widget data and the contacts again instead of trusting rows it
// cannot read.
TEST_F(WidgetDataDownloadTest, ADamagedStoreThatCannotBeSetAsideIsFetchedAgainAtTheRestart) {
  seedContacts(people(5000, 3), {});
  KeloSearchKit::sharedInstance()->prefetchSearchWidgetData();
  ASSERT_TRUE(waitForContactsEnd());
  const auto file = KeloSearchKit::sharedInstance()->coreDataStack()->dbURL();

  startKit();
  garbleStorePages(file);
  // Must come before the prefetch, which is when the damaged store would be moved; the last check
  // finds the file still in its place.
  takeEverySetAsideName(file);
  KeloSearchKit::sharedInstance()->prefetchSearchWidgetData();
  ASSERT_TRUE(waitUntilIdle());

  EXPECT_EQ(widgetRequests(), 2U);
  // The second p0 and o0 are the restart's own run, which shows that the contacts flag was dropped
  // along with the widget one.
  EXPECT_EQ(contactOffsets(), (std::vector<std::string>{"p0", "o0", "p0", "o0"}));
  EXPECT_TRUE(std::filesystem::exists(file)) << "left where it was";
}

// Offsets of a run by the lengths of the two lists.

struct OffsetsCase {
  const char* name;
  int personal;
  int organisation;
  // The requests in order: p for the personal list and o for the organisation's, followed by the
  // offset asked for.
  std::vector<std::string> offsets;
  int rows;
};

class ContactOffsetsTable : public KitStoreFixture, public ::testing::WithParamInterface<OffsetsCase> {};

TEST_P(ContactOffsetsTable, PagesUntilAShortPageOrTheCap) {
  const auto& row = GetParam();
  // The two ranges start 100000 apart, so no contact is in both lists and the row count is simply
  // what was taken.
  seedContacts(people(100000, row.personal), people(200000, row.organisation));
  ASSERT_TRUE(KeloSearchKit::startContactSyncing());
  ASSERT_TRUE(waitForContactsEnd());
  EXPECT_EQ(contactOffsets(), row.offsets);
  EXPECT_EQ(rowsInFile("UserContacts"), row.rows);
  EXPECT_EQ(contactsEnds, 1);
}

// A page of exactly 500 does not tell that the list is over, so p500 is asked for and comes back
// empty before the organisation's turn. With 5200, ten full pages reach the cap of 5000: the run
// stops there, and neither the remaining 200 nor the organisation's list is asked for.
INSTANTIATE_TEST_SUITE_P(
    ContactsDownload, ContactOffsetsTable,
    ::testing::Values(OffsetsCase{"ExactlyOnePage", 500, 0, {"p0", "p500", "o0"}, 500},
                      OffsetsCase{"PastTheCap",
                                  5200,
                                  10,
                                  {"p0", "p500", "p1000", "p1500", "p2000", "p2500", "p3000", "p3500", "p4000", "p4500"},
                                  5000}),
    [](const auto& info) { return std::string(info.param.name); });

class ContactsDownloadTest : public KitStoreFixture {};

// Status -2 drops contact 11 but not the user's own entry, while -1 and -3 are kept. The entry
// without a KUID is stored under -1, and the later one that carries -1 is then a repeat and is
// left out, as is the second 14. In the organisation's list the type "2" drops 21, and 22 passes
// with neither status nor type.
TEST_F(ContactsDownloadTest, FiltersByStatusAndTypeAndWritesAContactOnce) {
  seedContacts({contact(11, "Minus", "Two", "-2"), contact(kUser, "Own", "Self", "-2"), contact(12, "Minus", "One", "-1"),
                contact(13, "Minus", "Three", "-3"), contact(14, "Both", "Lists"), {{"first_name", "No"}, {"status", 5}},
                {{"contact_kuid", "-1"}, {"first_name", "Placeholder"}}, contact(15, "Plain", "")},
               {contact(21, "Type", "Two", "1", "2"), contact(14, "Both", "Lists"),
                {{"contact_kuid", "22"}, {"first_name", "No"}, {"last_name", "Type"}}});
  ASSERT_TRUE(KeloSearchKit::startContactSyncing());
  ASSERT_TRUE(waitForContactsEnd());
  // Only contacts that are written use up a count, so the seven rows run from 30000 to 29994
  // without gaps. A missing last name leaves its separating space: "No " one way round and " No"
  // the other.
  EXPECT_EQ(sqlite3("SELECT contact_kuid, usage_count, first_last_name, last_first_name FROM UserContacts "
                    "ORDER BY usage_count DESC;"),
            "1001|30000|Own Self|Self Own\n"
            "12|29999|Minus One|One Minus\n"
            "13|29998|Minus Three|Three Minus\n"
            "14|29997|Both Lists|Lists Both\n"
            "-1|29996|No | No\n"
            "15|29995|Plain | Plain\n"
            "22|29994|No Type|Type No\n");
}

TEST_F(ContactsDownloadTest, ASecondRunUpdatesTheStoredContactsInPlace) {
  seedContacts(people(300, 4), {});
  ASSERT_TRUE(KeloSearchKit::startContactSyncing());
  ASSERT_TRUE(waitForContactsEnd());
  // The same four KUIDs with one new name. The row count staying at four shows that rows are
  // updated and not added, and the changed e-mail shows that more than the name is written.
  seedContacts({contact(300, "Renamed", "Person"), contact(301, "Name1", "Last"), contact(302, "Name2", "Last"),
                contact(303, "Name3", "Last")},
               {});
  ASSERT_TRUE(KeloSearchKit::startContactSyncing());
  ASSERT_TRUE(waitForContactsEnd());
  EXPECT_EQ(rowsInFile("UserContacts"), 4);
  EXPECT_EQ(sqlite3("SELECT first_last_name, email_address FROM UserContacts WHERE contact_kuid = 300;"),
            "Renamed Person|Renamed@kelo.test\n");
}

TEST_F(ContactsDownloadTest, StartGuardsAndTheObserverPathNeverForces) {
  seedContacts(people(300, 2), {});
  ASSERT_TRUE(KeloSearchKit::startContactSyncing());
  // Asked while the first run is still going; the refusal keeps two runs from paging into the same
  // table.
  EXPECT_FALSE(KeloSearchKit::startContactSyncing()) << "one run at a time";
  ASSERT_TRUE(waitForContactsEnd());
  const auto requests = contactOffsets().size();
  // Neither this call nor the notification forces a run, and the contacts are already complete, so
  // no page may be asked for.
  std::make_shared<WidgetDataDownloader>()->startContactSync(false);
  platform::NotificationCenter::defaultCenter().post("startcontactsSync");
  waitUntilIdle();
  EXPECT_EQ(contactOffsets().size(), requests) << "completed: only a forced start runs again";
}

// A page that fails, or a reply without its list, ends the run: the next one can start.
TEST_F(ContactsDownloadTest, ABrokenPageEndsTheRunWithoutRecordingIt) {
  // Makes sure that the kit has its store before any run, since the row count at the end reads its
  // file.
  ASSERT_TRUE(KeloSearchKit::sharedInstance()->coreDataStack());
  // The first body has no contacts at all, the second has a string where the list should be. Both
  // must end the run and leave no trace of success.
  for (const char* body : {R"({"error": "gone"})", R"({"contacts": "none"})"}) {
    localkelo::Response page;
    page.body = body;
    kelo.searchService().setServiceDataReply("fetchPersonalContacts", "0", page);
    // Starting anew on each turn also shows that the run before it ended, because a running one
    // would make this return false.
    ASSERT_TRUE(KeloSearchKit::startContactSyncing()) << body;
    ASSERT_TRUE(waitForContactsEnd()) << body;
    EXPECT_FALSE(UserPrefManager::isContactsDataSyncCompleted(kUser));
    EXPECT_EQ(UserPrefManager::lastContactsSyncTime(kUser), 0);
  }
  localkelo::Response failure;
  // A failing status takes the same way out as a broken body.
  failure.status = 503;
  kelo.searchService().setServiceDataReply("fetchPersonalContacts", "0", failure);
  ASSERT_TRUE(KeloSearchKit::startContactSyncing());
  ASSERT_TRUE(waitForContactsEnd());
  EXPECT_EQ(rowsInFile("UserContacts"), 0);
}

// A server that answers a page with more contacts than the 500 asked for has the page cut there.
TEST_F(ContactsDownloadTest, APageLongerThanAskedForIsCutToItsSize) {
  const auto page = [](const std::vector<nlohmann::json>& contacts) {
    localkelo::Response reply;
    reply.body = nlohmann::json{{"contacts", contacts}}.dump();
    return reply;
  };
  kelo.searchService().setServiceDataReply("fetchPersonalContacts", "0", page(people(900000, 600)));
  // The next offset is 500 and not 600: the run goes on by the size it asked for, however much
  // came back. These 200 make a short page and end the list.
  kelo.searchService().setServiceDataReply("fetchPersonalContacts", "500", page(people(100500, 200)));
  kelo.searchService().setServiceDataReply("fetchOrgContacts", "0", page({}));
  ASSERT_TRUE(KeloSearchKit::startContactSyncing());
  ASSERT_TRUE(waitForContactsEnd());
  EXPECT_EQ(contactOffsets(), (std::vector<std::string>{"p0", "p500", "o0"}));
  // Of the KUIDs 900000 to 900599 the first 500 are kept, so the highest stored is 900499.
  EXPECT_EQ(sqlite3("SELECT COUNT(*), MIN(contact_kuid), MAX(contact_kuid) FROM UserContacts "
                    "WHERE contact_kuid >= 900000;"),
            "500|900000|900499\n");
  EXPECT_EQ(rowsInFile("UserContacts"), 700) << "the long page's first 500, then the short page";
}

// Full pages whose entries the filter refuses keep the run paging; it stops where the next offset
// would not fit in 16 bits.
TEST_F(ContactsDownloadTest, NeverAsksBeyondASixteenBitOffset) {
  localkelo::Response page;
  // Full pages of status -2. The KUIDs 1 to 500 leave out the user's own, the one entry that
  // status would not drop, so nothing is stored and the cap of 5000 contacts is not reached.
  page.body = nlohmann::json{{"contacts", people(1, 500, "-2")}}.dump();
  // Replies exist well past the expected stop, so it is the run's own limit that ends it and not a
  // missing page.
  for (int start = 0; start <= 40000; start += 500) {
    kelo.searchService().setServiceDataReply("fetchPersonalContacts", std::to_string(start), page);
  }
  ASSERT_TRUE(KeloSearchKit::startContactSyncing());
  ASSERT_TRUE(waitForContactsEnd());
  const auto offsets = contactOffsets();
  // Offsets 0 to 32500 in steps of 500 make 66 requests. The next would be 33000, above 32767, the
  // largest signed 16-bit value.
  ASSERT_EQ(offsets.size(), 66U);
  EXPECT_EQ(offsets.back(), "p32500");
  // Stopping at the limit counts as a finished run, unlike a broken page, so the contacts are
  // marked complete.
  EXPECT_TRUE(UserPrefManager::isContactsDataSyncCompleted(kUser));
}

}  // namespace
}  // namespace searchkittest
