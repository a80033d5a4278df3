#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "deviceshell/DeviceShell.h"
#include "deviceshell/ShellServers.h"
#include "localkelo/search/SampleSearchData.h"
#include "localkelo/search/SearchService.h"
#include "tests/app/shell/DemoScriptFixture.h"

namespace shelltest {
namespace {

// The callouts demo against servers that know what the shell's own know of the sample accounts.
class CalloutsDemoTest : public DemoScriptTest {
 protected:
  CalloutsDemoTest() {
    deviceshell::ShellServers::prepareForSignIn(server());
    localkelo::SampleSearchData::seed(kelo.searchService());
    bindAnalyticsSDK();
  }

  struct Callout {
    std::map<std::string, std::string> query;
    std::string authorization;
  };
  // Each callout request the search server got, in order.
  std::vector<Callout> callouts() {
    std::vector<Callout> asked;
    for (const auto& request : kelo.search().requests()) {
      if (request.path != localkelo::SearchService::kCalloutPath) continue;
      asked.push_back(
          {localkelo::SearchService::queryParameters(request), request.header("Authorization").value_or("")});
    }
    return asked;
  }
};

TEST_F(CalloutsDemoTest, ResultsOpenTheirCallouts) {
  const auto run = runScript("demo-callouts.keyvant");
  ASSERT_EQ(run.status, deviceshell::DeviceShell::kSucceeded) << run.errors << run.output;
  const auto asked = callouts();

  // The help-desk ticket: one request with Asha's token and the ticket's identifiers.
  ASSERT_GE(asked.size(), 1u) << run.output;
  const auto& ticket = asked.front();
  EXPECT_EQ(ticket.query.at("searchType"), "helpa");
  EXPECT_EQ(ticket.query.at("module"), "1");
  EXPECT_FALSE(ticket.query.at("id").empty());
  EXPECT_FALSE(ticket.query.at("portalId").empty());
  EXPECT_TRUE(ticket.authorization.starts_with("Kelo-oauthtoken ")) << ticket.authorization;
}

}  // namespace
}  // namespace shelltest
