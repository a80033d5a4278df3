#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "app/MultiUserUtil/PVUserHandler.h"
#include "deviceshell/DeviceShell.h"
#include "tests/app/shell/TwoAccountRoadFixture.h"

namespace accountstest::answers {
namespace {

using shelltest::TwoAccountRoadTest;

const std::string kRecovery = "tab Settings\nrow Recovery\nwait\n";
const std::string kSecurity = "tab Settings\nrow Security\n";

// A request Asha sends whose answer is kept for her or shown on her screens.
struct HeldRequest {
  std::string name;
  // From Asha's home up to the step that sends it, whose reply the accounts server holds.
  std::string road;
  std::string pathPart;
  std::string send;
  // From where it was sent to home.
  std::string home;
  // Once Asha is current again: the road from her home to where the answer shows, and what shows
  // there; none when the answer is only shown.
  std::string look;
  std::string kept;
};

const HeldRequest kRequests[] = {
    {"PhotoUpload", "tab Settings\ntap viewimageUser\ntap Edit\nrow \"Choose from library\"\nwait\n",
     "/photo", "photo PHOTO\n", "tap Close\ntab Home\n", "tab Settings\n", "Image (unnamed 1x1)"},
    {"MFASetUp", "tap Edit\nwait\ntap switchPasswordless\nwait\n", "/modeupdate", "tap SAVE\n",
     "tap nav_close\nwait\n", "", "Label \"Passwordless\""},
    // Without MFA the account opens on the invitation to set it up.
    {"MFAOff", kSecurity + "tap switchDisableMFA\n", "/modeupdate", "tap \"TURN OFF\"\n", "tab Home\n", "",
     "PVPWPrefController"},
    {"SignInRestriction", kSecurity + "tap switchRestrictSignin\n", "/modeupdate", "tap \"RESTRICT NOW\"\n",
     "tab Home\n", kSecurity, "Switch \"switchRestrictSignin\" on"},
    {"Passphrase", kRecovery + "tap \"Set passphrase\"\nwait\ntype fieldPassphrase \"green river\"\n",
     "/passphrase", "tap Save\n", "tab Home\n", kRecovery, "Button \"Change passphrase\""},
    {"Profile", "tab Settings\ntap \"Edit profile\"\nwait\ntype fieldNickName \" R\"\n", "/profile",
     "tap Save\n", "tap Close\ntab Home\n", "tab Settings\n", "Label \"Asha Rao R\""},
    {"RecoveryNumber", kRecovery + "tap \"Add number\"\nwait\ntype phoneField \"201 555 0123\"\n",
     "/mfamobile", "tap buttonSave\n", "back\ntab Home\n", "", ""},
    {"BackupCodes", kRecovery, "/backupcodes", "tap \"Get codes\"\n", "tab Home\n", "", ""},
    {"Devices", "", "/self/device", "tap Devices\n", "back\n", "", ""},
    {"SessionSignOut", "tap \"Active sessions\"\nwait\ntap coachMarkHint\n", "/websessions/",
     "tap \"Sign out\" in Desk\ntap OK\n", "back\n", "", ""},
    {"LauncherApps", "", "/mobileapp", "tab Apps\n", "tab Home\n", "", ""},
};

// How the phone leaves Asha's screens while her request is held.
enum class Leaving { drawer, chooser, signOut };

struct Case {
  HeldRequest request;
  Leaving leaving;
};

void PrintTo(const Case& each, std::ostream* out) {
  *out << each.request.name << "/" << static_cast<int>(each.leaving);
}

std::vector<Case> cases() {
  std::vector<Case> all;
  for (const auto& request : kRequests) {
    for (const auto leaving : {Leaving::drawer, Leaving::chooser, Leaving::signOut})
      all.push_back({request, leaving});
  }
  return all;
}

std::string leavingRoad(const HeldRequest& request, Leaving leaving) {
  switch (leaving) {
    case Leaving::drawer:
      return request.home + "tap viewMultiAccount\nwait\ntap buttonTick in \"Ravi Kumar\"\ntap OK\nwait\n";
    case Leaving::chooser:
      return request.home +
             "open-url kkvmdm://open?showscreen=switchaccounts\nrow \"Ravi Kumar\"\ntap OK\nwait\n";
    case Leaving::signOut:
      // Signed out on the server, the account's next request ends its session on the phone too.
      return request.home + "accounts-server sign-out 1001\npull-to-refresh\nwait\ntap OK\nwait\n";
  }
  return {};
}

std::string replaced(std::string text, const std::string& from, const std::string& to) {
  for (auto at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
  return text;
}

class AnswerForItsAccountTable : public TwoAccountRoadTest, public ::testing::WithParamInterface<Case> {
 protected:
  // Asha and Ravi signed in, Asha current on her home: the phone each road starts from.
  static void SetUpTestSuite() {
    preparePhone<TwoAccountRoadTest>(std::string(kAshaSignsIn) + kRaviSignsIn + kChooseAsha);
  }
  static void TearDownTestSuite() { forgetPreparedPhone(); }

  // The screen a step printed, without the step's own line.
  static std::string screenOf(const std::string& printed) {
    const auto lineEnd = printed.find('\n');
    if (lineEnd == std::string::npos) return {};
    auto screen = printed.substr(lineEnd + 1);
    while (!screen.empty() && screen.back() == '\n') screen.pop_back();
    return screen;
  }
};

// Asha's request answered once the phone shows another account's screens, or once she signed out:
// those screens take nothing of it (nothing said, nothing drawn, nothing opened), what it keeps
// goes to her record, and for an account that left, nowhere.
TEST_P(AnswerForItsAccountTable, TheAnswerActsForTheAccountItWentFor) {
  const auto& [request, leaving] = GetParam();
  const std::string photo = scriptPath("demo-photo.png").string();
  std::string road = replaced(request.road + "accounts-server hold " + request.pathPart + "\n" + request.send,
                              "PHOTO", photo) +
                     leavingRoad(request, leaving) + "screen\naccounts-server release\nwait\n";
  const bool kept = leaving != Leaving::signOut && !request.kept.empty();
  // Her row by her address: a name the answer changes is not the one it shows.
  if (kept) {
    road += "open-url kkvmdm://open?showscreen=switchaccounts\nrow \"asha@kelo.test\"\ntap OK\nwait\n" +
            request.look + "wait\n";
  }
  const auto run = runRoad(road);
  ASSERT_EQ(run.status, deviceshell::DeviceShell::kSucceeded) << run.errors << run.output;

  const auto before = screenOf(lastStep(run.output, "screen"));
  const auto released = between(run.output, "accounts-server release");
  const auto waited = released.find("\n> wait");
  ASSERT_NE(waited, std::string::npos) << run.output;
  const auto next = released.find("\n> ", waited + 1);
  const auto after = screenOf(
      released.substr(waited + 1, next == std::string::npos ? std::string::npos : next - waited - 1));
  EXPECT_EQ(after, before) << "the answer acted on the screens shown";
  if (kept) {
    const auto ashas = lastStep(run.output, "wait");
    EXPECT_NE(ashas.find(request.kept), std::string::npos) << ashas;
  }
  if (leaving == Leaving::signOut) {
    EXPECT_FALSE(keyvant::PVUserHandler::shared()->getUser("1001"))
        << "an account that left is not written back";
  }
}

std::string caseName(const ::testing::TestParamInfo<Case>& info) {
  static const char* const kLeavings[] = {"Drawer", "Chooser", "SignOut"};
  return info.param.request.name + kLeavings[static_cast<int>(info.param.leaving)];
}

INSTANTIATE_TEST_SUITE_P(Requests, AnswerForItsAccountTable, ::testing::ValuesIn(cases()), caseName);

// A change of Asha's answered once she has left its screen for her home, and where she reads it.
struct LeftChange {
  std::string name;
  std::string road;
  std::string pathPart;
  std::string send;
  // From the change's screen to home, by its own Back or Close.
  std::string leave;
  // From home to where the answer shows, and what shows there.
  std::string look;
  std::string shown;
};

void PrintTo(const LeftChange& change, std::ostream* out) { *out << change.name; }

const LeftChange kLeftChanges[] = {
    {"MFASetUp", "tap Edit\nwait\ntap switchPasswordless\nwait\n", "/modeupdate", "tap SAVE\n",
     "tap nav_close\nwait\n", "", "Label \"Passwordless\""},
    // Without MFA home invites to set it up.
    {"MFAOff", kSecurity + "tap switchDisableMFA\n", "/modeupdate", "tap \"TURN OFF\"\n", "back\ntab Home\n", "",
     "Button \"Set up MFA\""},
    {"SignInRestriction", kSecurity + "tap switchRestrictSignin\n", "/modeupdate", "tap \"RESTRICT NOW\"\n",
     "back\ntab Home\n", kSecurity, "Switch \"switchRestrictSignin\" on"},
    {"Profile", "tab Settings\ntap \"Edit profile\"\nwait\ntype fieldNickName \" R\"\n", "/profile", "tap Save\n",
     "tap Close\ntab Home\n", "tab Settings\n", "Label \"Asha Rao R\""},
    {"PhotoUpload", "tab Settings\ntap viewimageUser\ntap Edit\nrow \"Choose from library\"\nwait\n", "/photo",
     "photo PHOTO\n", "tap Close\ntab Home\n", "tab Settings\n", "Image (unnamed 1x1)"},
};

class AnswerOnceItsScreenClosed : public TwoAccountRoadTest, public ::testing::WithParamInterface<LeftChange> {
 protected:
  static void SetUpTestSuite() {
    preparePhone<TwoAccountRoadTest>(std::string(kAshaSignsIn) + kRaviSignsIn + kChooseAsha);
  }
  static void TearDownTestSuite() { forgetPreparedPhone(); }
};

// Her account keeps the answer all the same, and the screens that show it show it taken.
TEST_P(AnswerOnceItsScreenClosed, IsKeptForTheAccount) {
  const auto& change = GetParam();
  const std::string photo = scriptPath("demo-photo.png").string();
  const auto run = runRoad(
      replaced(change.road + "accounts-server hold " + change.pathPart + "\n" + change.send, "PHOTO", photo) +
      change.leave + "accounts-server release\nwait\n" + change.look + "wait\n");
  ASSERT_EQ(run.status, deviceshell::DeviceShell::kSucceeded) << run.errors << run.output;

  const auto shown = lastStep(run.output, "wait");
  EXPECT_NE(shown.find(change.shown), std::string::npos) << shown;
}

INSTANTIATE_TEST_SUITE_P(Changes, AnswerOnceItsScreenClosed, ::testing::ValuesIn(kLeftChanges),
                         [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace accountstest::answers
