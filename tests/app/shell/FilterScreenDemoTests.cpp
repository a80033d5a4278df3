#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <nlohmann/json.hpp>
#include <ostream>
#include <string>
#include <vector>

#include "deviceshell/DeviceShell.h"
#include "deviceshell/ShellServers.h"
#include "localkelo/search/SampleSearchData.h"
#include "localkelo/search/SearchService.h"
#include "tests/app/shell/DemoScriptFixture.h"

namespace shelltest {
namespace {

// A day of the machine's far from the one the demo shows: 15 January 2027.
constexpr std::int64_t kSomeMachineDay = 1'800'000'000'000;

// The filter screen demo against servers that know what the shell's own know of the sample
// accounts, Ravi Kumar's two mail accounts among them.
class FilterScreenDemoTest : public DemoScriptTest {
 protected:
  FilterScreenDemoTest() {
    deviceshell::ShellServers::prepareForSignIn(server());
    localkelo::SampleSearchData::seed(kelo.searchService());
    bindAnalyticsSDK();
  }

  // The decoded filters of each mail search, in order.
  std::vector<nlohmann::json> mailFilters() {
    const auto filters = kelo.searchService().searchFilters();
    std::vector<nlohmann::json> mail;
    std::size_t at = 0;
    for (const auto& search : searches()) {
      if (search.at("services_list") == "quillos" && at < filters.size()) mail.push_back(filters[at]);
      ++at;
    }
    return mail;
  }
};

TEST_F(FilterScreenDemoTest, OneFlaggedAccountIsAppliedBackSearchesNothingAndTodayIsTheClocksDay) {
  // The phone starts on the machine's day, whichever it is; the script sets the day it shows.
  clock->setMilliseconds(kSomeMachineDay);
  const auto run = runScript("demo-filter-screen.keyvant");
  ASSERT_EQ(run.status, deviceshell::DeviceShell::kSucceeded) << run.errors << run.output;
  const auto road = run.output.substr(run.output.find("> type searchQueryBar \"report\""));
  const auto panel = [](const std::string& screen) {
    const auto from = screen.find("FilterViewController");
    return from == std::string::npos ? std::string() : screen.substr(from, screen.find("\n> ", from) - from);
  };

  // Both accounts searched: the panel lists the account module alone, and one account brings the
  // others back.
  const auto opened = panel(between(road, "tap searchFilterButton", "tap \"All Accounts\""));
  EXPECT_NE(opened.find("Label \"Accounts\"\n          Label \"All Accounts\""), std::string::npos) << opened;
  EXPECT_EQ(opened.find("Folders"), std::string::npos) << opened;
  const auto chosen = panel(between(road, "row \"Farid.Ito@example.test\"", "tap Flagged"));
  for (const auto* module : {"Label \"Farid.Ito@example.test\"", "Label \"Folders\"", "Label \"Flagged\""})
    EXPECT_NE(chosen.find(module), std::string::npos) << module << "\n" << chosen;
  // Apply closes the panel; Back after choosing Today closes it without a search.
  EXPECT_EQ(between(road, "tap \" Apply \"", "tap searchFilterButton").find("FilterViewController"),
            std::string::npos);
  const auto back = road.substr(road.find("> tap Filters"));
  EXPECT_EQ(between(back, "tap Filters", "tap searchFilterButton").find("FilterViewController"),
            std::string::npos);
  // Custom range opens the sheet on today; Reset keeps the panel open.
  const auto sheet = between(road, "row \"Custom range\"", "tap Cancel");
  EXPECT_NE(sheet.find("Button \"Cancel\"\n    Button \"Apply\""), std::string::npos) << sheet;
  EXPECT_NE(sheet.find("Label \"From :5-3-2024\""), std::string::npos) << sheet;
  EXPECT_NE(panel(between(road, "tap Reset", "tap Filters")), "");
  // The sheet's segments and wheel: From on today, which is also the last day it offers; To offers
  // no day before the From day.
  const auto from = between(road.substr(road.find("> tap Cancel")), "row \"Custom range\"", "date 1-3-2024");
  for (const auto* shown : {"SegmentedControl\n", "Segment 0 \"From : Mar-05-2024\" (selected)\n",
                            "Segment 1 \"To : Mar-05-2024\"\n", "DatePicker 5-3-2024 (latest 5-3-2024)\n"})
    EXPECT_NE(from.find(shown), std::string::npos) << shown << "\n" << from;
  const auto to = between(road, "segment 1", "date 4-3-2024");
  for (const auto* shown : {"Segment 0 \"From : Mar-01-2024\"\n", "Segment 1 \"To : Mar-05-2024\" (selected)\n",
                            "DatePicker 5-3-2024 (earliest 1-3-2024) (latest 5-3-2024)\n"})
    EXPECT_NE(to.find(shown), std::string::npos) << shown << "\n" << to;
  // The panel's account value, not the covered header button of the same text, takes the tap.
  const auto accounts = between(road, "tap \"Farid.Ito@example.test\"", "row \"Farid.Ito@example.test\"");
  EXPECT_NE(accounts.find("Label \"All Accounts\""), std::string::npos) << accounts;

  // The mail tab's own searches: the second account flagged, then that with today, then with the
  // range picked on the sheet.
  const auto mail = mailFilters();
  ASSERT_EQ(mail.size(), 3U) << nlohmann::json(mail).dump();
  const auto& flagged = mail[0];
  EXPECT_EQ(flagged.value("accId", ""), "1001") << flagged.dump();
  EXPECT_EQ(flagged.value("hasFlg", false), true) << flagged.dump();
  EXPECT_EQ(flagged.value("folderId", ""), "allfolders") << flagged.dump();
  EXPECT_EQ(flagged.value("labelId", ""), "alltags") << flagged.dump();
  EXPECT_FALSE(flagged.contains("fromdate")) << "Back dropped Today: " << flagged.dump();
  const auto& today = mail[1];
  EXPECT_EQ(today.value("fromdate", ""), "5-3-2024") << today.dump();
  EXPECT_EQ(today.value("todate", ""), "5-3-2024") << today.dump();
  EXPECT_EQ(today.value("accId", ""), "1001") << today.dump();
  const auto& range = mail[2];
  EXPECT_EQ(range.value("fromdate", ""), "1-3-2024") << range.dump();
  EXPECT_EQ(range.value("todate", ""), "4-3-2024") << range.dump();
  EXPECT_EQ(range.value("accId", ""), "1001") << range.dump();
}

// A step a person takes on a place of the screen, and the test's name for it.
struct PlaceStep {
  const char* name;
  const char* line;
};

std::ostream& operator<<(std::ostream& stream, const PlaceStep& step) { return stream << step.line; }

// Under an open panel the strip's tabs, the pager and the list take no finger: the step says so, and
// the panel stays over the mail tab it lists the filters of.
class CoveredUnderThePanel : public FilterScreenDemoTest, public ::testing::WithParamInterface<PlaceStep> {};

TEST_P(CoveredUnderThePanel, TakesNoFingerAndThePanelStaysOverItsTab) {
  const std::string step = GetParam().line;
  const auto script = device.path().parent_path() / (device.path().filename().string() + ".keyvant");
  std::ofstream(script) << kReportSearchedCommands
                        << "scroll-to-end\nwait\nswipe left\nwait\ntap searchFilterButton\nwait\n"
                        << step << "\n";

  const auto run = runScriptFile(script);

  EXPECT_EQ(run.status, deviceshell::DeviceShell::kStepFailed) << run.errors << run.output;
  EXPECT_NE(run.errors.find(step + ": "), std::string::npos) << run.errors;
  EXPECT_NE(run.errors.find("covered by another view"), std::string::npos) << run.errors;
  const auto at = run.output.rfind("> " + step);
  ASSERT_NE(at, std::string::npos) << run.output;
  const auto after = run.output.substr(at);
  EXPECT_NE(after.find("Item 0.1 (selected)\n          Label \"Quillo\""), std::string::npos) << after;
  EXPECT_NE(after.find("FilterViewController"), std::string::npos) << after;
}

INSTANTIATE_TEST_SUITE_P(Steps, CoveredUnderThePanel,
                         ::testing::Values(PlaceStep{"TheAllTab", "item 0.0"},
                                           PlaceStep{"ASwipe", "swipe left"},
                                           PlaceStep{"APull", "pull-to-refresh"},
                                           PlaceStep{"AResultsRow", "row 1.0"},
                                           PlaceStep{"ALongPressOnAResultsRow", "longpress 0.0"}),
                         [](const auto& info) { return std::string(info.param.name); });

// Under the date sheet the panel's rows printed beneath it take no finger: a row of theirs is
// covered, and the sheet stays on the day it shows.
TEST_F(FilterScreenDemoTest, APanelRowUnderTheDateSheetIsCovered) {
  std::ifstream demo(scriptPath("demo-filter-screen.keyvant"));
  std::string road;
  for (std::string line; std::getline(demo, line);) {
    road += line + "\n";
    if (line == "row \"Custom range\"") break;
  }
  const auto script = device.path().parent_path() / (device.path().filename().string() + ".keyvant");
  std::ofstream(script) << road << "wait\nrow 3.0\n";

  const auto run = runScriptFile(script);

  EXPECT_EQ(run.status, deviceshell::DeviceShell::kStepFailed) << run.errors << run.output;
  EXPECT_NE(run.errors.find("row 3.0: row 3.0 is covered by another view"), std::string::npos) << run.errors;
  const auto after = run.output.substr(run.output.rfind("> row 3.0"));
  EXPECT_NE(after.find("Row 3.0\n"), std::string::npos) << after;
  EXPECT_NE(after.find("DatePicker 5-3-2024 (latest 5-3-2024)"), std::string::npos) << after;
}

// Under Tribo's open panel its results take no finger: scroll-to-end drags the panel's own list, at
// its end already, and the results keep their first rows without asking for the next page.
TEST_F(FilterScreenDemoTest, ScrollToEndUnderThePanelLeavesTheResultsWhereTheyWere) {
  const auto script = device.path().parent_path() / (device.path().filename().string() + ".keyvant");
  std::ofstream(script) << kReportSearchedCommands
                        << "item 0.3\nwait\ntap searchFilterButton\nwait\nscroll-to-end\n";

  const auto run = runScriptFile(script);

  ASSERT_EQ(run.status, deviceshell::DeviceShell::kSucceeded) << run.errors << run.output;
  const auto scrolled = between(run.output, "scroll-to-end");
  EXPECT_NE(scrolled.find("Item 0.3 (selected)\n          Label \"Tribo\""), std::string::npos) << scrolled;
  EXPECT_NE(scrolled.find("Row 0.0\n"), std::string::npos) << scrolled;
  EXPECT_EQ(scrolled.find("Row 0.59\n"), std::string::npos) << scrolled;
  EXPECT_NE(scrolled.find("FilterViewController"), std::string::npos) << scrolled;
  const auto asked = searches();
  // Its first page came with the All tab's; a next page is a search of Tribo alone.
  EXPECT_EQ(std::count_if(asked.begin(), asked.end(),
                          [](const auto& search) { return search.at("services_list") == "tribo"; }),
            0);
}

}  // namespace
}  // namespace shelltest
