#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "deviceshell/DeviceShell.h"
#include "deviceshell/ShellServers.h"
#include "localkelo/accounts/AccountsService.h"
#include "localkelo/accounts/TokenStore.h"
#include "localkelo/search/SampleSearchData.h"
#include "localkelo/search/SearchService.h"
#include "platform/foundation/AtomicFile.h"
#include "platform/foundation/DeviceDirectory.h"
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

  // Document preview: Ravi's first intranet file, downloaded once with his token, written under
  // its served name into the phone's temporary folder, shown, then offered to the share sheet.
  std::vector<localkelo::RecordedRequest> downloads;
  for (const auto& request : kelo.search().requests()) {
    if (request.path == localkelo::SearchService::kRereverovFilePath) downloads.push_back(request);
  }
  ASSERT_EQ(downloads.size(), 1u) << run.output;
  EXPECT_EQ(downloads[0].queryItem("action"), "getFileFromStore");
  const auto token = downloads[0].header("Authorization").value_or("");
  ASSERT_TRUE(token.starts_with("Kelo-oauthtoken ")) << token;
  const auto grant =
      kelo.accountsService().tokens().grantOf(token.substr(std::string("Kelo-oauthtoken ").size()));
  ASSERT_TRUE(grant);
  EXPECT_EQ(grant->kuid, "1002");
  const auto name =
      localkelo::SampleSearchData::kDocumentNamePrefix + *downloads[0].queryItem("object_id") + ".html";
  const auto file = platform::AtomicFile::read(platform::DeviceDirectory::temporaryDirectory() / name);
  ASSERT_TRUE(file) << name;
  ASSERT_TRUE(file->starts_with("<p>") && file->ends_with("</p>")) << *file;
  const auto title = file->substr(3, file->size() - 7);
  const auto shown = between(run.output, "row 0.0", "wait");
  EXPECT_NE(shown.find("KSDocumentWebViewController\n      WebView \"" + title + "\"\n"), std::string::npos)
      << shown;
  EXPECT_NE(shown.find("BarButton \"Share\"\n"), std::string::npos) << shown;
  EXPECT_NE(between(run.output, "tap Share", "swipe down").find("ShareSheet\n  File \"" + name + "\"\n"),
            std::string::npos)
      << between(run.output, "tap Share", "swipe down");
}

}  // namespace
}  // namespace shelltest
