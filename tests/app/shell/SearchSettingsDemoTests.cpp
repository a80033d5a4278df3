#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "deviceshell/DeviceShell.h"
#include "deviceshell/ShellServers.h"
#include "localkelo/search/SampleSearchData.h"
#include "localkelo/search/SearchService.h"
#include "tests/app/shell/DemoScriptFixture.h"

namespace shelltest {
namespace {

// The search settings demo against servers that know what the shell's own know of the sample
// accounts: a first session on a fresh phone, then a second one on the same phone.
class SearchSettingsDemoTest : public DemoScriptTest {
 protected:
  SearchSettingsDemoTest() {
    deviceshell::ShellServers::prepareForSignIn(server());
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
}

}  // namespace
}  // namespace shelltest
