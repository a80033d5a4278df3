#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "deviceshell/DeviceShell.h"
#include "deviceshell/ShellServers.h"
#include "localkelo/search/SampleSearchData.h"
#include "localkelo/search/SearchService.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/objectstore/ManagedObjectContext.h"
#include "platform/objectstore/Predicate.h"
#include "platform/searchindex/SearchableIndex.h"
#include "search_ui/DataStore/CoreDataStack.h"
#include "search_ui/DataStore/SavedSearches.h"
#include "search_ui/DataStore/SearchHistory.h"
#include "search_ui/KeloSearchKit.h"
#include "search_ui/UserPrefManager.h"
#include "tests/app/shell/DemoScriptFixture.h"

namespace shelltest {
namespace {

// The signed-in sample account, and another account of the same phone.
constexpr std::int64_t kAshaAccount = 1001;
constexpr std::int64_t kOtherAccount = 4242;

// The search settings demo against servers that know and offer what the shell's own do: a first
// session on a fresh phone, then a second one on the same phone.
class SearchSettingsDemoTest : public DemoScriptTest {
 protected:
  SearchSettingsDemoTest() {
    deviceshell::ShellServers::prepareForSignIn(server());
    deviceshell::ShellServers::prepareAnalytics(kelo.analyticsService());
    localkelo::SampleSearchData::seed(kelo.searchService());
    bindAnalyticsSDK();
  }

  std::size_t widgetDataRequests() {
    std::size_t count = 0;
    for (const auto& request : kelo.search().requests()) {
      if (request.path == localkelo::SearchService::kWidgetDataPath) ++count;
    }
    return count;
  }

  // The last-sync text of the row titled `row` where `shown` first shows it.
  static std::string lastSynced(const std::string& shown, const std::string& row) {
    const auto title = shown.find("Label \"" + row + "\"\n");
    const auto text = shown.find("Label \"Last synced ", title);
    if (title == std::string::npos || text == std::string::npos) return {};
    return shown.substr(text, shown.find('\n', text) - text);
  }

  static void expectShown(const std::string& shown, const std::vector<std::string>& texts,
                          const std::string& what) {
    for (const auto& text : texts)
      EXPECT_NE(shown.find(text), std::string::npos) << what << ": " << text << "\n" << shown;
  }
};

TEST_F(SearchSettingsDemoTest, TheSettingsChangedInOneSessionHoldInTheNext) {
  const auto run = runScript("demo-search-settings.keyvant");
  ASSERT_EQ(run.status, deviceshell::DeviceShell::kSucceeded) << run.errors << run.output;

  // The settings from the results screen's more-options menu: four sections, the sync rows with
  // the times of the sign-in's downloads.
  const auto settings = between(run.output, "alert \"Search Settings\"", "row \"Data\"");
  expectShown(settings,
              {"Search Settings", "\"CUSTOMIZE\"", "\"App Order\"", "\"Default App to Search\"", "\"All\"",
               "\"SEARCHES\"", "\" Recent Searches\"", "\"Saved Searches\"", "\"SYNC\"", "\"Data\"",
               "\"Contacts\"", "\"SEARCH RESULTS\"", "\"Highlight matching words in the search results\"",
               "\"Pull down gesture to refresh the search\""},
              "the settings");
  EXPECT_EQ(settings.find("Not Available"), std::string::npos) << settings;

  // Data: the confirmation, "Syncing..." while the server holds the widget data, then the outcome.
  expectShown(between(run.output, "row \"Data\"", "search-server widget-data hold"),
              {"Sync Data", "This might take a few minutes. Do you want to continue with the sync?"},
              "asked");
  const auto syncing = between(run.output, "alert Sync", "search-server widget-data release");
  expectShown(syncing, {"Syncing...", "This might take a few minutes"}, "syncing");
  const auto synced = between(run.output, "search-server widget-data release", "wait");
  expectShown(synced, {"Data sync completed successfully"}, "synced");
  EXPECT_EQ(synced.find("Syncing..."), std::string::npos) << synced;
  EXPECT_NE(lastSynced(synced, "Data"), lastSynced(settings, "Data")) << "the new time" << synced;
  EXPECT_EQ(lastSynced(synced, "Contacts"), lastSynced(settings, "Contacts")) << synced;
  EXPECT_NE(lastSynced(settings, "Data"), "") << settings;
  EXPECT_GE(widgetDataRequests(), 2U) << "the sign-in's download and the sync";

  // App order and default service
  // App Order: Tribo's delete control asks "Disable"; after Done Tribo stays last, under More Apps.
  expectShown(between(run.output, "tap editing-control in Tribo", "tap Disable"), {"Button \"Disable\""},
              "the delete asked");
  const auto ordered = between(run.output, "tap Done", "back");
  EXPECT_GT(ordered.find("Label \"Tribo\""), ordered.find("Label \"Lorra\"")) << ordered;
  EXPECT_EQ(ordered.find("Button \"-\""), std::string::npos) << "out of edit mode: " << ordered;
  // Back on the results screen: the tabs rebuilt without Tribo, and the search run again without it.
  expectShown(between(run.output, "type searchQueryBar \"weekly report\"", "tap searchsdk-more"),
              {"Label \"Tribo\""}, "the tabs before");
  const auto rebuilt = between(run.output.substr(run.output.find("> tap Done")), "wait", "tap");
  expectShown(rebuilt, {"Label \"Quillo\"", "Label \"Lorra\"", "weekly report"}, "the rebuilt tabs");
  EXPECT_EQ(rebuilt.find("\"Tribo\""), std::string::npos) << rebuilt;
  const auto asked = searches();
  const auto names = [](const std::map<std::string, std::string>& search, const std::string& service) {
    const auto list = search.find("services_list");
    return list != search.end() && ("," + list->second + ",").find("," + service + ",") != std::string::npos;
  };
  // The weekly report's search again, the first of the All tab without Tribo.
  std::size_t again = 0;
  while (again < asked.size() &&
         !(asked[again].count("query") && asked[again].at("query") == "weekly report" &&
           names(asked[again], "quillos") && !names(asked[again], "tribo"))) {
    ++again;
  }
  ASSERT_LT(again, asked.size()) << "the search ran again without Tribo";
  EXPECT_TRUE(std::any_of(asked.begin(), asked.begin() + static_cast<std::ptrdiff_t>(again),
                          [&](const auto& search) { return names(search, "tribo"); }));
  for (std::size_t at = again; at < asked.size(); ++at) EXPECT_FALSE(names(asked[at], "tribo")) << at;
  // Default App to Search: the tick (the only 36-point image) follows the row tapped, and the settings
  // show the new default.
  const auto chooser = between(run.output, "row \"Default App to Search\"", "wait");
  EXPECT_LT(chooser.find("Label \"All\""), chooser.find("Image (unnamed 36x36)")) << chooser;
  EXPECT_GT(chooser.find("Label \"Quillo\""), chooser.find("Image (unnamed 36x36)")) << chooser;
  const auto ticked = between(run.output, "row Helpa", "back");
  EXPECT_LT(ticked.find("Label \"Helpa\""), ticked.find("Image (unnamed 36x36)")) << ticked;
  EXPECT_GT(ticked.find("Label \"Salix\""), ticked.find("Image (unnamed 36x36)")) << ticked;
  const auto settingsAfter = run.output.substr(run.output.find("> row Helpa"));
  expectShown(between(settingsAfter, "back"), {"Label \"Default App to Search\"\n          Label \"Helpa\""},
              "the new default");
  // Recent and saved searches
  // What the screen shows after a command, without the command's own line.
  const auto shownAfter = [&run](const std::string& command, const std::string& next) {
    const auto shown = between(run.output, command, next);
    return shown.substr(std::min(shown.size(), shown.find('\n')));
  };
  const auto before = [](const std::string& shown, const std::string& first, const std::string& second) {
    return shown.find(first) < shown.find(second) && shown.find(second) != std::string::npos;
  };
  const auto recent = shownAfter("row \" Recent Searches\"", "type searchField report");
  EXPECT_TRUE(before(recent, "\"weekly report\"", "\"budget\"") &&
              before(recent, "\"budget\"", "\"quarterly report\""))
      << "newest first" << recent;
  const auto filtered = shownAfter("tap \"This Month\"", "tap Cancel");
  expectShown(filtered, {"\"This Month\" (selected)", "\"weekly report\"", "\"quarterly report\""},
              "filtered");
  EXPECT_EQ(filtered.find("\"budget\""), std::string::npos) << filtered;
  const auto swiped = shownAfter("swipe \"budget\"", "tap Back");
  expectShown(swiped, {"\"weekly report\"", "\"quarterly report\""}, "a recent search swiped away");
  EXPECT_EQ(swiped.find("\"budget\""), std::string::npos) << swiped;
  const auto saved = shownAfter("row \"Saved Searches\"", "swipe \"Quarterly reports\"");
  EXPECT_TRUE(before(saved, "\"Weekly reports\"", "\"Quarterly reports\"")) << saved;
  expectShown(saved, {"\"Saved in All search\""}, "saved");
  const auto kept = shownAfter("swipe \"Quarterly reports\"", "row \"Weekly reports\"");
  EXPECT_EQ(kept.find("Quarterly reports"), std::string::npos) << kept;
  expectShown(shownAfter("row \"Weekly reports\"", "alert Search"),
              {"Do you want to search the selected saved Search?", "\"Weekly reports\""}, "the dialog");
  const auto restored = shownAfter("alert Search", "");
  expectShown(restored, {"SearchResultsViewController", "weekly report"}, "the restored search");
  const auto items = platform::searchindex::SearchableIndex::defaultSearchableIndex().items();
  ASSERT_EQ(items.size(), 1U) << "the swiped search's item went with it";
  EXPECT_EQ(items.front().attributeSet.title, "Weekly reports");
  // Contacts: the row's spinner while the server holds the first page, then the outcome.
  const auto contactsRoad = between(run.output, "row \"Contacts\"");
  expectShown(between(contactsRoad, "alert Sync", "search-server contacts release"), {"ActivityIndicator"},
              "the contacts spinner");
  const auto contacts = between(contactsRoad, "search-server contacts release", "wait");
  expectShown(contacts, {"Contacts sync completed successfully"}, "contacts synced");
  EXPECT_EQ(lastSynced(contacts, "Data"), lastSynced(synced, "Data")) << contacts;
  EXPECT_NE(lastSynced(contacts, "Contacts"), lastSynced(settings, "Contacts")) << contacts;

  // The restart: a second session on the same phone shows what the first one stored. Another account
  // of the phone has searches of its own, which the second session's clear-all leaves alone.
  auto& store = *searchkit::KeloSearchKit::sharedInstance()->coreDataStack()->context();
  searchkit::SearchHistory::make(-1, std::nullopt, 0, "other account's search", "all", 1, kOtherAccount,
                                 store);
  searchkit::SavedSearches::make("Other account's search", "all", R"({"query":"budget","filters":[]})", 1,
                                 kOtherAccount, store, std::nullopt);
  ASSERT_FALSE(store.save());
  installedApp().reinstall();
  // The second session's script as the README runs it: its launch is offered the update, put off.
  const auto secondSession = runScript("demo-search-settings-again.keyvant");
  ASSERT_EQ(secondSession.status, deviceshell::DeviceShell::kSucceeded)
      << secondSession.errors << secondSession.output;
  const auto put = secondSession.output.find("> tap \"Remind me later\"");
  expectShown(secondSession.output.substr(0, put), {"Keyvant 3.0 is here"}, "the offer at the launch");
  const auto putOff = between(secondSession.output, "tap \"Remind me later\"", "tap Search");
  EXPECT_EQ(putOff.find("Keyvant 3.0 is here"), std::string::npos) << putOff;
  const auto secondSessionSearches = searches();
  EXPECT_TRUE(std::any_of(secondSessionSearches.begin(), secondSessionSearches.end(), [](const auto& search) {
    const auto query = search.find("query");
    return query != search.end() && query->second == "monthly report";
  })) << "the second session's search reached the search server";
  const auto results = between(secondSession.output, "return", "tap searchsdk-more");
  EXPECT_NE(results.find("Label \""), std::string::npos) << results;
  EXPECT_EQ(results.find("(marked"), std::string::npos) << "highlighting stays off\n" << results;
  const auto keptSettings = between(secondSession.output, "alert \"Search Settings\"");
  expectShown(
      keptSettings,
      {"Label \"Highlight matching words in the search results\"\n          Switch \"settingsSwitch\" off"},
      "kept");
  EXPECT_EQ(lastSynced(keptSettings, "Data"), lastSynced(synced, "Data")) << keptSettings;
  EXPECT_EQ(lastSynced(keptSettings, "Contacts"), lastSynced(contacts, "Contacts")) << keptSettings;
  expectShown(between(keptSettings, "", "row \"App Order\""),
              {"Label \"Default App to Search\"\n          Label \"Helpa\""}, "the default kept");
  const auto order = between(secondSession.output, "row \"App Order\"", "back");
  EXPECT_GT(order.find("Label \"Tribo\""), order.find("Label \"Lorra\"")) << "the order kept\n" << order;
  const auto keptRecent = between(secondSession.output, "row \" Recent Searches\"", "tap searchsdk-delete");
  expectShown(keptRecent, {"\"weekly report\"", "\"quarterly report\"", "\"monthly report\""}, "recent kept");
  EXPECT_EQ(keptRecent.find("\"budget\""), std::string::npos) << keptRecent;
  expectShown(between(secondSession.output, "alert Clear", "tap Back"), {"No Recent Searches"}, "cleared");
  const auto keptSaved = between(secondSession.output, "row \"Saved Searches\"");
  expectShown(keptSaved, {"\"Weekly reports\""}, "saved kept");
  EXPECT_EQ(keptSaved.find("Quarterly reports"), std::string::npos) << keptSaved;
  // Clear-all took the signed-in account's searches only.
  auto& storeAfter = *searchkit::KeloSearchKit::sharedInstance()->coreDataStack()->context();
  const auto rows = [&storeAfter](const std::string& entity, std::int64_t account) {
    return storeAfter.fetch({entity, platform::objectstore::Predicate::equal("account_kuid", account)})
        ->size();
  };
  EXPECT_EQ(rows("SearchHistory", kOtherAccount), 1U);
  EXPECT_EQ(rows("SavedSearches", kOtherAccount), 1U);
  EXPECT_EQ(rows("SearchHistory", kAshaAccount), 0U);
}

// The texts of the settings row titled `title` where `shown` first shows it, its title first, up to
// the next row or section.
std::vector<std::string> rowTexts(const std::string& shown, const std::string& title) {
  const auto start = shown.find("Label \"" + title + "\"");
  if (start == std::string::npos) return {};
  const auto end = std::min(shown.find("Row ", start), shown.find("Header", start));
  std::vector<std::string> texts;
  for (auto at = shown.find("Label \"", start); at < end; at = shown.find("Label \"", at + 1)) {
    const auto open = at + 7;
    texts.push_back(shown.substr(open, shown.find("\"\n", open) - open));
  }
  return texts;
}

// The settings rows handed out anew on each return to the settings keep only their own texts: the
// current default on its row alone, the contacts download's spinner on the contacts row alone.
TEST_F(SearchSettingsDemoTest, EachRowShowsOnlyItsOwnTextsAfterATripToAnotherScreen) {
  const auto run = runRoad(std::string(kReportSearchedCommands) +
                           "tap searchsdk-more\nalert \"Search Settings\"\nwait\n"
                           "row \" Recent Searches\"\nwait\ntap Back\nwait\nscreen\n"
                           "row \"Default App to Search\"\nwait\nrow Quillo\nback\nwait\nscreen\n"
                           "row \"Contacts\"\nsearch-server contacts hold\nalert Sync\n"
                           "row \"Saved Searches\"\nwait\ntap Back\nwait\nscreen\n"
                           "search-server contacts release\nwait\n");
  ASSERT_EQ(run.status, deviceshell::DeviceShell::kSucceeded) << run.errors << run.output;

  const struct {
    const char* after;
    const char* next;
    const char* defaultShown;
  } trips[] = {{"tap Back", "row \"Default App to Search\"", "All"}, {"back", "row \"Contacts\"", "Quillo"}};
  for (const auto& trip : trips) {
    SCOPED_TRACE(trip.after);
    const auto shown = between(run.output, trip.after, trip.next);
    EXPECT_EQ(rowTexts(shown, "Default App to Search"),
              (std::vector<std::string>{"Default App to Search", trip.defaultShown}))
        << shown;
    for (const auto* title : {"App Order", " Recent Searches", "Saved Searches"})
      EXPECT_EQ(rowTexts(shown, title), std::vector<std::string>{title}) << shown;
  }
  const auto syncing = between(run.output, "row \"Saved Searches\"", "search-server contacts release");
  const auto rowOf = [&syncing](const std::string& title) {
    const auto start = syncing.rfind("Label \"" + title + "\"");
    return syncing.substr(start, syncing.find("Row ", start) - start);
  };
  EXPECT_NE(rowOf("Contacts").find("ActivityIndicator (animating)"), std::string::npos) << syncing;
  EXPECT_EQ(rowOf("Data").find("ActivityIndicator"), std::string::npos) << syncing;
}

// Only the person's choice changes the default stored. Opening Default App to Search while the phone
// holds no order of services shows "All" alone and keeps the stored default, which is the person's
// again once a sync brings the order back, after a relaunch too. Leaving the default out on App
// Order gives way to "All", which stays when the service comes back.
TEST_F(SearchSettingsDemoTest, OpeningTheDefaultAppKeepsTheStoredDefaultAndOnlyAChoiceChangesIt) {
  const auto key = [](const char* prefix) { return searchkit::UserPrefManager::preferenceKey(prefix, kAshaAccount); };
  std::map<std::string, std::optional<std::string>> stored;
  alsoAfterEachStep([&](const std::string& step) {
    // The order goes from the phone's store, as if no download had ever stored it.
    if (step == "screen # the order lost") platform::UserDefaults::standard().removeObject(key("ServiceOrder_"));
    if (step.starts_with("screen # ")) {
      stored[step.substr(9)] = searchkit::UserPrefManager::storedDefaultServiceForUser(kAshaAccount);
    }
  });
  const std::string toSettings = "tap searchsdk-more\nalert \"Search Settings\"\nwait\n";
  const auto run = runRoad(std::string(kReportSearchedCommands) + toSettings +
                           "row \"Default App to Search\"\nwait\nrow Helpa\nback\nwait\n"
                           "screen # the order lost\nrow \"Default App to Search\"\nwait\nscreen # opened without an order\n"
                           "back\nwait\nrow \"Data\"\nalert Sync\nwait\nscreen # the order synced\n"
                           "relaunch\nwait\nalert \"Remind me later\"\ntap Search\nwait\n"
                           "type searchQueryBar \"report\"\nreturn\nwait\n" +
                           toSettings + "screen # relaunched\n"
                           "row \"App Order\"\nwait\ntap Edit\ntap editing-control in Helpa\ntap Disable\ntap Done\n"
                           "back\nwait\nscreen # left out\n"
                           "row \"App Order\"\nwait\ntap Edit\ntap editing-control in Helpa\ntap Done\nback\nwait\n"
                           "screen # taken back\n");
  ASSERT_EQ(run.status, deviceshell::DeviceShell::kSucceeded) << run.errors << run.output;

  const auto chooser = between(run.output, "screen # opened without an order", "back");
  EXPECT_NE(chooser.find("Row 0.0\n          Image (unnamed 70x70)\n          Label \"All\""), std::string::npos)
      << chooser;
  EXPECT_EQ(chooser.find("Row 0.1"), std::string::npos) << "All alone: " << chooser;
  const struct {
    const char* step;
    const char* shown;
    const char* stored;
  } rows[] = {{"the order lost", "Helpa", "helpa"},  {"opened without an order", nullptr, "helpa"},
              {"the order synced", nullptr, "helpa"}, {"relaunched", "Helpa", "helpa"},
              {"left out", "All", "all"},             {"taken back", "All", "all"}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.step);
    EXPECT_EQ(stored[row.step], std::optional<std::string>(row.stored));
    if (!row.shown) continue;
    const auto shown = between(run.output, std::string("screen # ") + row.step, "");
    EXPECT_EQ(rowTexts(shown, "Default App to Search"), (std::vector<std::string>{"Default App to Search", row.shown}))
        << shown;
  }
}

// A sync's new time stays on its row after a trip to App Order and back, the table drawn anew.
TEST_F(SearchSettingsDemoTest, ASyncsNewTimeStaysOnItsRowAfterATripToAnotherScreen) {
  const auto run = runRoad(std::string(kReportSearchedCommands) +
                           "tap searchsdk-more\nalert \"Search Settings\"\nwait\nclock +7200\n"
                           "row \"Data\"\nalert Sync\nwait\nrow \"Contacts\"\nalert Sync\nwait\nscreen\n"
                           "row \"App Order\"\nwait\nback\nwait\nscreen\n");
  ASSERT_EQ(run.status, deviceshell::DeviceShell::kSucceeded) << run.errors << run.output;
  const auto before = between(run.output, "alert \"Search Settings\"", "clock");
  const auto synced = between(run.output, "screen", "row \"App Order\"");
  const auto back = run.output.substr(run.output.rfind("> screen"));
  for (const auto* row : {"Data", "Contacts"}) {
    SCOPED_TRACE(row);
    ASSERT_NE(lastSynced(synced, row), "") << synced;
    EXPECT_NE(lastSynced(synced, row), lastSynced(before, row)) << "the sync's time" << synced;
    EXPECT_EQ(lastSynced(back, row), lastSynced(synced, row)) << back;
  }
}

// A request's card that comes over "Syncing..." outlasts the sync: the dialog goes as the widget
// data lands, and the card stays to be answered.
TEST_F(SearchSettingsDemoTest, ARequestsCardThatCameDuringADataSyncStaysWhenTheSyncEnds) {
  const auto run = runRoad(std::string(kReportSearchedCommands) +
                           "tap searchsdk-more\nalert \"Search Settings\"\nwait\n"
                           "row \"Data\"\nsearch-server widget-data hold\nalert Sync\n"
                           "attempt 1001 push --token over-sync\nsearch-server widget-data release\nwait\n"
                           "tap Allow\nwait\n");
  ASSERT_EQ(run.status, deviceshell::DeviceShell::kSucceeded) << run.errors << run.output;
  expectShown(between(run.output, "attempt", "search-server widget-data release"),
              {"Syncing...", "PVPushVerifyViewController (presented)"}, "the card over the dialog");
  const auto synced = between(run.output, "search-server widget-data release", "tap Allow");
  expectShown(synced, {"PVPushVerifyViewController (presented)", "Button \"Allow\""}, "the card stays");
  EXPECT_EQ(synced.find("Syncing..."), std::string::npos) << synced;
  const auto answered = between(run.output, "tap Allow");
  EXPECT_EQ(answered.find("PVPushVerifyViewController"), std::string::npos) << answered;
  const auto requests = kelo.accounts().requests();
  EXPECT_TRUE(std::ranges::any_of(requests, [](const auto& request) {
    return request.path.ends_with("/pushstatus");
  })) << "the answer reached the server";
}

}  // namespace
}  // namespace shelltest
