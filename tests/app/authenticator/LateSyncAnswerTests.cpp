#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <utility>

#include "app/Authenticator/SecretCipher.h"
#include "deviceshell/DeviceShell.h"
#include "deviceshell/ShellServers.h"
#include "localkelo/accounts/AccountsService.h"
#include "tests/app/shell/DemoScriptFixture.h"

namespace authenticatortest {
namespace {

constexpr const char* kExampleSecret = "JBSWY3DPEHPK3PXP";
constexpr const char* kOtherSecret = "KRSXG5CTMVRXEZLU";

// The sync's upload reaches the server, whose answer waits until the road's end lets it go.
constexpr const char* kSyncUploadHeld =
    "tap Authenticator\naccounts-server hold tpsecret\naccounts-server hold tpsecret\npull-to-refresh\n"
    "accounts-server release\n";
// The server ends Asha's session, and her answer from the notification meets that: the extension
// signs her out, and the app, in front, says so.
constexpr const char* kTheExtensionSignsAshaOut =
    "accounts-server sign-out 1001\nclock +5\nattempt 1001 push --token late-answer --no-push\n"
    "push --extension {\"aps\": {\"alert\": {\"title\": \"Sign-in attempt\"}, \"category\": \"SIGNIN_PUSH\"}, "
    "\"rfid\": \"tokenid=late-answer&kuid=1001&url=https%3A%2F%2Faccounts.kelo.test\"}\n"
    "tap Allow\nwait\nscreen\ntap OK\nwait\n";
constexpr const char* kCodesRemoved =
    "2 codes on this phone were removed with this account. Signing in again and Sync bring them back.";

// A road on which a sync of Asha's codes is under way, its answer held, when she leaves the phone.
struct LateAnswerRoad {
  const char* name;
  // Ends once Asha has gone and what the app said of it was looked at ("screen"), the sync's answer
  // still held.
  std::string road;
  // What the app said as she left of the codes it removed with her; none when the phone held none.
  const char* toldOfCodes;
  // The sign-in page signs Asha in once more on the way.
  bool signsAshaInAgain = false;
};

void PrintTo(const LateAnswerRoad& road, std::ostream* out) { *out << road.name; }

class LateSyncAnswer : public shelltest::DemoScriptTest, public ::testing::WithParamInterface<LateAnswerRoad> {
 protected:
  LateSyncAnswer() {
    deviceshell::ShellServers::prepareForSignIn(server());
    deviceshell::ShellServers::prepareAnalytics(kelo.analyticsService());
    bindAnalyticsSDK();
  }
  // Asha alone on the phone, her two codes synced under "blue harbour".
  static void SetUpTestSuite() {
    preparePhone<LateSyncAnswer>(
        std::string(kAshaOnHomeCommands) + "tap Authenticator\ntap Add\nrow 0\nscan \"otpauth://totp/"
        "Example:alice@example.com?secret=" + kExampleSecret + "&issuer=Example\"\n"
        "tap coachMarkHint\ntap coachMarkHint\ntap Add\nrow 0\nscan \"otpauth://totp/Other:bob@example.com?"
        "secret=" + kOtherSecret + "&issuer=Other\"\n"
        "tap Sync\ntype fieldPassphrase \"blue harbour\"\ntap Continue\nwait\n");
  }
  static void TearDownTestSuite() { forgetPreparedPhone(); }

  localkelo::AccountsService& server() { return kelo.accountsService(); }

  // The road as a script with the notification extension beside the app.
  Run runWithTheExtension(const std::string& commands) {
    const auto script = device.path().parent_path() / (device.path().filename().string() + "-late.keyvant");
    std::ofstream(script) << commands;
    auto run = runScriptFile(script, std::filesystem::path(KEYVANT_NOTIFICATION_EXTENSION));
    std::filesystem::remove(script);
    return run;
  }
};

// The answer to a sync sent for Asha arrives once she has left the phone, as its last account: it
// is dropped. The codes her sign-out removed stay removed, so a guest sees none, and the next
// account's first Sync puts none of them into his own backup.
TEST_P(LateSyncAnswer, ComesAfterTheAccountLeftAndIsDropped) {
  const auto& road = GetParam();
  if (road.signsAshaInAgain) server().signIns().queue("1001");
  const auto run = runWithTheExtension(
      "alert \"Remind me later\"\n" + road.road + "accounts-server release\nwait\n" +
      "tap \"Continue as guest\"\nwait\n"
      "tap Home\ntap \"Sign in\"\nwait\ntap \"Share with my identity\"\nwait\ntap coachMarkHint\n"
      "tap coachMarkHint\ntap Authenticator\n"
      "tap Sync\ntype fieldPassphrase \"red sky\"\ntap Continue\nwait\n");
  ASSERT_EQ(run.status, deviceshell::DeviceShell::kSucceeded) << run.errors << run.output;

  const auto told = lastStep(run.output, "screen");
  EXPECT_EQ(told.find("codes on this phone") != std::string::npos, road.toldOfCodes != nullptr) << told;
  if (road.toldOfCodes) {
    EXPECT_NE(told.find(road.toldOfCodes), std::string::npos) << told;
  }
  const auto guests = between(run.output, "tap \"Continue as guest\"", "tap Home");
  for (const auto& [list, step] :
       {std::pair{"the guest's", guests}, std::pair{"Ravi's", lastStep(run.output, "tap Authenticator")}}) {
    EXPECT_NE(step.find("Label \"No accounts yet\""), std::string::npos) << list << "\n" << step;
    EXPECT_EQ(step.find("Example"), std::string::npos) << list << "\n" << step;
    EXPECT_EQ(step.find("Other"), std::string::npos) << list << "\n" << step;
  }
  const auto ravis = server().tpSecrets().list("1002");
  ASSERT_TRUE(ravis) << run.output;
  for (const auto& record : *ravis) {
    const auto secret = keyvant::SecretCipher::aesDecrypt(record.appSecret, "red sky", "qetuvbnmx", 1);
    EXPECT_NE(secret, kExampleSecret);
    EXPECT_NE(secret, kOtherSecret);
  }
  EXPECT_EQ(ravis->size(), 1u) << "the marker alone";
}

INSTANTIATE_TEST_SUITE_P(
    Roads, LateSyncAnswer,
    ::testing::Values(
        LateAnswerRoad{"SettingsSignOut",
                       std::string(kSyncUploadHeld) +
                           "tab Settings\nrow \"Sign out\"\nscreen\ntap switchDisableMFA\ntap \"TURN OFF\"\nwait\n"
                           "tap buttonSignout\nwait\n",
                       "2 codes on this phone will be removed with this last account."},
        LateAnswerRoad{"TheExtensionsSignOut", std::string(kSyncUploadHeld) + kTheExtensionSignsAshaOut,
                       kCodesRemoved},
        // The sync the accepted passphrase starts, on a fresh phone.
        LateAnswerRoad{"ARestoreOnAFreshPhone",
                       std::string("reinstall\ntap \"Sign in\"\nwait\ntap \"Share with my identity\"\nwait\n"
                                   "tap coachMarkHint\ntap Authenticator\ntap Sync\n"
                                   "type fieldPassphrase \"blue harbour\"\n"
                                   "accounts-server hold tpsecret\naccounts-server hold tpsecret\n"
                                   "accounts-server hold tpsecret\ntap Continue\naccounts-server release\n"
                                   "accounts-server release\n") +
                           kTheExtensionSignsAshaOut,
                       nullptr, true},
        // The backup's move under a new passphrase.
        LateAnswerRoad{"ThePassphraseMove",
                       std::string("tab Settings\nrow Recovery\nwait\ntap buttonPassphrase\n"
                                   "type fieldPassphrase \"green river\"\naccounts-server hold tpsecret\n"
                                   "accounts-server hold tpsecret\ntap Save\naccounts-server release\n") +
                           kTheExtensionSignsAshaOut,
                       kCodesRemoved}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace authenticatortest
