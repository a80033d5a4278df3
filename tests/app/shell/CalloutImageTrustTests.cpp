#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "deviceshell/DeviceShell.h"
#include "deviceshell/ShellServers.h"
#include "localkelo/LocalKelo.h"
#include "localkelo/search/SampleSearchData.h"
#include "localkelo/search/SearchService.h"
#include "tests/app/shell/DemoScriptFixture.h"
#include "tests/search_ui/ClimbingPathSpellings.h"

namespace shelltest {
namespace {

// Asha's help-desk ticket, opened from the results, against servers that know the sample accounts.
class CalloutImageTrustTest : public DemoScriptTest {
 protected:
  CalloutImageTrustTest() {
    deviceshell::ShellServers::prepareForSignIn(server());
    localkelo::SampleSearchData::seed(kelo.searchService());
    bindAnalyticsSDK();
  }
};

// Images of a ticket's body whose addresses climb out of the image path, with dot segments or in a
// spelling that a server on the way reads as them, are fetched, if at all, without the user's token:
// the path the server serves is not an image path.
TEST_F(CalloutImageTrustTest, AnImageThatClimbsOutOfItsPathGoesWithoutTheToken) {
  const std::string imageAddress = "https://" + std::string(localkelo::LocalKelo::kCalloutImageHost) +
                                   localkelo::SampleSearchData::kCalloutImagePath;
  std::vector<std::string> climbing = {imageAddress + "/../../../api/v1/widgetdata?from=ticket"};
  for (const auto& spelling : searchkittest::kClimbingSpellings)
    climbing.push_back(searchkittest::climbingAddress(imageAddress, spelling) + "?from=ticket");
  std::string body = "<p>Printer jams</p>";
  for (const auto& address : climbing) body += "<img src=\"" + address + "\">";
  localkelo::Response ticket;
  ticket.body = nlohmann::json{{"actualContent", body}, {"result", {{"Case Owner", "Tara Singh"}}}}.dump();
  kelo.searchService().setCalloutReply("helpa", {"550000", "1"}, ticket);
  const auto script = device.path().parent_path() / (device.path().filename().string() + ".keyvant");
  std::ofstream(script) << kReportSearchedCommands << "row 2.0\nwait\n";

  const auto run = runScriptFile(script);

  ASSERT_EQ(run.status, deviceshell::DeviceShell::kSucceeded) << run.errors << run.output;
  const auto opened = run.output.substr(run.output.rfind("> row 2.0"));
  ASSERT_NE(opened.find("Printer jams"), std::string::npos) << opened;
  std::vector<localkelo::RecordedRequest> images;
  for (const auto& request : kelo.search().requests())
    if (request.queryItem("from") == "ticket") images.push_back(request);
  EXPECT_EQ(images.size(), climbing.size()) << "the page asked for each of its images";
  EXPECT_TRUE(std::any_of(images.begin(), images.end(), [](const auto& image) {
    return image.path == localkelo::SearchService::kWidgetDataPath;
  })) << "the transfer resolved the dots";
  for (const auto& image : images) {
    EXPECT_FALSE(image.header("Authorization").value_or("").starts_with("Kelo-oauthtoken"))
        << image.path << ": " << image.header("Authorization").value_or("");
  }
}

}  // namespace
}  // namespace shelltest
