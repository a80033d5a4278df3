#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "deviceshell/DeviceShell.h"
#include "tests/app/shell/SampleSearchDemoFixture.h"

namespace shelltest {
namespace {

constexpr const char* kSavedAsWeekly =
    "tap searchsdk-more\nalert \"Save Search\"\ntype \" Enter a name to save this search\" Weekly\n"
    "alert Save\nwait\n";
constexpr const char* kResultsOfReport = "TextField [resultSearchBar] \"report\"";

// Asha's saved search, found again in the phone's search.
class SavedSearchEntryDemoTest : public SampleSearchDemoTest {
 protected:
  // The All tab's searches of "report": each asks its first set of services once.
  long searchesOfReport() {
    const auto asked = searches();
    return std::count_if(asked.begin(), asked.end(), [](const auto& search) {
      const auto query = search.find("query");
      const auto services = search.find("services_list");
      return query != search.end() && query->second == "report" && services != search.end() &&
             services->second.starts_with("quillos,");
    });
  }
};

// The entry opens the saved search's results over home, on the home tab: on the running app
// showing another tab, on the app brought back from the background, and on the app the phone
// starts anew from the entry, there behind the app's lock until the owner passes it. An entry the
// phone's search does not show is no step.
TEST_F(SavedSearchEntryDemoTest, TheEntryRunsTheSavedSearchOverHomeOnARunningAndOnAFreshlyStartedApp) {
  // The step after which the app passcode is on.
  constexpr const char* kPasscodeOn = "screen";
  alsoAfterEachStep([&](const std::string& step) {
    if (step == kPasscodeOn) setKeychainFlag("isPassCodeEnabled", true);
  });
  const auto run = runRoad(
      std::string(kReportSearchedCommands) + kSavedAsWeekly +
      // The confirmation's snackbar lies over the tabs until its time is up.
      "tap searchsdk-back\nwait\nclock +10\ntab Settings\nphone-search Weekly\nwait\n"
      "background\nphone-search Weekly\nwait\n" +
      kPasscodeOn + "\nphone-search --launch Weekly\nwait\nowner-check allow\nwait\nphone-search Monthly\n");
  ASSERT_EQ(run.status, deviceshell::DeviceShell::kStepFailed) << run.errors << run.output;
  EXPECT_NE(run.errors.find(
                "phone-search Monthly: the phone's search shows no entry of the app titled \"Monthly\""),
            std::string::npos)
      << run.errors;
  const auto onSettings = between(run.output, "tab Settings", "phone-search Weekly");
  EXPECT_NE(onSettings.find("Tab \"Settings\" (selected)"), std::string::npos) << onSettings;
  const auto locked = between(run.output, "phone-search --launch Weekly", "owner-check allow");
  EXPECT_NE(locked.find("PVBiometricViewController"), std::string::npos) << locked;
  EXPECT_EQ(locked.find("SearchResultsViewController"), std::string::npos) << locked;
  for (const auto& [from, to] :
       {std::pair{"phone-search Weekly", "background"}, std::pair{"background", kPasscodeOn},
        std::pair{"owner-check allow", "phone-search Monthly"}}) {
    const auto opened = between(run.output, from, to);
    EXPECT_NE(opened.find("SearchResultsViewController"), std::string::npos) << from << "\n" << opened;
    EXPECT_NE(opened.find(kResultsOfReport), std::string::npos) << from << "\n" << opened;
  }
  // The first search, and one for each time the entry opened it.
  EXPECT_EQ(searchesOfReport(), 4);
}

}  // namespace
}  // namespace shelltest
