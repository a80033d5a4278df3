/*
 * Runs whole command scripts through the device shell and checks two things afterwards: what the
 * shell printed and what the local servers hold. Each script ends before the first check, so
 * server values are final ones, while the state of the app at a given step can be read only from
 * the output. That is why the output is cut between two commands before it is searched. The cuts
 * follow the order of the script, and a changed or repeated command can move them.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "deviceshell/DeviceShell.h"
#include "deviceshell/ShellServers.h"
#include "localkelo/analytics/AnalyticsService.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageJPEGEncoding.h"
#include "tests/app/shell/DemoScriptFixture.h"

namespace settingstest {
namespace {

class SettingsRoadTest : public shelltest::DemoScriptTest {
 protected:
  // The servers are prepared and the SDK bound here, before a test starts its script, so the app
  // finds them ready from its first screen.
  SettingsRoadTest() {
    deviceshell::ShellServers::prepareForSignIn(server());
    // The shell's analytics server, which offers an update.
    deviceshell::ShellServers::prepareAnalytics(kelo.analyticsService());
    bindAnalyticsSDK();
  }
};

TEST_F(SettingsRoadTest, TakesTheSettingsRoad) {
  const auto run = runScript("demo-settings.keyvant");
  ASSERT_EQ(run.status, deviceshell::DeviceShell::kSucceeded) << run.errors << run.output;

  // Searching only the part between these two commands keeps the same words, printed by a later
  // screen, from satisfying the check.
  const auto settings = between(run.output, "tap Settings", "row Security");
  for (const char* shown : {"Asha Rao", "asha@kelo.test", "Version ", "Manage", "Security", "Privacy", "Recovery",
                            "Feedback", "Sign out"}) {
    EXPECT_NE(settings.find(shown), std::string::npos) << shown << "\n" << settings;
  }

  // After the relaunch the lock is the root until the owner passes the check.
  const auto relaunched = between(run.output, "relaunch", "owner-check allow");
  // Both checks are needed: the lock must be there and the tab bar must not, since a lock merely
  // laid over the tabs would print both.
  EXPECT_NE(relaunched.find("PVBiometricViewController"), std::string::npos) << relaunched;
  EXPECT_EQ(relaunched.find("PVTabBarController"), std::string::npos) << relaunched;

  EXPECT_TRUE(server().deviceState().security("1001").restrictSignin);
  const auto home = between(run.output, "tap Home", "tap Settings");
  EXPECT_NE(home.find("Sign-in is restricted to your trusted places"), std::string::npos) << home;

  const auto numbers = server().recoveryNumbers().verified("1001");
  ASSERT_EQ(numbers.size(), 1u);
  EXPECT_EQ(numbers[0].encryptedMobile, "em-asha-2");

  // The codes show in groups of four; a row copies its code.
  const auto codes = server().accounts().backupCodes("1001");
  // Stops here if there is no list or an empty one, since the first code is read below.
  ASSERT_TRUE(codes && !codes->empty());
  const auto copiedStep = between(run.output, "row 0", "back");
  const auto& first = codes->front();
  // A code such as "12345678" is looked for as "1234 5678", and one of four characters or fewer as
  // it stands. At most eight characters are compared.
  const std::string grouped = first.size() > 4 ? first.substr(0, 4) + " " + first.substr(4, 4) : first;
  EXPECT_NE(copiedStep.find(grouped), std::string::npos) << grouped << "\n" << copiedStep;
  EXPECT_NE(copiedStep.find("Code copied"), std::string::npos) << copiedStep;

  // The wrong current password came back once; the second try holds.
  const auto retyped = between(run.output, "type fieldPassword -password", "tap Next");
  EXPECT_NE(retyped.find("Enter your current password"), std::string::npos) << retyped;
  EXPECT_EQ(server().accounts().password("1001"), "a new password");

  std::ifstream file(scriptPath("demo-photo.png"), std::ios::binary);
  // The extra parentheses around the first iterator make this a variable; without them the line
  // would declare a function.
  const platform::Data png((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  const auto picture = platform::ui::Image::fromData(png);
  ASSERT_TRUE(picture);
  // The server holds the picture encoded again as JPEG at quality 1.0, not the bytes of the PNG
  // file, so the expected value is made the same way from the decoded file.
  EXPECT_EQ(server().accounts().photo("1001"), platform::ui::jpegData(*picture, 1.0));
  // Home's card draws the new photo, a picture of the file's size in place of the sample photo.
  const auto afterPhoto = between(run.output, "photo demo-photo.png");
  // Cutting from the photo step onwards skips the earlier visit to home, which still showed the
  // sample photo.
  const auto homeAfterPhoto = between(afterPhoto, "tap Home", "tap Settings");
  // A picture of 64 by 48 would be printed as "Image (unnamed 64x48)"; the casts keep decimals out
  // of the text.
  const auto newPhoto = "Image (unnamed " + std::to_string(static_cast<int>(picture->size().width)) + "x" +
                        std::to_string(static_cast<int>(picture->size().height)) + ")";
  const auto card = homeAfterPhoto.find("PVAuthHomeViewController");
  ASSERT_NE(card, std::string::npos) << homeAfterPhoto;
  // The search starts at the home controller's own entry, so a picture printed before it does not
  // count.
  EXPECT_NE(homeAfterPhoto.find(newPhoto, card), std::string::npos) << newPhoto << "\n" << homeAfterPhoto;
  EXPECT_EQ(between(run.output, "tap Home", "tap Settings").find(newPhoto), std::string::npos)
      << "before the new photo, home drew the sample one";

  // The script waits more than once, so the search runs from the end to reach the output of the
  // last wait.
  const auto lastStep = run.output.rfind("> wait");
  ASSERT_NE(lastStep, std::string::npos);
  EXPECT_NE(run.output.substr(lastStep).find("PVAccountChooserViewController"), std::string::npos)
      << run.output.substr(lastStep);
}

// With MFA off, the security screen's MFA switch leads to home's own set-up for the account, which
// turns MFA back on; the screen, opened again, shows it on.
TEST_F(SettingsRoadTest, TheMFASwitchOfAnAccountWithoutMFASetsMFAUpOnHome) {
  const auto run =
      runRoad(std::string(kAshaOnHomeCommands) +
              "tab Settings\ntap Security\ntap switchDisableMFA\ntap \"TURN OFF\"\nwait\nback\ntap Security\n"
              "tap switchDisableMFA\nwait\n"
              "tap \"Go passwordless\"\nowner-check allow\nwait\ntap \"Enable MFA\"\nwait\n"
              "tab Settings\ntap Security\n");

  ASSERT_EQ(run.status, deviceshell::DeviceShell::kSucceeded) << run.errors << run.output;
  const auto turnedOff = between(run.output, "back", "tap switchDisableMFA");
  EXPECT_NE(turnedOff.find("Switch \"switchDisableMFA\" off"), std::string::npos) << turnedOff;
  // The switch is tapped twice, first to turn MFA off and then to set it up. Dropping all before
  // "> back" makes the cut start at the second tap.
  const auto offered = between(run.output.substr(run.output.find("> back")), "tap switchDisableMFA",
                               "tap \"Go passwordless\"");
  EXPECT_NE(offered.find("PVPWPrefController"), std::string::npos) << offered;
  EXPECT_EQ(server().deviceState().security("1001").modePref, 0);
  // The security screen is opened three times in this road; searching from the end picks the last
  // opening, after MFA was set up.
  const auto reopened = run.output.substr(run.output.rfind("> tap Security"));
  EXPECT_NE(reopened.find("Switch \"switchDisableMFA\" on"), std::string::npos) << reopened;
}

}  // namespace
}  // namespace settingstest
