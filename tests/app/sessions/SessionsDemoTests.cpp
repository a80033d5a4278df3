#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <string>

#include "deviceshell/DeviceShell.h"
#include "deviceshell/ShellServers.h"
#include "localkelo/accounts/AccountsService.h"
#include "localkelo/accounts/SessionStore.h"
#include "tests/app/shell/DemoScriptFixture.h"

namespace sessionstest {
namespace {

// The sessions, devices and recovery demo on a fresh phone, against the sample accounts server.
class SessionsDemoTest : public shelltest::DemoScriptTest {
 protected:
  SessionsDemoTest() {
    deviceshell::ShellServers::prepareForSignIn(server());
    bindAnalyticsSDK();
  }
};

// Whether `text` shows each of `shown` and none of `absent`.
void expectShown(const std::string& text, std::initializer_list<const char*> shown,
                 std::initializer_list<const char*> absent = {}) {
  for (const auto* each : shown) EXPECT_NE(text.find(each), std::string::npos) << each << "\n" << text;
  for (const auto* each : absent) EXPECT_EQ(text.find(each), std::string::npos) << each << "\n" << text;
}

TEST_F(SessionsDemoTest, TheMapSignsASessionOutTheDevicesShowThePrimaryAndTheTextedCodeVerifiesARecoveryNumber) {
  const auto run = runScript("demo-sessions.keyvant");
  ASSERT_EQ(run.status, deviceshell::DeviceShell::kSucceeded) << run.errors << run.output;

  // The located sessions get pins numbered by their cards: the connected app has no place, so
  // this phone's own session, the last card, is pin 4. The strip opens on the first cards.
  const auto opened = between(run.output, "tap \"Active sessions\"", "tap \"Sign out\"");
  expectShown(opened, {"PVSessionsMapController", "Label \"1\"", "Label \"2\"", "Label \"4\"", "Label \"Desk\"",
                       "Label \"Laptop\""},
              {"Label \"3\""});

  // The signed-out session's card and pin are gone, and so is the session at the server.
  const auto signedOut = between(run.output, "tap OK", "tap buttonList");
  expectShown(signedOut, {"The session is signed out", "Label \"1\"", "Label \"3\"", "Label \"Laptop\""},
              {"Label \"Desk\"", "Label \"2\"", "Label \"4\""});
  EXPECT_FALSE(server().sessions().find(localkelo::ActiveSession::Kind::web, "", "demo-web-chennai"));
  EXPECT_TRUE(server().sessions().find(localkelo::ActiveSession::Kind::web, "", "demo-web-mumbai"));

  // The list shows the sessions by kind, opening on All; this phone's own session is current and
  // primary, with no sign-out. A swipe down closes the list over the map.
  const auto list = between(run.output, "tap buttonList", "swipe down");
  expectShown(list, {"PVSessionListViewController (presented)", "Button \"ALL\" (selected)",
                     "Button \"WEB\"", "Button \"MOBILE APPS\"", "Label \"Laptop\""});
  const auto ownRow = list.find("Label \"Kelo Keyvant (Current) (Primary)\"");
  ASSERT_NE(ownRow, std::string::npos) << list;
  // The row ends at the next row or with the screen.
  const auto ownRowEnd = std::min(list.find("Row ", ownRow), list.find("\n> ", ownRow));
  EXPECT_EQ(list.substr(ownRow, ownRowEnd == std::string::npos ? std::string::npos : ownRowEnd - ownRow).find("Sign out"),
            std::string::npos)
      << list;
  // The web chip turns the pager to the web sessions alone.
  // The list over the map, as the chip left it.
  const auto chosen = between(run.output, "item 0.1", "wait");
  const auto web = chosen.substr(std::min(chosen.size(), chosen.find("PVSessionListViewController (presented)")));
  expectShown(web, {"Item 0.1 (selected)", "Label \"Laptop\""}, {"Label \"Acme Tools\"", "Kelo Keyvant"});
  const auto swiped = between(run.output, "swipe down", "back");
  expectShown(swiped, {"PVSessionsMapController"}, {"PVSessionListViewController"});

  // This phone on the primary card, the tablet below it.
  const auto devices = between(run.output, "tap Devices", "row \"Asha's Tablet\"");
  expectShown(devices, {"PVDevicesViewController", "Label \"Primary device\"", "Label \"Other devices\""});
  EXPECT_LT(devices.find("Label \"Test Phone\""), devices.find("Label \"Other devices\""));
  EXPECT_GT(devices.find("Label \"Asha's Tablet\""), devices.find("Label \"Other devices\""));

  // Made primary, the tablet is the server's primary device; after the launch sync home shows
  // this phone's secondary card, its rows without the primary card's heading.
  const auto tablet = server().devices().find("demo-asha-tablet");
  ASSERT_TRUE(tablet);
  EXPECT_TRUE(tablet->isPrimary);
  for (const auto& device : server().devices().devicesOf("1001")) {
    EXPECT_EQ(device.isPrimary, device.deviceToken == "demo-asha-tablet") << device.description.deviceName;
  }
  const auto madePrimary = between(run.output, "tap \"Make primary\"", "push");
  expectShown(between(madePrimary, "tap OK", "back"), {"Asha's Tablet is now your primary device"});
  const auto requests = kelo.accounts().requests();
  const auto primaryChange = std::find_if(requests.begin(), requests.end(), [](const auto& request) {
    return request.method == "PUT" && request.path.ends_with("/device/demo-asha-tablet/primary");
  });
  ASSERT_NE(primaryChange, requests.end());
  EXPECT_TRUE(std::any_of(primaryChange, requests.end(),
                          [](const auto& request) { return request.path.ends_with("/launchsync"); }));
  const auto home = between(madePrimary, "back");
  expectShown(home, {"PVAuthHomeViewController", "Label \"With password\""}, {"Label \"Multi-factor authentication\""});

  // The account alert pushed to the phone shows on the recent activity tab.
  const auto alerts = between(run.output, "tap Alerts", "tap Home");
  expectShown(alerts, {"PVNotificationsViewController", "Label \"New signin into your Kelo Account\"",
                       "Label \"Chennai\""},
              {"No recent activity on your account"});

  // Ravi's number, entered on his recovery overview, is verified with the code the server texted
  // it; the overview then offers only the passphrase.
  const auto texts = server().recoveryNumbers().outbox();
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts[0].number, "2015550123");
  const auto verified = server().recoveryNumbers().verified("1002");
  ASSERT_EQ(verified.size(), 1u);
  EXPECT_EQ(verified[0].mobile, "2015550123");
  EXPECT_EQ(verified[0].countryCode, "US");
  // The number's field shows the name `type` takes it by.
  expectShown(between(run.output, "tap buttonEnableBackupNumber", "type phoneField"), {"TextField [phoneField] \"+1 \" (editing)"});
  const auto typed = between(run.output, "texted-code", "tap buttonSubmit");
  std::string fields;
  for (std::size_t place = 0; place < verified[0].sentCode.size(); ++place) {
    fields += "TextField [field" + std::to_string(place + 1) + "] \"" + verified[0].sentCode[place] + "\"\n    ";
  }
  EXPECT_NE(typed.find(fields.substr(0, fields.size() - 4)), std::string::npos) << typed;
  const auto overview = between(run.output, "tap buttonSubmit");
  EXPECT_NE(overview.find("Your backup mobile number is verified"), std::string::npos) << overview;
  EXPECT_EQ(overview.substr(overview.find("PVRecoveryViewController")).find("Backup mobile number"), std::string::npos)
      << overview;
}

// The texted code's seven fields hand the caret on after each digit: a code typed in one go from the
// first field fills all seven, as a person's typing does, and the button that sends it comes on.
TEST_F(SessionsDemoTest, ACodeTypedInOneGoFillsEachOfTheSevenFields) {
  const auto run = runRoad(
      "tap \"Sign in\"\nwait\ntap \"Share with my identity\"\nwait\ntap coachMarkHint\ntap coachMarkHint\n"
      "open-url kkvmdm://open?showscreen=switchaccounts\ntap Add\nwait\n"
      "tap \"Share with my identity\"\nwait\ntap coachMarkHint\ntap coachMarkHint\n"
      "tab Settings\nrow Recovery\nwait\ntap \"Add number\"\nwait\ntype phoneField \"201 555 0123\"\n"
      "tap buttonSave\nwait\ntype field1 1234567\n");
  ASSERT_EQ(run.status, deviceshell::DeviceShell::kSucceeded) << run.errors << run.output;
  const auto typed = lastStep(run.output, "type field1");
  for (int place = 1; place <= 7; ++place) {
    expectShown(typed, {("TextField [field" + std::to_string(place) + "] \"" + std::to_string(place) + "\"").c_str()});
  }
  expectShown(typed, {"Button \"Verify\""}, {"(editing)", "(disabled)"});
}

// The overview's two "Set up" buttons are told apart by the names that reach them: each opens its
// own road.
TEST_F(SessionsDemoTest, TheRecoveryOverviewNamesEachSetUpByTheNameThatOpensIt) {
  const auto run = runRoad(
      "tap \"Sign in\"\nwait\ntap \"Share with my identity\"\nwait\ntap coachMarkHint\ntap coachMarkHint\n"
      "open-url kkvmdm://open?showscreen=switchaccounts\ntap Add\nwait\n"
      "tap \"Share with my identity\"\nwait\ntap coachMarkHint\ntap coachMarkHint\n"
      "tap \"Set up account recovery\"\nwait\n"
      "tap buttonEnablePassphrase\nwait\n");
  ASSERT_EQ(run.status, deviceshell::DeviceShell::kSucceeded) << run.errors << run.output;

  const auto overview = between(run.output, "tap \"Set up account recovery\"", "tap buttonEnablePassphrase");
  expectShown(overview,
              {"Button [buttonEnableBackupNumber] \"Set up\"", "Button [buttonEnablePassphrase] \"Set up\""},
              {"Button \"Set up\""});
  const auto passphrase = between(run.output, "tap buttonEnablePassphrase");
  expectShown(passphrase, {"PVPassphraseViewController"}, {"PVBackupPhoneViewController"});
}


// Ravi, who has neither a backup number nor a passphrase, sets both up; home, back in sight, no
// longer offers the recovery set-up, whichever road he took to it.
struct RecoveryRoad {
  const char* name;
  std::string setUp;
};

class HomeShowsRecoveryAsItIs : public SessionsDemoTest, public ::testing::WithParamInterface<RecoveryRoad> {};

TEST_P(HomeShowsRecoveryAsItIs, TheBannerGoesOnceBothAreSetUp) {
  const auto run = runRoad(
      "tap \"Sign in\"\nwait\ntap \"Share with my identity\"\nwait\ntap coachMarkHint\ntap coachMarkHint\n"
      "open-url kkvmdm://open?showscreen=switchaccounts\ntap Add\nwait\n"
      "tap \"Share with my identity\"\nwait\ntap coachMarkHint\ntap coachMarkHint\n" +
      GetParam().setUp + "wait\nclock +1\nwait\nscreen # home\n");
  ASSERT_EQ(run.status, deviceshell::DeviceShell::kSucceeded) << run.errors << run.output;
  EXPECT_EQ(server().recoveryNumbers().verified("1002").size(), 1u);
  const auto home = between(run.output, "screen # home");
  expectShown(home, {"PVAuthHomeViewController"}, {"Set up account recovery", "PVRecoveryViewController"});
}


INSTANTIATE_TEST_SUITE_P(
    Roads, HomeShowsRecoveryAsItIs,
    ::testing::Values(
        // The overview closes itself once both are set up.
        RecoveryRoad{"FromHomesBanner",
                     "tap \"Set up account recovery\"\nwait\ntap buttonEnableBackupNumber\nwait\n"
                     "type phoneField \"201 555 0123\"\ntap buttonSave\nwait\ntexted-code field1\ntap buttonSubmit\nwait\n"
                     "tap buttonEnablePassphrase\nwait\ntype fieldPassphrase \"green river\"\ntap Save\nwait\n"},
        // A tab trip back to home.
        RecoveryRoad{"FromSettings",
                     "tab Settings\nrow Recovery\nwait\ntap \"Add number\"\nwait\ntype phoneField \"201 555 0123\"\n"
                     "tap buttonSave\nwait\ntexted-code field1\ntap buttonSubmit\nwait\ntap \"Set passphrase\"\nwait\n"
                     "type fieldPassphrase \"green river\"\ntap Save\nwait\ntab Home\n"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace sessionstest
