#include <gtest/gtest.h>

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

// A day on which only the other module (2) has chats.
constexpr const char* kOtherModuleDay = "Label \"26 Feb, 2020\"";
std::string kHeaderOf(const std::string& module) {
  return "Button \"Modules\" (disabled)\n            Label \">\"\n            Button \"" + module + "\"";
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

}  // namespace
}  // namespace shelltest
