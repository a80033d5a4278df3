#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "deviceshell/DeviceShell.h"
#include "deviceshell/ShellServers.h"
#include "localkelo/analytics/AnalyticsService.h"
#include "platform/device/DeviceProfile.h"
#include "tests/app/shell/DemoScriptFixture.h"

namespace shelltest {
namespace {

constexpr const char* kOffer = "Keyvant 3.0 is here";
constexpr const char* kLock = "Label \"Keyvant is locked\"";

// The update demo against the local servers as the device shell prepares them, with the app's
// analytics calls bound to the SDK.
class UpdateDemoTest : public DemoScriptTest {
 protected:
  UpdateDemoTest() {
    deviceshell::ShellServers::prepareForSignIn(server());
    deviceshell::ShellServers::prepareAnalytics(kelo.analyticsService());
    bindAnalyticsSDK();
  }

  // Asha signed in, home's tour closed and the app passcode turned on.
  static constexpr const char* kLockedCommands =
      "tap \"Sign in\"\nwait\ntap \"Share with my identity\"\nwait\ntap coachMarkHint\ntap coachMarkHint\n"
      "tap Settings\nrow Security\ntap switchPassCode\nowner-check allow\nwait\n";

  // The action words of the update statistics the server received, in order.
  std::vector<std::string> statisticActions() {
    std::vector<std::string> actions;
    for (const auto& query : kelo.analyticsService().updateStatistics()) {
      const auto at = query.find("action=");
      actions.push_back(query.substr(at + 7, query.find('&', at) - at - 7));
    }
    return actions;
  }
};

TEST_F(UpdateDemoTest, TheOfferShowsRemindsLaterAndOpensTheStore) {
  const auto run = runScript("demo-update.keyvant");
  ASSERT_EQ(run.status, deviceshell::DeviceShell::kSucceeded) << run.errors << run.output;

  const auto firstStart = between(run.output, "screen", "alert \"Remind me later\"");
  EXPECT_NE(firstStart.find("Keyvant 3.0 is here"), std::string::npos) << run.output;
  EXPECT_NE(firstStart.find("Approve sign-ins faster."), std::string::npos);
  EXPECT_NE(firstStart.find("Skip"), std::string::npos);
  const auto secondStart = between(between(run.output, "alert \"Remind me later\"", "clock"), "screen");
  ASSERT_FALSE(secondStart.empty()) << run.output;
  EXPECT_EQ(secondStart.find("Keyvant 3.0 is here"), std::string::npos) << run.output;

  const auto updated = between(run.output, "alert Update", "wait");
  EXPECT_NE(updated.find(std::string("opens ") + deviceshell::ShellServers::kOfferedStoreAddress + "\n"),
            std::string::npos)
      << run.output;
  ASSERT_TRUE(pumpUntil([&] { return statisticActions().size() >= 4; }));
  EXPECT_EQ(statisticActions(), (std::vector<std::string>{"impression", "later", "impression", "download"}));
  for (const auto& query : kelo.analyticsService().updateStatistics()) {
    EXPECT_NE(query.find("updateId=301"), std::string::npos) << query;
  }
}

// The shell's analytics server asked for the SDK's own update screen: the next start shows it,
// and "Remind me later" closes it and tells the server.
TEST_F(UpdateDemoTest, TheUpdateScreenShowsAndRemindsLater) {
  const auto script = device.path() / "update-screen.keyvant";
  std::ofstream(script) << "tap \"Sign in\"\nwait\ntap \"Share with my identity\"\nwait\n"
                           "analytics-server update-screen\nrelaunch\nwait\ntap \"Remind me later\"\nwait\n";
  const auto run = runScriptFile(script);
  ASSERT_EQ(run.status, deviceshell::DeviceShell::kSucceeded) << run.errors << run.output;
  const auto screen = between(run.output, "relaunch", "tap \"Remind me later\"");
  for (const auto* text : {"Label \"Keyvant 3.0 is here\"", "TextView \"Approve sign-ins faster.\"",
                           "Button \"Update\"", "Button \"Remind me later\"", "Button \"Skip\""}) {
    EXPECT_NE(screen.find(text), std::string::npos) << text << "\n" << run.output;
  }
  EXPECT_EQ(between(run.output, "tap \"Remind me later\"").find("Keyvant 3.0 is here"), std::string::npos)
      << run.output;
  ASSERT_TRUE(pumpUntil([&] { return statisticActions().size() >= 2; }));
  EXPECT_EQ(statisticActions(), (std::vector<std::string>{"impression", "later"}));
}

// With the app passcode on, a start shows the lock alone: the offer, as a platform alert or as the
// SDK's own update screen, waits through a failed owner check and shows over home once the owner
// has passed it.
TEST_F(UpdateDemoTest, TheOfferWaitsBehindTheLockUntilTheOwnerCheckPasses) {
  const auto script = device.path() / "update-locked.keyvant";
  std::ofstream(script)
      << kLockedCommands
      << "relaunch\nwait\nscreen\nowner-check deny\nwait\nscreen\ntap OK\nowner-check allow\nwait\nscreen\n"
         "alert \"Remind me later\"\nwait\nclock +86460\nanalytics-server update-screen\n"
         "relaunch\nwait\nscreen\nowner-check allow\nwait\nscreen\ntap \"Remind me later\"\nwait\n";
  const auto run = runScriptFile(script);
  ASSERT_EQ(run.status, deviceshell::DeviceShell::kSucceeded) << run.errors << run.output;

  const struct {
    const char* what;
    std::string locked;
    std::string passed;
  } starts[] = {
      {"the platform alert", between(run.output, "relaunch", "tap OK"),
       between(run.output, "tap OK", "alert \"Remind me later\"")},
      {"the update screen", between(run.output.substr(run.output.rfind("> relaunch")), "relaunch", "owner-check"),
       between(run.output.substr(run.output.rfind("> relaunch")), "owner-check allow", "tap")},
  };
  for (const auto& start : starts) {
    SCOPED_TRACE(start.what);
    EXPECT_NE(start.locked.find("Label \"Keyvant is locked\""), std::string::npos) << start.locked;
    EXPECT_EQ(start.locked.find("Keyvant 3.0 is here"), std::string::npos) << "nothing over the lock: " << start.locked;
    const auto shown = start.passed.substr(start.passed.rfind("> screen"));
    EXPECT_NE(shown.find("Keyvant 3.0 is here"), std::string::npos) << shown;
    EXPECT_NE(shown.find("PVAuthHomeViewController"), std::string::npos) << "over home: " << shown;
    EXPECT_EQ(shown.find("Keyvant is locked"), std::string::npos) << shown;
  }
  ASSERT_TRUE(pumpUntil([&] { return statisticActions().size() >= 4; }));
  EXPECT_EQ(statisticActions(), (std::vector<std::string>{"impression", "later", "impression", "later"}));
}

// The offer is asked again each time the app comes to the front. One already showing, or waiting
// behind the lock, is not asked again: one answer leaves none.
struct ForegroundTripsCase {
  const char* name;
  bool locked;
};

class OneOfferAtATime : public UpdateDemoTest, public ::testing::WithParamInterface<ForegroundTripsCase> {};

TEST_P(OneOfferAtATime, TwoTripsToTheFrontLeaveOneOfferThatOneAnswerCloses) {
  const bool locked = GetParam().locked;
  const auto run = runRoad(
      std::string(locked ? kLockedCommands : "tap \"Sign in\"\nwait\ntap \"Share with my identity\"\nwait\n") +
      "relaunch\nwait\nbackground\nforeground\nwait\nbackground\nforeground\nwait\n" +
      (locked ? "owner-check allow\nwait\n" : "") + "screen\nalert \"Remind me later\"\nwait\nscreen\n");
  ASSERT_EQ(run.status, deviceshell::DeviceShell::kSucceeded) << run.errors << run.output;
  const auto offered = between(run.output, "screen", "alert");
  const std::string offer = "Alert \"Keyvant 3.0 is here\"";
  const auto first = offered.find(offer);
  ASSERT_NE(first, std::string::npos) << offered;
  EXPECT_EQ(offered.find(offer, first + 1), std::string::npos) << "one offer: " << offered;
  const auto answered = run.output.substr(run.output.rfind("> screen"));
  EXPECT_EQ(answered.find("Keyvant 3.0 is here"), std::string::npos) << answered;
  EXPECT_EQ(statisticActions(), (std::vector<std::string>{"impression", "later"}));
}

INSTANTIATE_TEST_SUITE_P(Trips, OneOfferAtATime,
                         ::testing::Values(ForegroundTripsCase{"Unlocked", false},
                                           ForegroundTripsCase{"BehindTheLock", true}),
                         [](const auto& info) { return std::string(info.param.name); });

// With the phone's biometrics locked out, the lock's first check at launch brings the pop-up that
// says so. What the app asks to show while that pop-up is up, the shake's sheet, waits behind the
// lock with the offer of the start (which the app's trip to the front does not ask again); the pop-up closes, and once
// the owner has passed each shows in the order asked, the next once the one before is answered.
TEST_F(UpdateDemoTest, NothingShowsOverTheLockoutPopUpBeforeTheOwnerPasses) {
  const auto lockOut = [](bool lockedOut) {
    platform::device::DeviceProfile::update(
        [lockedOut](auto& settings) { settings.biometricsLockedOut = lockedOut; });
  };
  // Locked out once the passcode's own check is under way, until the pop-up's OK has closed it.
  // The lock's first check at the relaunch brings the pop-up.
  bool closed = false;
  alsoAfterEachStep([&](const std::string& step) {
    if (step == "tap switchPassCode") lockOut(true);
    if (step == "tap OK" && !std::exchange(closed, true)) lockOut(false);
  });
  const auto run =
      runRoad(std::string(kLockedCommands) +
              "relaunch\nwait\nshake\nbackground\nforeground\nwait\nscreen\n"
              "tap OK\nwait\nscreen\ntap OK\nowner-check allow\nwait\nscreen\n"
              "alert \"Remind me later\"\nwait\nscreen\nalert Cancel\nwait\nscreen\n");
  ASSERT_EQ(run.status, deviceshell::DeviceShell::kSucceeded) << run.errors << run.output;

  constexpr const char* kSheet = "What would you like to do?";
  const auto popUpUp = between(run.output, "screen", "tap OK");
  EXPECT_NE(popUpUp.find("Label \"Keyvant is locked\""), std::string::npos) << popUpUp;
  EXPECT_NE(popUpUp.find("Face ID is locked after too many failed attempts."), std::string::npos) << popUpUp;
  const auto popUpClosed = between(run.output.substr(run.output.find("> screen") + 1), "screen", "tap OK");
  EXPECT_NE(popUpClosed.find("Label \"Keyvant is locked\""), std::string::npos) << popUpClosed;
  for (const auto& locked : {popUpUp, popUpClosed}) {
    EXPECT_EQ(locked.find(kOffer), std::string::npos) << "nothing over the lock: " << locked;
    EXPECT_EQ(locked.find(kSheet), std::string::npos) << "nothing over the lock: " << locked;
  }

  const auto afterLock = run.output.substr(run.output.rfind("> owner-check allow"));
  const auto offered = between(afterLock, "screen", "alert");
  EXPECT_NE(offered.find("PVTabBarController"), std::string::npos) << offered;
  EXPECT_NE(offered.find(kOffer), std::string::npos) << "first asked, first shown: " << offered;
  EXPECT_EQ(offered.find(kSheet), std::string::npos) << "one at a time: " << offered;
  const auto sheet = between(afterLock, "alert \"Remind me later\"", "alert Cancel");
  EXPECT_NE(sheet.find(kSheet), std::string::npos) << sheet;
  EXPECT_EQ(sheet.find(kOffer), std::string::npos) << sheet;
  const auto last = run.output.substr(run.output.rfind("> screen"));
  EXPECT_EQ(last.find(kOffer), std::string::npos) << last;
  EXPECT_EQ(last.find(kSheet), std::string::npos) << last;
  EXPECT_EQ(statisticActions(), (std::vector<std::string>{"impression", "later"}));
}

// The forced update takes the window's root for its own screen. Behind the lock it waits; once the
// owner has passed, it takes home's place, and the sheet the phone's shake asked for shows over it.
TEST_F(UpdateDemoTest, TheForcedUpdateScreenTakesTheLocksPlaceOnlyOnceTheOwnerPasses) {
  const auto run = runRoad(std::string(kLockedCommands) +
                           "analytics-server update-screen 3\nrelaunch\nwait\nshake\nwait\nscreen\n"
                           "owner-check allow\nwait\nscreen\n");
  ASSERT_EQ(run.status, deviceshell::DeviceShell::kSucceeded) << run.errors << run.output;
  const auto locked = between(run.output, "relaunch", "owner-check");
  EXPECT_NE(locked.find("PVBiometricViewController\n  Label \"Keyvant is locked\""), std::string::npos)
      << locked;
  EXPECT_EQ(locked.find("Keyvant 3.0 is here"), std::string::npos)
      << "nothing in the lock's place: " << locked;
  EXPECT_EQ(locked.find("What would you like to do?"), std::string::npos)
      << "nothing over the lock: " << locked;
  const auto passed = run.output.substr(run.output.rfind("> screen"));
  EXPECT_EQ(passed.rfind("> screen\nKACustomAlertController\n", 0), 0U) << passed;
  EXPECT_NE(passed.find("Button \"Update\""), std::string::npos) << passed;
  EXPECT_NE(passed.find("ActionSheet\n  Message \"What would you like to do?\""), std::string::npos)
      << passed;
  ASSERT_TRUE(pumpUntil([&] { return !statisticActions().empty(); }));
  EXPECT_EQ(statisticActions(), (std::vector<std::string>{"impression"}));
}

// What is asked of the app while its lock waits for the owner: once the owner passes, the person is
// in the app, the tabs under whatever waited, and each screen asked shows once, whole and usable, in
// the order asked; a card that closes itself unanswered leaves the screen beneath usable.

// A request of Asha's (1001), from the city given.
std::string requestPush(const std::string& token, const std::string& city) {
  return R"(push {"aps": {"alert": {"title": "Sign-in attempt", "body": "Chrome on Mac"}, "category": "SIGNIN_PUSH"}, )"
         R"("rfid": "tokenid=)" +
         token + "&kuid=1001&url=https%3A%2F%2Faccounts.kelo.test&city=" + city + "&browser=Chrome&os=Mac\"}\n";
}

// A request of Asha's to answer by showing her code on the page, from the city given.
std::string otherOptionPush(const std::string& city) {
  return R"(push {"aps": {"alert": {"title": "Sign-in attempt", "body": "Chrome on Mac"}, "category": "SIGNIN_PUSH"}, )"
         R"("rfid": "type=0&category=2&kuid=1001&city=)" +
         city + "&browser=Chrome&os=Mac\"}\n";
}

// Past the start's lock, the request arrives while Asha is in the app, and she leaves it unanswered.
std::string answeringWhenLeft(const std::string& request) {
  return "owner-check allow\nwait\n" + request + "wait\nbackground\n";
}

// A request for an account this phone does not hold: its card closes itself unanswered.
const std::string kUnknownAccountPush =
    R"(push {"aps": {"alert": {"title": "Sign-in attempt", "body": "Chrome on Mac"}, "category": "SIGNIN_PUSH"}, )"
    R"("rfid": "tokenid=zz9&kuid=9999&url=https%3A%2F%2Faccounts.kelo.test"})"
    "\n";

constexpr const char* kTabs = "PVTabBarController";
constexpr const char* kCard = "PVPushVerifyViewController";
constexpr const char* kChooser = "PVAccountChooserViewController";
constexpr const char* kDevices = "PVDevicesViewController";
constexpr const char* kSessions = "PVSessionsMapController";
// The first-visit hints of those screens.
constexpr const char* kDevicesHint = "Tap a device to make it primary or remove it";
constexpr const char* kSessionsHint = "See your sessions by kind here";

// One step once the owner has passed: its command, then what the screen shows and does not.
struct Step {
  std::string command;
  std::vector<std::string> shows;
  std::vector<std::string> hides;
};

struct LockedCase {
  const char* name;
  // With the update offer asked at the start, waiting behind the lock with the rest.
  bool withOffer;
  // Asked while the lock waits.
  std::string atLock;
  // From the owner check on.
  std::vector<Step> steps;
  // After the start: the owner passes and the app is used, then left, before the lock comes.
  std::string beforeLock = "";
};

class LockedRoadTable : public UpdateDemoTest, public ::testing::WithParamInterface<LockedCase> {};

TEST_P(LockedRoadTable, EverythingAskedBehindTheLockShowsWholeInTurnOverTheTabs) {
  const auto& row = GetParam();
  std::string road = kLockedCommands;
  // Without the offer: answered once, its reminder holds it back a day.
  if (!row.withOffer) road += "relaunch\nwait\nowner-check allow\nwait\nalert \"Remind me later\"\nwait\n";
  road += "relaunch\nwait\n" + row.beforeLock + row.atLock + "wait\nscreen\n";
  for (const auto& step : row.steps) road += step.command + "\nwait\nscreen\n";
  const auto run = runRoad(road);
  ASSERT_EQ(run.status, deviceshell::DeviceShell::kSucceeded) << run.errors << run.output;

  const auto afterLaunch = run.output.substr(run.output.rfind("> relaunch"));
  const auto lockedAt = afterLaunch.find("> screen");
  ASSERT_NE(lockedAt, std::string::npos) << afterLaunch;
  const auto locked = between(afterLaunch.substr(lockedAt), "screen", row.steps.front().command);
  EXPECT_NE(locked.find(kLock), std::string::npos) << locked;
  for (const auto* shown : {kOffer, kCard, kChooser}) {
    EXPECT_EQ(locked.find(shown), std::string::npos) << "nothing over the lock: " << locked;
  }
  // The screen printed after each step, in turn.
  auto rest = afterLaunch.substr(afterLaunch.find("> owner-check allow", lockedAt));
  for (const auto& step : row.steps) {
    const auto screenAt = rest.find("> screen");
    ASSERT_NE(screenAt, std::string::npos) << rest;
    const auto endAt = rest.find("\n> ", screenAt);
    const auto screen = rest.substr(screenAt, endAt == std::string::npos ? std::string::npos : endAt - screenAt);
    rest = endAt == std::string::npos ? std::string() : rest.substr(endAt);
    SCOPED_TRACE(step.command);
    EXPECT_EQ(screen.find(kLock), std::string::npos) << "past the lock: " << screen;
    for (const auto& text : step.shows) EXPECT_NE(screen.find(text), std::string::npos) << text << "\n" << screen;
    for (const auto& text : step.hides) EXPECT_EQ(screen.find(text), std::string::npos) << text << "\n" << screen;
  }
}

const std::string kOfferAlert = std::string("Alert \"") + kOffer + "\"";

const LockedCase kLockedCases[] = {
    {"AnUnknownAccountsRequest",
     false,
     kUnknownAccountPush,
     {{"owner-check allow", {kTabs}, {kCard, kOffer}},
      {"background\nforeground", {kTabs}, {kCard}},
      {"tab Settings", {kTabs, "Security"}, {}}}},
    {"AnUnknownAccountsRequestWithTheOfferWaiting",
     true,
     kUnknownAccountPush,
     {{"owner-check allow", {kTabs, kOfferAlert, "Action \"Remind me later\""}, {kCard}},
      {"alert \"Remind me later\"", {kTabs}, {kOffer, kCard}},
      {"tab Settings", {kTabs, "Security"}, {}}}},
    {"ARequestThenAScreenLink",
     false,
     requestPush("t1", "Pune") + "open-url kkvmdm://open?showscreen=switchaccounts\n",
     {{"owner-check allow", {kTabs, kCard, "Pune, Chrome, Mac", "Button \"Deny\""}, {kChooser}},
      {"tap Deny", {kChooser}, {kCard}}}},
    {"TwoRequests",
     false,
     requestPush("t1", "Pune") + requestPush("t2", "Delhi"),
     {{"owner-check allow", {kTabs, kCard, "Pune, Chrome, Mac"}, {"Delhi"}},
      {"tap Deny", {kTabs, kCard, "Delhi, Chrome, Mac"}, {"Pune"}},
      {"tap Deny", {kTabs}, {kCard}}}},
    // The launch and the push entry point may both hand the app one request.
    {"TheSameRequestTwice",
     false,
     requestPush("t1", "Pune") + requestPush("t1", "Pune"),
     {{"owner-check allow", {kTabs, kCard, "Pune, Chrome, Mac"}, {}}, {"tap Deny", {kTabs}, {kCard}}}},
    // Closing the other options lands on new tabs: the request after it shows over them.
    {"TheOtherOptionsThenARequest",
     false,
     otherOptionPush("Pune") + requestPush("t2", "Delhi"),
     {{"owner-check allow", {kTabs, "PVMFAOptionsViewController", "Pune, Chrome, Mac"}, {"Delhi"}},
      {"tap Close", {kTabs, kCard, "Delhi, Chrome, Mac"}, {"Pune"}},
      {"tap Deny", {kTabs}, {kCard}}}},
    // The lock takes the window while a request is on screen: the request is there again past it,
    // before what came behind the lock.
    {"ARequestLeftOnScreenThenAnother",
     false,
     requestPush("t2", "Delhi") + "foreground\n",
     {{"owner-check allow", {kTabs, kCard, "Pune, Chrome, Mac"}, {"Delhi"}},
      {"tap Deny", {kTabs, kCard, "Delhi, Chrome, Mac"}, {"Pune"}},
      {"tap Deny", {kTabs}, {kCard}}},
     answeringWhenLeft(requestPush("t1", "Pune"))},
    {"ARequestLeftOnScreenThenItsOwnPush",
     false,
     requestPush("t1", "Pune") + "foreground\n",
     {{"owner-check allow", {kTabs, kCard, "Pune, Chrome, Mac"}, {}}, {"tap Deny", {kTabs}, {kCard}}},
     answeringWhenLeft(requestPush("t1", "Pune"))},
    {"ARequestLeftOnScreenThenAScreenLink",
     false,
     "open-url kkvmdm://open?showscreen=switchaccounts\n",
     {{"owner-check allow", {kTabs, kCard, "Pune, Chrome, Mac"}, {kChooser}},
      {"tap Deny", {kChooser}, {kCard}}},
     answeringWhenLeft(requestPush("t1", "Pune"))},
    {"TheOtherOptionsLeftOnScreenThenARequest",
     false,
     requestPush("t2", "Delhi") + "foreground\n",
     {{"owner-check allow", {kTabs, "PVMFAOptionsViewController", "Pune, Chrome, Mac"}, {"Delhi"}},
      {"tap Close", {kTabs, kCard, "Delhi, Chrome, Mac"}, {"Pune"}},
      {"tap Deny", {kTabs}, {kCard}}},
     answeringWhenLeft(otherOptionPush("Pune"))},
    // A link to a screen of the tabs brings new tabs, which open that screen a moment later: the
    // request asked after the link shows over them. The screen's first-visit hint waits under the
    // card and shows once the card is answered.
    {"ADevicesLinkThenARequest",
     false,
     "open-url kkvmdm://open?showscreen=devices\n" + requestPush("t1", "Pune"),
     {{"owner-check allow", {kTabs, kCard, "Pune, Chrome, Mac"}, {}},
      {"clock +1", {kTabs, kDevices, kCard, "Pune, Chrome, Mac"}, {kDevicesHint}},
      {"tap Deny", {kTabs, kDevices, kDevicesHint}, {kCard}}}},
    {"ASessionsLinkThenARequest",
     false,
     "open-url kkvmdm://open?showscreen=sessions\n" + requestPush("t1", "Pune"),
     {{"owner-check allow", {kTabs, kCard, "Pune, Chrome, Mac"}, {}},
      {"clock +1", {kTabs, kSessions, kCard, "Pune, Chrome, Mac"}, {kSessionsHint}},
      {"tap Deny", {kTabs, kSessions, kSessionsHint}, {kCard}}}},
};

INSTANTIATE_TEST_SUITE_P(Roads, LockedRoadTable, ::testing::ValuesIn(kLockedCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Past the lock nothing waits: the same link opens its screen, and the request shows over it, and
// over the screen's first-visit hint, which shows once the request is answered.
TEST_F(UpdateDemoTest, PastTheLockADevicesLinkThenARequestShowInTurn) {
  const auto run = runRoad(std::string(kLockedCommands) + "open-url kkvmdm://open?showscreen=devices\n" +
                           requestPush("t1", "Pune") + "clock +1\nscreen\ntap Deny\nwait\nscreen\n");
  ASSERT_EQ(run.status, deviceshell::DeviceShell::kSucceeded) << run.errors << run.output;
  const auto asked = between(run.output, "screen", "tap Deny");
  for (const auto* shown : {kTabs, kDevices, kCard, "Pune, Chrome, Mac"}) {
    EXPECT_NE(asked.find(shown), std::string::npos) << shown << "\n" << asked;
  }
  EXPECT_EQ(asked.find(kDevicesHint), std::string::npos) << asked;
  const auto answered = run.output.substr(run.output.rfind("> screen"));
  EXPECT_NE(answered.find(kDevices), std::string::npos) << answered;
  EXPECT_NE(answered.find(kDevicesHint), std::string::npos) << answered;
  EXPECT_EQ(answered.find(kCard), std::string::npos) << answered;
}

}  // namespace
}  // namespace shelltest
