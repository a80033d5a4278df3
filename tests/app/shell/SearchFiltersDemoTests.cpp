#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <utility>
#include <string>
#include <vector>

#include "deviceshell/DeviceShell.h"
#include "deviceshell/ShellServers.h"
#include "localkelo/search/SampleSearchData.h"
#include "localkelo/search/SearchService.h"
#include "tests/app/shell/DemoScriptFixture.h"

namespace shelltest {
namespace {

// A day on which only the other module (2) has chats.
constexpr const char* kOtherModuleDay = "Label \"26 Feb, 2020\"";
std::string kHeaderOf(const std::string& module) {
  return "Button \"Modules\" (disabled)\n            Label \">\"\n            Button \"" + module + "\"";
}

// The "fromdate" and "todate" ("d-M-yyyy") of a search's filters as days; none when either is not one.
std::optional<std::pair<std::chrono::sys_days, std::chrono::sys_days>> weekOf(const nlohmann::json& filters) {
  const auto day = [&filters](const char* key) -> std::optional<std::chrono::sys_days> {
    unsigned d = 0;
    unsigned m = 0;
    int y = 0;
    if (std::sscanf(filters.value(key, "").c_str(), "%u-%u-%d", &d, &m, &y) != 3) return std::nullopt;
    const std::chrono::year_month_day date{std::chrono::year(y), std::chrono::month(m), std::chrono::day(d)};
    if (!date.ok()) return std::nullopt;
    return std::chrono::sys_days(date);
  };
  const auto from = day("fromdate");
  const auto to = day("todate");
  if (!from || !to) return std::nullopt;
  return std::pair{*from, *to};
}

// The search filters demo against servers that know what the shell's own know of the sample
// accounts, Ravi Kumar's chats of two modules among them.
class SearchFiltersDemoTest : public DemoScriptTest {
 protected:
  SearchFiltersDemoTest() {
    deviceshell::ShellServers::prepareForSignIn(server());
    localkelo::SampleSearchData::seed(kelo.searchService());
    bindAnalyticsSDK();
  }

  struct Search {
    std::string services;
    nlohmann::json filters;
  };
  // Each search the search server was asked: its services and its decoded filters.
  std::vector<Search> searches() {
    const auto filters = kelo.searchService().searchFilters();
    std::vector<Search> asked;
    for (const auto& request : kelo.search().requests()) {
      if (request.path != localkelo::SearchService::kSearchPath) continue;
      const auto at = asked.size();
      asked.push_back({localkelo::SearchService::queryParameters(request)["services_list"],
                       at < filters.size() ? filters[at] : nlohmann::json()});
    }
    return asked;
  }
};

TEST_F(SearchFiltersDemoTest, TheAllTabSendsDefaultsAndTheChatModuleChosenIsSearchedSavedAndRestored) {
  const auto run = runScript("demo-search-filters.keyvant");
  ASSERT_EQ(run.status, deviceshell::DeviceShell::kSucceeded) << run.errors << run.output;

  // The Jabbro tab's header offers the option list's first module.
  const auto jabbro = between(run.output.substr(run.output.rfind("> swipe left")), "wait", "tap");
  EXPECT_NE(jabbro.find("Item 0.2 (selected)\n          Label \"Jabbro\""), std::string::npos) << jabbro;
  EXPECT_NE(jabbro.find(kHeaderOf("All Modules")), std::string::npos) << jabbro;
  EXPECT_NE(jabbro.find(kOtherModuleDay), std::string::npos) << "every module's chats first";
  // Chats chosen, and the saved search opened again: module 1's chats alone, under its header.
  const auto chosen = run.output.substr(run.output.find("> alert \"  Chats\""));
  const auto restored = run.output.substr(run.output.find("> row \"Chat reports\""));
  for (const auto& shown : {between(chosen, "wait", "tap"), between(restored, "wait")}) {
    EXPECT_NE(shown.find(kHeaderOf("Chats")), std::string::npos) << shown;
    EXPECT_NE(shown.find("Label \"05 Mar, 2020\""), std::string::npos) << shown;
    EXPECT_EQ(shown.find(kOtherModuleDay), std::string::npos) << shown;
  }
  EXPECT_NE(between(run.output, "alert Save", "wait").find("Search saved successfully"), std::string::npos);

  // The All tab sends its defaults with every batch of services it asks for; the Jabbro tab its
  // module, Chats when chosen (the All tab's search having brought its first page) and again for the
  // saved search.
  const auto asked = searches();
  ASSERT_FALSE(asked.empty());
  std::vector<std::string> modules;
  for (const auto& search : asked) {
    if (search.services.find(',') != std::string::npos) {
      EXPECT_EQ(search.filters, (nlohmann::json{{"sort", "sortrelv"}, {"searchin", "all"}}))
          << search.services;
    } else if (search.services == "jabbro") {
      modules.push_back(search.filters.is_object() ? search.filters.value("moduleId", "none") : "none");
    }
  }
  EXPECT_NE(asked.front().services.find(','), std::string::npos) << "the All tab searches first";
  EXPECT_EQ(modules, (std::vector<std::string>{"1", "1"}));
}

// Asha's first mail account searched for the last seven days and saved; two days later its row on the query
// screen searches the seven days before that day.
TEST_F(SearchFiltersDemoTest, ASavedRangeOfTheLastSevenDaysIsCountedFromTheDayItRunsAgain) {
  const auto script = device.path() / "saved-range.keyvant";
  std::ofstream(script) << kReportSearchedCommands
                        << "scroll-to-end\nwait\nswipe left\nwait\n"
                           "tap searchFilterButton\nwait\ntap \"All Accounts\"\nwait\n"
                           "row \"Chitra.Horvat@example.test\"\nwait\n"
                           "tap \"All days\"\nwait\nrow \"Last 7 days\"\nwait\n"
                           "tap \" Apply \"\nwait\ntap searchsdk-more\nalert \"Save Search\"\n"
                           "type \" Enter a name to save this search\" \"Weekly reports\"\nalert Save\nwait\n"
                           "tap searchsdk-back\nwait\nclock +172800\ntap Search\nwait\nrow \"Weekly reports\"\nwait\n";
  const auto run = runScriptFile(script);
  ASSERT_EQ(run.status, deviceshell::DeviceShell::kSucceeded) << run.errors << run.output;
  EXPECT_NE(between(run.output, "alert Save", "wait").find("Search saved successfully"), std::string::npos);

  std::vector<nlohmann::json> ranges;
  for (const auto& search : searches()) {
    if (search.services == "quillos" && search.filters.is_object() && search.filters.contains("fromdate")) {
      ranges.push_back(search.filters);
    }
  }
  ASSERT_GE(ranges.size(), 2u) << "the applied range, then the saved search run again";
  const auto applied = weekOf(ranges.front());
  const auto again = weekOf(ranges.back());
  ASSERT_TRUE(applied && again) << ranges.front() << ranges.back();
  // Each ends on the day it was searched, seven days after its start; the second two days on.
  EXPECT_EQ((again->second - applied->second).count(), 2) << ranges.front() << ranges.back();
  EXPECT_EQ((applied->second - applied->first).count(), 7) << ranges.front();
  EXPECT_EQ((again->second - again->first).count(), 7) << ranges.back();
}

}  // namespace
}  // namespace shelltest
