/*
 * Runs the search data demo script in the device shell, then queries the SQLite file in the
 * documents directory to check that the account, its apps and its contacts were stored. The
 * servers are prepared and seeded in the fixture's constructor, before the script makes its first
 * request.
 */
#include <gtest/gtest.h>

#include <string>

#include "deviceshell/DeviceShell.h"
#include "deviceshell/ShellServers.h"
#include "localkelo/search/SampleSearchData.h"
#include "platform/foundation/DeviceDirectory.h"
#include "tests/app/shell/DemoScriptFixture.h"
#include "tests/search_ui/Sqlite3Tool.h"

namespace shelltest {
namespace {

// The search data demo against servers that know what the shell's own know of the sample accounts.
class SearchDataDemoTest : public DemoScriptTest {
 protected:
  SearchDataDemoTest() {
    deviceshell::ShellServers::prepareForSignIn(server());
    localkelo::SampleSearchData::seed(kelo.searchService());
    bindAnalyticsSDK();
  }
};

TEST_F(SearchDataDemoTest, AshasWidgetDataAndContactsStayInTheStoreFileAfterQuit) {
  const auto run = runScript("demo-search-data.keyvant");
  // Stops here if the road failed, since the counts below would then say nothing useful.
  ASSERT_EQ(run.status, deviceshell::DeviceShell::kSucceeded) << run.errors << run.output;

  const auto file = platform::DeviceDirectory::documents() / "KeloSearchKit_Model.sqlite";
  const auto sql = [&](const std::string& query) { return searchkittest::runSqlite3(file, query, device.path()); };
  EXPECT_EQ(sql("SELECT kuid, email FROM UserAccounts;"), "1001|asha@kelo.test\n");
  EXPECT_EQ(sql("SELECT count(*) FROM UserApps WHERE account_kuid = 1001;"), "6\n");
  // Equal counts rule out duplicates: one contact stored twice would give 49|48.
  EXPECT_EQ(sql("SELECT count(*), count(DISTINCT contact_kuid) FROM UserContacts WHERE account_kuid = 1001;"),
            "48|48\n");
}

}  // namespace
}  // namespace shelltest
