#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "deviceshell/DeviceShell.h"
#include "deviceshell/ShellServers.h"
#include "localkelo/search/SampleSearchData.h"
#include "localkelo/search/SearchService.h"
#include "tests/app/shell/DemoScriptFixture.h"

namespace shelltest {
namespace {

// The search sections demo against servers that know what the shell's own know of the sample
// accounts.
class SearchSectionsDemoTest : public DemoScriptTest {
 protected:
  SearchSectionsDemoTest() {
    deviceshell::ShellServers::prepareForSignIn(server());
    localkelo::SampleSearchData::seed(kelo.searchService());
    bindAnalyticsSDK();
  }
};

TEST_F(SearchSectionsDemoTest, HeldPlaceholdersThenHeadersViewAllToChatsSortedByTimeAndTheOtherMailAccount) {
  const auto run = runScript("demo-search-sections.keyvant");
  ASSERT_EQ(run.status, deviceshell::DeviceShell::kSucceeded) << run.errors << run.output;
  const auto road = run.output.substr(run.output.find("> type searchQueryBar \"report\""));

  // Held: Ravi's tabs, chats among them, over an All tab that shows no result yet.
  const auto held = between(road, "return", "search-server release");
  EXPECT_NE(
      held.find(
          "        Item 0.1\n          Label \"Quillo\"\n        Item 0.2\n          Label \"Jabbro\"\n"),
      std::string::npos)
      << held;
  // The results table holds a placeholder section for each, empty until the reply comes.
  EXPECT_NE(held.find("      TableViewController\n        Table\n          Header\n          Row 0.0\n          Row 0.1\n"),
            std::string::npos)
      << held;
  // Released: each service under its header with its account, mail's its address.
  const auto released = between(road, "search-server release", "tap \"View All\" in Jabbro");
  for (const auto* header :
       {"Header\n            Image (unnamed 66x66)\n            Label \"Quillo\"\n"
        "            Label \"  (Chitra.Horvat@example.test)  \"\n            Button \"View All\"\n          Row 0.0\n",
        "Header\n            Image (unnamed 66x66)\n            Label \"Jabbro\"\n            Button \"View All\"\n"
        "          Row 1.0\n",
        "Header\n            Image (unnamed 66x66)\n            Label \"Tribo\"\n"
        "            Label \"  (audit & meeting & widget)  \"\n            Button \"View All\"\n          Row 2.0\n"}) {
    EXPECT_NE(released.find(header), std::string::npos) << header << "\n" << released;
  }
  // Jabbro's View All: the chats tab is the strip's selected one.
  const auto chats = between(road, "tap \"View All\" in Jabbro", "tap sortByButton");
  EXPECT_NE(chats.find("Item 0.2 (selected)\n          Label \"Jabbro\""), std::string::npos) << chats;
  const auto sortSheet = between(road, "tap sortByButton", "alert");
  EXPECT_NE(sortSheet.find("ActionSheet \"Sort By\"\n  Action \" Relevance\" (checked)\n  Action \" Time\"\n"
                           "  Action \"Cancel\" (cancel)\n"),
            std::string::npos)
      << sortSheet;
  // The first mail account alone, then its chooser, the shown account checked.
  const auto account = between(road, "tap \"View All\"\n", "tap \"Chitra.Horvat@example.test\"");
  EXPECT_NE(
      account.find(
          "Button \"All Accounts\"\n            Label \">\"\n            Button \"Chitra.Horvat@example.test\""),
      std::string::npos)
      << account;
  const auto chooser = between(road, "tap \"Chitra.Horvat@example.test\"", "alert");
  EXPECT_NE(chooser.find(
                "ActionSheet \"Filter By Account\"\n  Action \"  All Accounts\"\n"
                "  Action \"  Chitra.Horvat@example.test\" (checked)\n  Action \"  Farid.Ito@example.test\"\n"
                "  Action \"Cancel\" (cancel)\n"),
            std::string::npos)
      << chooser;
  EXPECT_NE(
      between(road, "alert \"  Farid.Ito@example.test\"", "wait").find("Button \"Farid.Ito@example.test\""),
      std::string::npos);

  // The search server's log: the held search of the first three services; Time sent for the
  // chats; the pull sends the chosen account.
  const auto asked = searches();
  ASSERT_GE(asked.size(), 3u);
  EXPECT_EQ(asked.front().at("services_list"), "quillos,jabbro,personalContacts");
  const auto byTime = std::find_if(asked.begin(), asked.end(), [](const auto& search) {
    return search.at("services_list") == "jabbro" && search.contains("filters");
  });
  ASSERT_NE(byTime, asked.end());
  EXPECT_EQ(nlohmann::json::parse(byTime->at("filters"), nullptr, false).value("sort", ""), "sorttime");
  EXPECT_EQ(asked.back().at("services_list"), "quillos");
  ASSERT_TRUE(asked.back().contains("filters"));
  EXPECT_EQ(nlohmann::json::parse(asked.back().at("filters"), nullptr, false).value("accId", ""), "1001");
}

}  // namespace
}  // namespace shelltest
