#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <istream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/PVUtil.h"
#include "deviceshell/ShellServers.h"
#include "localkelo/LocalKelo.h"
#include "localkelo/accounts/AccountsService.h"
#include "tests/app/shell/DemoScriptFixture.h"
#include "tests/support/ShellProcess.h"

namespace signouttest {
namespace {

constexpr const char* kPhoneRemoved = "This phone was removed from your account.";
// Where phone A takes its turn in this phone's road.
constexpr const char* kPhoneAsTurn = "# phone A's turn";

constexpr const char* kSignInAgain = "tap \"Sign in\"\nwait\n";
// The first time, the analytics SDK then asks how usage data is shared.
constexpr const char* kSignIn = "tap \"Sign in\"\nwait\ntap \"Share with my identity\"\nwait\n";
// Home's tour: of its modes and search on the account's primary device, of search alone beside it.
constexpr const char* kPrimarysTour = "tap coachMarkHint\ntap coachMarkHint\n";
constexpr const char* kSecondarysTour = "tap coachMarkHint\n";
// On the other phone, Asha's primary device: Devices, its tour, this phone's row, Delete.
constexpr const char* kRemoveTheOtherPhone =
    "tap Devices\nwait\ntap coachMarkHint\nrow \"Test Phone\"\ntap Delete\ntap OK\nwait\n";
// On the other phone, beside this one her primary device: the primary device goes, that phone
// taking over.
constexpr const char* kRemoveThePrimaryPhone =
    "tap Devices\nwait\ntap coachMarkHint\ntap buttonDeletePrimary\nrow \"Test Phone\"\ntap OK\nwait\n";

// Lines typed at this phone's prompt. At kPhoneAsTurn this phone lies still, as a phone put down
// does, while `turn` runs; the mark itself is a comment the shell passes over.
shelltest::Person twoPhoneLines(const std::string& lines, std::function<void()> turn) {
  return [lines = std::make_shared<std::istringstream>(lines),
          turn = std::move(turn)](const std::string&) -> std::optional<std::string> {
    std::string line;
    if (!std::getline(*lines, line)) return std::nullopt;
    if (line == kPhoneAsTurn) turn();
    return line;
  };
}

// Phone A: the shell's own process on a phone of its own, against this test's servers, as a second
// shell started with `--servers` reaches them.
class PhoneA {
 public:
  PhoneA(const std::filesystem::path& folder, localkelo::LocalKelo& kelo)
      : process_(KEYVANT_EXECUTABLE, arguments(folder, kelo), temporaryFolder(folder)) {}

  // Typed at its prompt; fails, with what it printed, when they have not all run in time.
  ::testing::AssertionResult does(const std::string& commands) {
    if (process_.type(commands + "help\n") && process_.printed("lists the commands", ++turns_)) {
      return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "phone A:\n" << process_.output << process_.errors;
  }
  // What it printed so far: its screens, then what it said went wrong.
  std::string transcript() const { return process_.output + process_.errors; }

 private:
  static std::filesystem::path temporaryFolder(const std::filesystem::path& folder) {
    std::filesystem::create_directories(folder / "tmp");
    return folder / "tmp";
  }
  static std::vector<std::string> arguments(const std::filesystem::path& folder, localkelo::LocalKelo& kelo) {
    std::filesystem::create_directories(folder);
    const auto authority = folder / "kelo-ca.pem";
    std::ofstream(authority) << kelo.certificateAuthorityPEM();
    std::string routes;
    for (const auto& [host, server] : kelo.hostRoutes()) {
      routes += (routes.empty() ? "" : ",") + host + "=127.0.0.1:" + std::to_string(server->port());
    }
    return {"--device", (folder / "phone").string(), "--servers", routes, "--ca", authority.string()};
  }

  testsupport::ShellProcess process_;
  std::size_t turns_ = 0;
};

struct PhoneRemovedRoad {
  const char* name;
  // This phone signs Asha in before phone A does, and is her primary device.
  bool thisPhoneFirst;
  // What this phone does before phone A removes it, and after, up to the step that tells it.
  const char* before;
  const char* after;
  // The step of `after` that tells it: nothing before it does.
  const char* toldAt;
  bool withTheExtension = false;
};

// Asha Rao on two phones against one set of servers: phone A, a shell of its own, removes this
// phone from her devices. Whatever this phone does next (in front, in the background or started
// again; its extension's answer included), it says so in words, never the server's "Unknown
// device", and the account leaves it; signed in again, the phone is one of her devices anew.
class PhoneRemovedRoadTest : public shelltest::DemoScriptTest, public ::testing::WithParamInterface<PhoneRemovedRoad> {
 protected:
  PhoneRemovedRoadTest() {
    deviceshell::ShellServers::prepareForSignIn(server());
    bindAnalyticsSDK();
    // Phone A, a process of its own, takes no push of this one: each sign-in's secrets come in its
    // reply.
    server().signIns().setSilentPush(false);
    for (int signIn = 0; signIn < 3; ++signIn) server().signIns().queue("1001");
    // Phone A's clock starts at the time of day; the servers' nonce window follows this test's.
    clock->setMilliseconds(std::chrono::duration_cast<std::chrono::milliseconds>(
                               std::chrono::system_clock::now().time_since_epoch())
                               .count());
  }

  bool registered(const std::optional<std::string>& pushToken) {
    return pushToken && server().devices().findOnPhone("1001", *pushToken).has_value();
  }
};

TEST_P(PhoneRemovedRoadTest, ThePhoneIsToldAndLetsTheAccountGoSoThatSigningInAgainAddsItBack) {
  const auto& road = GetParam();
  PhoneA phoneA(device.path() / "phone-a", kelo);
  if (!road.thisPhoneFirst) {
    ASSERT_TRUE(phoneA.does(std::string(kSignIn) + kPrimarysTour));
  }
  std::optional<std::string> pushToken;
  bool removed = false;
  const auto turn = [&] {
    pushToken = keyvant::PVUtil::shared()->deviceToken();
    ASSERT_TRUE(registered(pushToken));
    if (road.thisPhoneFirst) {
      ASSERT_TRUE(phoneA.does(std::string(kSignIn) + kSecondarysTour));
    }
    ASSERT_TRUE(phoneA.does(road.thisPhoneFirst ? kRemoveThePrimaryPhone : kRemoveTheOtherPhone));
    removed = !registered(pushToken);
  };
  const std::string lines = std::string(kSignIn) + (road.thisPhoneFirst ? kPrimarysTour : kSecondarysTour) +
                            road.before + kPhoneAsTurn + "\n" + road.after + "screen\ntap OK\nwait\n" + kSignInAgain;
  const auto run = typeAtShellOf(
      device.path() / "phone-b",
      twoPhoneLines(lines, turn),
      road.withTheExtension ? std::optional<std::filesystem::path>(KEYVANT_NOTIFICATION_EXTENSION) : std::nullopt);

  ASSERT_TRUE(removed) << "phone A removed this phone\n" << phoneA.transcript() << run.output;
  const auto untold = between(run.output, kPhoneAsTurn, road.toldAt);
  EXPECT_EQ(untold.find(kPhoneRemoved), std::string::npos) << untold;
  EXPECT_NE(between(run.output, road.toldAt, "screen").find(kPhoneRemoved), std::string::npos) << run.output;
  const auto told = lastStep(run.output, "screen");
  EXPECT_NE(told.find(kPhoneRemoved), std::string::npos) << run.output;
  EXPECT_EQ(told.find("Your session has expired"), std::string::npos) << told;
  EXPECT_EQ(run.output.find("Unknown device"), std::string::npos) << run.output;
  EXPECT_EQ(run.output.find("\nerror: "), std::string::npos) << run.output;
  const auto left = between(run.output, "tap OK", "tap \"Sign in\"");
  EXPECT_NE(left.find("Button \"Sign in\""), std::string::npos) << left;
  const auto again = lastStep(run.output, "wait");
  EXPECT_NE(again.find("Asha"), std::string::npos) << again;
  EXPECT_TRUE(registered(pushToken)) << "signed in again, the phone is one of her devices";
}

const PhoneRemovedRoad kPhoneRemovedRoads[] = {
    {"AtItsNextStart", false, "background\n", "relaunch\nwait\n", "relaunch"},
    {"AtARefreshInFront", false, "", "pull-to-refresh\nwait\n", "pull-to-refresh"},
    {"AtItsOwnSignOut", false, "", "tab Settings\nwait\nrow \"Sign out\"\ntap \"SIGN OUT\"\nwait\n",
     "tap \"SIGN OUT\""},
    // The extension signs the account out and leaves it for the app, which says it as it comes back.
    {"AtTheExtensionsAnswer", false, "background\n",
     "clock +5\nattempt 1001 push --token from-the-notification --no-push\n"
     "push --extension {\"aps\": {\"alert\": {\"title\": \"Sign-in attempt\"}, \"category\": \"SIGNIN_PUSH\"}, "
     "\"rfid\": \"tokenid=from-the-notification&kuid=1001&url=https%3A%2F%2Faccounts.kelo.test\"}\n"
     "tap Allow\nwait\nforeground\nwait\n",
     "foreground", true},
    // Its return to the front asks the server what changed meanwhile, and hears it.
    {"ThePrimaryInTheBackground", true, "background\n", "foreground\nwait\n", "foreground"},
};

INSTANTIATE_TEST_SUITE_P(Roads, PhoneRemovedRoadTest, ::testing::ValuesIn(kPhoneRemovedRoads),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace signouttest
