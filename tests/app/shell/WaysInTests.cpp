#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "deviceshell/DeviceShell.h"
#include "deviceshell/ShellServers.h"
#include "localkelo/search/SampleSearchData.h"
#include "localkelo/search/SearchService.h"
#include "platform/crashreport/CrashReporter.h"
#include "platform/foundation/AtomicFile.h"
#include "search_ui/Views/KSSnackBar.h"
#include "tests/app/shell/DemoScriptFixture.h"
#include "tests/app/shell/ScreenLanding.h"

namespace shelltest::waysin {
namespace {

// Ways into the app (a link, a quick action on its icon, a push) met in the states the app can be
// in, through the device shell against the accounts server as the shell prepares it.
class WaysInTest : public DemoScriptTest {
 protected:
  WaysInTest() { deviceshell::ShellServers::prepareForSignIn(server()); }
  ~WaysInTest() override { searchkit::KSSnackBar::reset(); }
};

constexpr const char* kTabs = "PVTabBarController";
constexpr const char* kChooser = "PVAccountChooserViewController";
constexpr const char* kPresented = "(presented)";
constexpr const char* kOptionsCard = "PVMFAOptionsViewController (presented)";
constexpr const char* kApprovalCard = "PVPushVerifyViewController (presented)";
// The request each road's push asks about, and the one a state's own card shows.
constexpr const char* kPushedRequest = "Pune, Chrome, Mac";
constexpr const char* kStatesRequest = "Chennai, Chrome, macOS";

// Asha's request, pushed by hand, so that it reaches a phone whatever it holds.
const std::string kRequest =
    R"({"aps": {"alert": {"title": "Sign-in attempt", "body": "Chrome on Mac"}, "category": "SIGNIN_PUSH"}, )"
    R"("rfid": "tokenid=rq1&kuid=1001&url=https%3A%2F%2Faccounts.kelo.test&city=Pune&browser=Chrome&os=Mac"})";
const std::string kRequestPush = "push " + kRequest;
// Asha's request to sign in by showing her code on the page.
const std::string kOptionsPush =
    R"(push {"aps": {"alert": {"title": "Sign-in attempt", "body": "Chrome on Mac"}, "category": "SIGNIN_PUSH"}, )"
    R"("rfid": "type=0&category=2&kuid=1001&city=Pune&browser=Chrome&os=Mac"})";

// The ways in, in the order of each state's landings below.
struct WayIn {
  const char* name;
  std::string commands;
};

const WayIn kWaysIn[] = {
    {"devices link", "open-url kkvmdm://open?showscreen=devices"},
    {"sessions link", "open-url kkvmdm://open?showscreen=sessions"},
    {"recent activity link", "open-url kkvmdm://open?showscreen=recentActivity"},
    {"codes link", "open-url kkvmdm://open?showscreen=tpaCodes"},
    {"switch accounts link", "open-url kkvmdm://open?showscreen=switchaccounts"},
    {"code link",
     "attempt 1001 link --token lk1 --no-push\nopen-url "
     "kkvmdm://signin?code=lk1&url=https://accounts.kelo.test&kuid=1001"},
    {"sign-out link", "open-url kkvmdm://open?purpose=signout&kuid=1001"},
    {"recent activity action", "quick-action ViewRecentActivity"},
    {"devices action", "quick-action ViewDevicesAction"},
    {"sessions action", "quick-action ViewSessionsAction"},
    {"switch accounts action", "quick-action SwitchAccountsAction"},
    {"codes action", "quick-action ViewAuthCodesAction"},
    {"request push", kRequestPush},
    {"options push", kOptionsPush},
};
constexpr std::size_t kWayCount = std::size(kWaysIn);

const Landing kWelcome{"ViewController", {"Welcome to Keyvant"}, {kPresented}};
const Landing kGuestTabs{"PVGuestTabBarController", {}, {kPresented}};
const Landing kHome{kTabs, {"PVAuthHomeViewController"}, {kPresented}};
const Landing kDevices{kTabs, {"PVDevicesViewController"}, {kPresented}};
const Landing kSessions{kTabs, {"PVSessionsMapController"}, {kPresented}};
const Landing kAlerts{kTabs, {"Tab \"Alerts\" (selected)"}, {kPresented}};
const Landing kCodes{kTabs, {"Tab \"Authenticator\" (selected)"}, {kPresented}};
const Landing kChooserRoot{kChooser, {"Row 0.0"}, {kPresented}};
const Landing kSignOutAsked{kChooser, {"PVLogoutPopUpController (presented)", "asha@kelo.test"}, {}};
// The link's card approved as it opened, and closed.
const Landing kApprovedOverHome{kTabs, {"PVAuthHomeViewController", "Sign-in allowed"}, {kPresented}};
const Landing kApprovedOverChooser{kChooser, {"Sign-in allowed"}, {kPresented}};
// A link for an account the phone does not hold: its card says so and stays to be closed.
const Landing kUnknownLinkOverWelcome{"ViewController", {kApprovalCard, "Invalid user"}, {}};
const Landing kUnknownLinkOverGuest{"PVGuestTabBarController", {kApprovalCard, "Invalid user"}, {}};
const Landing kRequestOverHome{
    kTabs, {"PVAuthHomeViewController", kApprovalCard, kPushedRequest}, {kOptionsCard}};
const Landing kOptionsOverHome{
    kTabs, {"PVAuthHomeViewController", kOptionsCard, kPushedRequest}, {kApprovalCard}};
const Landing kRequestOverChooser{kChooser, {kApprovalCard, kPushedRequest}, {kOptionsCard}};
const Landing kOptionsOverChooser{kChooser, {kOptionsCard, kPushedRequest}, {kApprovalCard}};
// What holds every way in back until it is answered.
const Landing kLock{"PVBiometricViewController", {"Keyvant is locked"}, {kPresented}};
const Landing kStatesCard{kTabs,
                          {"PVAuthHomeViewController", kApprovalCard, kStatesRequest},
                          {kPushedRequest, kOptionsCard, kChooser, "PVDevicesViewController",
                           "PVSessionsMapController", "Sign-in allowed"}};

// Where a signed-in person lands, each way in.
const std::vector<Landing> kSignedInLandings = {
    kDevices, kSessions, kAlerts,   kCodes,       kChooserRoot, kApprovedOverHome, kSignOutAsked,
    kAlerts,  kDevices,  kSessions, kChooserRoot, kCodes,       kRequestOverHome,  kOptionsOverHome};

// A further answer of the person's, and where it leads.
struct Then {
  std::string answer;
  Landing landing;
};

// One way in met in a state: where it lands once it has settled and, when something held it (a
// lock, a card, a form the person was writing), the person's answer and where it leads past that,
// then past each further answer.
struct Cell {
  std::string name;
  std::string commands;
  Landing landing;
  std::string answer;
  std::optional<Landing> answered;
  std::vector<Then> then = {};
};

struct StateCase {
  const char* name;
  // Once, from the app's first launch on a fresh phone.
  std::string setUp;
  // After each launch: what puts the app in the state.
  std::string enter;
  // What every way in waits behind, and the person's answer that lets it through.
  std::optional<Landing> holding;
  std::string release;
  // Where each way in leads, in the order of kWaysIn (past the answer, when something held it).
  std::vector<Landing> landings;
  // Instead, the ways in this state meets, each with its own landing: the cells that stand for the
  // others where meeting every way in would cost too much.
  std::vector<Cell> cells = {};
  // The app's analytics bound to the SDK, for the states its screens make.
  bool analytics = false;
  // The search server knows the sample accounts' searches.
  bool searchData = false;
  // A crash report the app left waits to be asked about from the step kCrashed on.
  bool crashReport = false;
};

// The step after which the app has left a crash report.
constexpr const char* kCrashed = "screen # crashed";

std::vector<Cell> cellsOf(const StateCase& state) {
  if (!state.cells.empty()) return state.cells;
  std::vector<Cell> cells;
  for (std::size_t way = 0; way < kWayCount; ++way) {
    if (state.holding) {
      cells.push_back({kWaysIn[way].name, kWaysIn[way].commands, *state.holding, state.release, state.landings[way]});
    } else {
      cells.push_back({kWaysIn[way].name, kWaysIn[way].commands, state.landings[way], "", std::nullopt});
    }
  }
  return cells;
}

class WaysInTable : public WaysInTest, public ::testing::WithParamInterface<StateCase> {};

// Each way in is taken once from the state, the app started afresh in it for the next: the screen
// is printed once the way in has settled, and again once the person has answered what held it.
TEST_P(WaysInTable, EachWayInLandsWhereItLeads) {
  const auto& state = GetParam();
  ASSERT_TRUE(!state.cells.empty() || state.landings.size() == kWayCount);
  if (state.analytics) {
    deviceshell::ShellServers::prepareAnalytics(kelo.analyticsService());
    bindAnalyticsSDK();
  }
  if (state.searchData) kelo.searchService().seedBeforeNextRequest(localkelo::SampleSearchData::seed);
  if (state.crashReport) {
    alsoAfterEachStep([](const std::string& step) {
      if (step != kCrashed) return;
      ASSERT_TRUE(platform::AtomicFile::write(
          platform::crashreport::CrashReporter::storeDirectory() / "2000.json",
          R"({"report":{"version":{"major":3,"minor":0},"process_name":"keyvant","pid":4242},"user":{},)"
          R"("crash":{"error":{"type":"signal","reason":"SIGSEGV","signal":{"signal":11,"name":"SIGSEGV"}}}})"));
    });
  }
  const auto cells = cellsOf(state);
  std::string road = state.setUp;
  for (std::size_t at = 0; at < cells.size(); ++at) {
    const auto& cell = cells[at];
    // The state's own card asks about a request of its own each time.
    std::string enter = state.enter;
    if (const auto token = enter.find("TOKEN"); token != std::string::npos)
      enter.replace(token, 5, "c" + std::to_string(at));
    road += settledScreen(enter + cell.commands, cell.name);
    if (cell.answered) road += settledScreen(cell.answer, cell.name + " answered");
    for (std::size_t further = 0; further < cell.then.size(); ++further)
      road += settledScreen(cell.then[further].answer, cell.name + " then " + std::to_string(further));
    road += "relaunch\nwait\n";
  }
  const auto run = runRoad(road);
  ASSERT_EQ(run.status, deviceshell::DeviceShell::kSucceeded) << run.errors << run.output;

  for (const auto& cell : cells) {
    expectLanding(run.output, cell.name, cell.landing);
    if (cell.answered) expectLanding(run.output, cell.name + " answered", *cell.answered);
    for (std::size_t further = 0; further < cell.then.size(); ++further)
      expectLanding(run.output, cell.name + " then " + std::to_string(further), cell.then[further].landing);
  }
}

// Asha signed in; home's tour tapped away.
const std::string kAsha = "tap \"Sign in\"\nwait\ntap coachMarkHint\ntap coachMarkHint\n";
// Then Ravi added from the chooser, and Asha current again.
const std::string kAshaAndRavi =
    kAsha +
    "open-url kkvmdm://open?showscreen=switchaccounts\ntap Add\nwait\n"
    "open-url kkvmdm://open?showscreen=switchaccounts\nrow \"Asha Rao\"\ntap OK\nwait\n";

const StateCase kStates[] = {
    // With no account, every way in leads where the app starts: a request for an account the
    // phone does not hold closes itself.
    {"Fresh",
     "",
     "",
     std::nullopt,
     "",
     {kWelcome, kWelcome, kWelcome, kWelcome, kWelcome, kUnknownLinkOverWelcome, kWelcome, kWelcome, kWelcome,
      kWelcome, kWelcome, kWelcome, kWelcome, kWelcome}},
    {"Guest",
     "tap \"Continue as guest\"\nwait\n",
     "",
     std::nullopt,
     "",
     {kGuestTabs, kGuestTabs, kGuestTabs, kGuestTabs, kGuestTabs, kUnknownLinkOverGuest, kGuestTabs,
      kGuestTabs, kGuestTabs, kGuestTabs, kGuestTabs, kGuestTabs, kGuestTabs, kGuestTabs}},
    {"OneAccount", kAsha, "", std::nullopt, "", kSignedInLandings},
    {"TwoAccounts", kAshaAndRavi, "", std::nullopt, "", kSignedInLandings},
    {"AppLockShowing",
     kAsha + "tab Settings\nrow Security\ntap switchPassCode\nowner-check allow\nwait\nrelaunch\nwait\n", "",
     kLock, "owner-check allow", kSignedInLandings},
    // The card stays until it is answered; what came meanwhile follows.
    {"ARequestsCardShowing", kAsha, "attempt 1001 push --token TOKEN\nwait\n", kStatesCard, "tap Deny",
     kSignedInLandings},
    {"TheChooserAsTheRoot",
     kAshaAndRavi,
     "open-url kkvmdm://open?showscreen=switchaccounts\n",
     std::nullopt,
     "",
     {kDevices, kSessions, kAlerts, kCodes, kChooserRoot, kApprovedOverChooser, kSignOutAsked, kAlerts,
      kDevices, kSessions, kChooserRoot, kCodes, kRequestOverChooser, kOptionsOverChooser}},
};

// Open screens met by ways in, cell by cell. A form holding what the person entered and has not
// sent keeps its place wherever it stands (shown, in another tab, under the next step): a way in
// that would take it waits until it is sent or closed, and ways in that waited come in turn. A
// request's card comes over it and leaves it as it was, in front, from the background, behind the
// app's lock and from a tapped notification; the lock covers what was open. Over the forced update
// screen a request shows its card by every road. The phone's search opening a saved search waits
// the same way as a link. The analytics' questions, not the app's own screens, stay until answered:
// a card leaves them as they were, and over a link's screen they are asked again.
const WayIn kDevicesLink = kWaysIn[0];
const WayIn kSessionsLink = kWaysIn[1];
const WayIn kRecentActivityLink = kWaysIn[2];
const WayIn kCodesLink = kWaysIn[3];
const WayIn kSwitchAccountsLink = kWaysIn[4];
const WayIn kSignOutLink = kWaysIn[6];
const WayIn kRecentActivityAction = kWaysIn[7];
const WayIn kDevicesAction = kWaysIn[8];
const WayIn kSessionsAction = kWaysIn[9];
const WayIn kSwitchAccountsAction = kWaysIn[10];
const WayIn kCodesAction = kWaysIn[11];
const WayIn kRequestInFront = kWaysIn[12];
const WayIn kOptionsInFront = kWaysIn[13];
const WayIn kRequestFromTheBackground{"request push in the background", "background\n" + kRequestPush + "\nforeground"};
const WayIn kTappedNotification{"tapped notification", "background\ntap-notification " + kRequest};
const WayIn kTappedNotificationCold{"tapped notification cold", "tap-notification --cold " + kRequest};
const WayIn kDevicesActionFromTheBackground{"devices action in the background",
                                            "background\nquick-action ViewDevicesAction"};
const WayIn kSessionsLinkFromTheBackground{"sessions link in the background",
                                           "background\nopen-url kkvmdm://open?showscreen=sessions"};
const WayIn kOptionsFromTheBackground{"options push in the background", "background\n" + kOptionsPush + "\nforeground"};
const WayIn kTwoWaysIn{"devices action then sessions action",
                       "quick-action ViewDevicesAction\nquick-action ViewSessionsAction"};
const WayIn kTwoLinks{"sessions link then devices link", kSessionsLink.commands + "\n" + kDevicesLink.commands};
// Asha's saved search "Weekly", tapped in the phone's search.
const WayIn kPhoneSearchEntry{"phone-search entry", "phone-search Weekly"};

// The way in held by the form `held` shows, then, past `close`, where it leads.
Cell heldBy(const WayIn& way, const Landing& held, const std::string& close, const Landing& followed) {
  auto landing = held;
  landing.hides.push_back(followed.root == kTabs ? followed.shows.front() : followed.root);
  return {way.name, way.commands, landing, close, followed};
}

// The way in's card over the form `open`, then, once the card is answered, the form as it was.
Cell cardOver(const WayIn& way, const Landing& open, const char* card, const std::string& answer = "tap Deny") {
  auto landing = open;
  landing.shows.push_back(card);
  landing.shows.push_back(kPushedRequest);
  auto answered = open;
  answered.hides.push_back(card);
  return {way.name, way.commands, landing, answer, answered};
}

const Landing kManualEntry{
    kTabs, {"PVAuthManualEntryViewController (presented)", "TextField [fieldSecret] \"GEZDGNBVGY3TQOJQ\""}, {}};
const Landing kSearchQuery{kTabs, {"SearchQueryViewController", "TextField [searchQueryBar] \"report\""}, {}};
const Landing kEditProfile{kTabs, {"PVEditProfileViewController", "TextField [fieldNickName] \"Asha Rao R\""}, {}};
const Landing kFeedback{kTabs, {"NewBugViewController", "TextView \"The codes page is blank\""}, {}};
const Landing kPassphrase{kTabs, {"PVPassphraseViewController", "TextField [fieldPassphrase]"}, {}};
const Landing kPassphraseKept{kTabs, {"PVPassphraseViewController", "TextField [fieldPassphrase] \"•••••••••••\""}, {}};
const Landing kEditProfileWithoutProfile{kTabs, {"PVEditProfileViewController", "TextField [fieldNickName] \" R\""}, {}};
const Landing kForcedUpdate{"KACustomAlertController", {"Keyvant 3.0 is here", "Button \"Update\""}, {}};
const Landing kCodeEdit{
    kTabs, {"PVAuthManualEntryViewController (presented)", "Label \"Edit account\"", "TextField [fieldAccountName] \"Bank Two\""}, {}};
const Landing kSyncPassphrase{
    kTabs, {"PVPassphraseViewController (presented)", "Label \"Sync passphrase\"", "TextField [fieldPassphrase] \"••••••••••••\""}, {}};
const Landing kChangePassword{"NavigationController (presented)", {"PVChangePasswordViewController", "TextField [fieldPassword] \"••••\""}, {}};
const Landing kRecoveryNumber{kTabs, {"PVBackupPhoneViewController", "TextField [phoneField] \"+1 201 555 0123\""}, {}};
const Landing kTextedCode{kTabs, {"PVBackupOTPViewController", "TextField [field1] \"4\""}, {}};
const Landing kMFAChanged{kTabs, {"PVEditMFAViewController", "Switch \"switchPasswordless\" on", "Button \"SAVE\""}, {}};
const Landing kSaveSearchName{kTabs, {"SearchResultsViewController", "Alert \"Save Search\"", "TextField \"Monthly\""}, {}};
const Landing kHalfSetFilter{kTabs, {"FilterViewController", "Label \"Farid.Ito@example.test\"\n"}, {}};
const Landing kHalfSetDateRange{
    kTabs, {"FilterViewController", "Segment 0 \"From : Mar-01-2024\" (selected)", "DatePicker 1-3-2024"}, {}};
const Landing kUpdateOffer{kTabs, {"Keyvant 3.0 is here", "Button \"Remind me later\""}, {}};
const Landing kConsentQuestion{kTabs, {"KACustomAlertController", "Label \"Help us improve\""}, {}};
const Landing kCrashQuestion{kTabs, {"Alert \"Keyvant closed unexpectedly\"", "Action \"Not now\""}, {}};
// The saved search the phone's search opens.
const Landing kWeeklySearch{kTabs, {"SearchResultsViewController", "TextField [resultSearchBar] \"report\""}, {kPresented}};
// The shake's sheet, asked once the form has gone.
const Landing kAlertsShaken{kTabs, {"Tab \"Alerts\" (selected)", "Report a bug"}, {"NewBugViewController"}};

// The sign-in sheet, its page failed offline, lies over the whole window: a way in waits for its
// Cancel, as for a request's card, and a request's card comes over it.
// The sign-in screen it serves is presented over the whole screen, which it hides.
const Landing kSignInSheet{"NavigationController (presented)", {"PVLoginSafariViewController", "SignInSheet"}, {}};
const std::string kSheetCancelled = "network online\ntap Cancel";

// Asha signed in with the analytics' consent question answered, and the update the analytics server
// offers at the next start put off.
const std::string kAshaConsenting =
    "tap \"Sign in\"\nwait\ntap \"Share with my identity\"\nwait\ntap coachMarkHint\ntap coachMarkHint\n"
    "relaunch\nwait\nalert \"Remind me later\"\n";
// A backup number typed on Settings > Recovery's Add number.
const std::string kNumberTyped =
    "tab Settings\nrow Recovery\nwait\ntap \"Add number\"\nwait\ntype phoneField \"201 555 0123\"\n";
// The mail tab's filter panel over a search of "report", one of the mail accounts chosen.
const std::string kAccountChosen =
    "tap Search\nwait\ntype searchQueryBar \"report\"\nreturn\nwait\nswipe left\nwait\ntap searchFilterButton\nwait\n"
    "tap \"All Accounts\"\nwait\nrow \"Farid.Ito@example.test\"\nwait\n";
const std::string kAppLockOn = "tab Settings\nrow Security\ntap switchPassCode\nowner-check allow\nwait\n";
// The mail tab's filter panel over a search of "report", nothing chosen.
const std::string kFilterPanelOpened =
    "tap Search\nwait\ntype searchQueryBar \"report\"\nreturn\nwait\nswipe left\nwait\n"
    "tap searchFilterButton\nwait\n";
// The search's app order in edit mode, Helpa moved to More Apps, not saved.
const std::string kAppOrderEdited =
    "tap Search\nwait\ntype searchQueryBar \"report\"\nreturn\nwait\ntap searchsdk-more\n"
    "alert \"Search Settings\"\nwait\nrow \"App Order\"\nwait\ntap Edit\ntap editing-control in Helpa\n"
    "tap Disable\n";
const Landing kAppOrderEditing{
    kTabs,
    {"ServiceReorderingViewController", "BarButton \"Cancel\"", "Label \"Helpa\"\n          Button \"+\""},
    {}};

// Forms holding what the person entered, out of sight: in another tab, under the next step.
const std::string kEditProfileOpened = "tab Settings\ntap \"Edit profile\"\nwait\n";
const std::string kNickNameTyped = "type fieldNickName \" R\"\n";
const std::string kPassphraseTyped =
    "tab Settings\nrow Recovery\nwait\ntap \"Set passphrase\"\nwait\ntype fieldPassphrase \"green river\"\n";
const std::string kCurrentPasswordThenNext =
    "tab Settings\ntap \"Change password\"\nwait\ntype fieldPassword Asha\ntap Next\nwait\n";
// Asha's password changed: the alert Alerts lists with its own "Change password".
const std::string kPasswordChangedAlert =
    R"(push {"aps": {"alert": {"title": "Password changed"}, "category": "ALERT_PUSH"}, )"
    R"("rfid": "type=1&category=1&sub_category=1&kuid=1001&location=Pune"})"
    "\n";
const Landing kHomeTab{kTabs, {"Tab \"Home\" (selected)", "PVAuthHomeViewController"}, {}};
const Landing kAuthenticatorTab{kTabs, {"Tab \"Authenticator\" (selected)"}, {}};
const Landing kCountryPicked{kTabs, {"PVEditProfileViewController", "Germany"}, {}};
const Landing kNewPasswordStep{
    "NavigationController (presented)", {"PVChangePasswordViewController", "Enter your new password"}, {}};
const Landing kPasswordChangeOffered{
    kTabs, {"Tab \"Alerts\" (selected)", "Your Kelo password has been changed"}, {"PVChangePasswordViewController"}};
const Landing kChangePasswordOverSettings{
    "NavigationController (presented)", {"PVChangePasswordViewController", "Enter your current password"},
    {"PVEditProfileViewController"}};

const StateCase kOpenScreens[] = {
    {"ManualCodeEntryTyped",
     kAsha,
     "tap Authenticator\ntap Add\nrow 1\ntype fieldSecret GEZDGNBVGY3TQOJQ\n",
     std::nullopt,
     "",
     {},
     {heldBy(kDevicesLink, kManualEntry, "tap Close", kDevices),
      heldBy(kSignOutLink, kManualEntry, "tap Close", kSignOutAsked),
      // Two held: each comes in its turn, the second once the first's question is answered.
      {"sign-out link then devices link", kSignOutLink.commands + "\n" + kDevicesLink.commands,
       Landing{kManualEntry.root, kManualEntry.shows, {kChooser, "PVDevicesViewController"}}, "tap Close",
       Landing{kSignOutAsked.root, kSignOutAsked.shows, {"PVDevicesViewController"}},
       {{"tap Cancel", kDevices}}},
      cardOver(kRequestInFront, kManualEntry, kApprovalCard),
      cardOver(kRequestFromTheBackground, kManualEntry, kApprovalCard)}},
    {"SearchQueryTyped",
     kAsha,
     "tap Search\nwait\ntype searchQueryBar \"report\"\n",
     std::nullopt,
     "",
     {},
     {heldBy(kSwitchAccountsAction, kSearchQuery, "tap searchBackButton", kChooserRoot),
      heldBy(kSessionsLink, kSearchQuery, "tap searchBackButton", kSessions),
      cardOver(kOptionsInFront, kSearchQuery, kOptionsCard, "tap Close"),
      cardOver(kTappedNotification, kSearchQuery, kApprovalCard)}},
    {"EditProfileTyped",
     kAsha,
     "tab Settings\ntap \"Edit profile\"\nwait\ntype fieldNickName \" R\"\n",
     std::nullopt,
     "",
     {},
     {heldBy(kRecentActivityLink, kEditProfile, "tap Close", kAlerts),
      heldBy(kDevicesAction, kEditProfile, "tap Close", kDevices),
      // Of two links held, the last one's screen stays, and the first is said passed over.
      heldBy(kTwoLinks, kEditProfile, "tap Close",
             Landing{kTabs, {"PVDevicesViewController", "Active sessions was passed over"},
                     {kPresented, "PVSessionsMapController"}})}},
    // Nothing of what the person entered here went unsent: the number was taken, its code not begun.
    {"TextedCodeEmpty",
     kAsha,
     kNumberTyped + "tap buttonSave\nwait\n",
     std::nullopt,
     "",
     {},
     {{"Home tab, devices link", "tab Home\n" + kDevicesLink.commands, kDevices, "", std::nullopt},
      {"Home tab, sessions action", "tab Home\n" + kSessionsAction.commands, kSessions, "", std::nullopt}}},
    // A Save that failed offline took nothing: the passphrase is held until it is sent or closed.
    {"PassphraseSaveFailedOffline",
     kAsha,
     kPassphraseTyped + "network offline\ntap Save\nwait\nnetwork online\nclock +3\n",
     std::nullopt,
     "",
     {},
     {heldBy(kRecentActivityLink, kPassphraseKept, "tap Close", kAlerts)}},
    // Opened offline, the form got no profile; what is typed there is held all the same.
    {"EditProfileOpenedOfflineTyped",
     kAsha,
     "network offline\n" + kEditProfileOpened + "clock +3\n" + kNickNameTyped + "network online\n",
     std::nullopt,
     "",
     {},
     {heldBy(kDevicesLink, kEditProfileWithoutProfile, "tap Close", kDevices)}},
    // Changed with a picker, or left in another tab or under the next step: the form still holds it.
    {"FormsOutOfSight",
     kAsha,
     "",
     std::nullopt,
     "",
     {},
     {heldBy({"profile's country picked, devices link",
              kEditProfileOpened + "tap fieldCountry\npick Germany\ntap Done\n" + kDevicesLink.commands},
             kCountryPicked, "tap Close", kDevices),
      heldBy({"profile typed, Home tab, devices link",
              kEditProfileOpened + kNickNameTyped + "tab Home\n" + kDevicesLink.commands},
             kHomeTab, "tab Settings\ntap Close", kDevices),
      heldBy({"profile typed, devices link, Home tab",
              kEditProfileOpened + kNickNameTyped + kDevicesLink.commands + "\ntab Home"},
             kHomeTab, "tab Settings\ntap Close", kDevices),
      // Alerts' own way to the password rebuilds the tabs.
      heldBy({"profile typed, Alerts' Change password",
              kEditProfileOpened + kNickNameTyped + kPasswordChangedAlert + "tab Alerts\ntap \"Change password\""},
             kPasswordChangeOffered, "tab Settings\ntap Close", kChangePasswordOverSettings),
      // Nothing changed, nothing held.
      {"profile untouched, devices link", kEditProfileOpened + kDevicesLink.commands, kDevices, "", std::nullopt},
      heldBy({"number typed, Home tab, recent activity action",
              kNumberTyped + "tab Home\n" + kRecentActivityAction.commands},
             kHomeTab, "tab Settings\ntap close", kAlerts),
      heldBy({"passphrase typed, Authenticator tab, sessions link",
              kPassphraseTyped + "tab Authenticator\n" + kSessionsLink.commands},
             kAuthenticatorTab, "tab Settings\ntap Close", kSessions),
      heldBy({"current password typed, Next, devices link", kCurrentPasswordThenNext + kDevicesLink.commands},
             kNewPasswordStep, "tap back_icon\nwait\ntap close_icon", kDevices)}},
    {"FeedbackFormTyped",
     kAshaConsenting,
     "tab Settings\nrow Feedback\nwait\ntype feedbackTextView \"The codes page is blank\"\n",
     std::nullopt,
     "",
     {},
     {heldBy(kRecentActivityLink, kFeedback, "tap Close\nwait\nshake", kAlertsShaken),
      cardOver(kRequestInFront, kFeedback, kApprovalCard)},
     true},
    {"MarkedScreenshotReport",
     kAshaConsenting,
     "shake\nalert \"Report a bug\"\ndrag drawingOverlayView 40,420 80,440 120,420\ntap Done\n",
     std::nullopt,
     "",
     {},
     {heldBy(kSwitchAccountsLink, {kTabs, {"NewBugViewController"}, {}}, "tap Close", kChooserRoot)},
     true},
    {"SignInSheetOfASecondAccount",
     kAsha,
     "open-url kkvmdm://open?showscreen=switchaccounts\nnetwork offline\ntap Add\nwait\n",
     std::nullopt,
     "",
     {},
     {heldBy(kDevicesLink, kSignInSheet, kSheetCancelled, kDevices),
      heldBy(kRecentActivityLink, kSignInSheet, kSheetCancelled, kAlerts),
      heldBy(kCodesAction, kSignInSheet, kSheetCancelled, kCodes),
      heldBy(kSessionsLinkFromTheBackground, kSignInSheet, kSheetCancelled, kSessions),
      heldBy(kDevicesActionFromTheBackground, kSignInSheet, kSheetCancelled, kDevices),
      // A denial that cannot go out keeps the card: it is answered back online.
      cardOver(kRequestInFront, kSignInSheet, kApprovalCard, "network online\ntap Deny"),
      // Back online first; the offline toast fades meanwhile.
      cardOver({kRequestFromTheBackground.name,
                "background\nnetwork online\n" + kRequestPush + "\nforeground\nwait\nclock +3"},
               kSignInSheet, kApprovalCard)}},
    {"SignInSheetOfTheFirstAccount",
     "",
     "network offline\ntap \"Sign in\"\nwait\n",
     std::nullopt,
     "",
     {},
     {{kDevicesLink.name, kDevicesLink.commands, kSignInSheet, kSheetCancelled, kWelcome},
      {kSwitchAccountsAction.name, kSwitchAccountsAction.commands, kSignInSheet, kSheetCancelled, kWelcome}}},
    {"PassphraseBehindTheAppLock",
     kAsha + kAppLockOn + "relaunch\nwait\n",
     "owner-check allow\nwait\ntab Settings\nrow Recovery\nwait\ntap \"Set passphrase\"\nwait\n"
     "type fieldPassphrase \"green river\"\n",
     std::nullopt,
     "",
     {},
     {{kRequestFromTheBackground.name, kRequestFromTheBackground.commands, kLock, "owner-check allow",
       Landing{kTabs, {"PVPassphraseViewController", "TextField [fieldPassphrase]", kApprovalCard, kPushedRequest}, {}}},
      {kTappedNotification.name, kTappedNotification.commands, kLock, "owner-check allow",
       Landing{kTabs, {"PVPassphraseViewController", "TextField [fieldPassphrase]", kApprovalCard, kPushedRequest}, {}}},
      {kDevicesActionFromTheBackground.name, kDevicesActionFromTheBackground.commands, kLock, "owner-check allow",
       Landing{kTabs, {"PVPassphraseViewController", "TextField [fieldPassphrase]"}, {"PVDevicesViewController"}}}}},
    {"TheForcedUpdateScreen",
     kAshaConsenting + "analytics-server update-screen 3\nrelaunch\nwait\n",
     "",
     std::nullopt,
     "",
     {},
     {cardOver(kRequestInFront, kForcedUpdate, kApprovalCard), cardOver(kRequestFromTheBackground, kForcedUpdate, kApprovalCard),
      cardOver(kTappedNotification, kForcedUpdate, kApprovalCard),
      // Started by the tap, the app shows the card first; the forced screen follows the answer.
      {kTappedNotificationCold.name, kTappedNotificationCold.commands,
       Landing{"PVInitialViewController", {kApprovalCard, kPushedRequest}, {}}, "tap Deny",
       Landing{kForcedUpdate.root, kForcedUpdate.shows, {kApprovalCard}}}},
     true},
    {"CodeEditTyped",
     kAsha + "tap Authenticator\ntap Add\nrow 1\ntype fieldAccountName Bank\ntype fieldEmail asha@bank.test\n"
             "type fieldSecret GEZDGNBVGY3TQOJQ\ntap Done\nwait\ntap coachMarkHint\ntap coachMarkHint\n",
     "tap Authenticator\nlongpress 0\nwait\nrow Edit\nwait\ntype fieldAccountName \" Two\"\n",
     std::nullopt,
     "",
     {},
     {heldBy(kSessionsLink, kCodeEdit, "tap Close", kSessions),
      cardOver(kOptionsFromTheBackground, kCodeEdit, kOptionsCard, "tap Close")}},
    // The passphrase the codes' Sync asks for.
    {"SyncPassphraseTyped",
     kAsha,
     "tap Authenticator\ntap Sync\nwait\ntype fieldPassphrase \"blue harbour\"\n",
     std::nullopt,
     "",
     {},
     {heldBy(kSessionsAction, kSyncPassphrase, "tap Close", kSessions),
      // The app ended, and what it held with it: started by the tap, it shows the card over home.
      {kTappedNotificationCold.name, kTappedNotificationCold.commands,
       Landing{"PVInitialViewController", {kApprovalCard, kPushedRequest}, {"PVPassphraseViewController"}}, "tap Deny",
       kHome}}},
    {"ChangePasswordTyped",
     kAsha,
     "tab Settings\ntap \"Change password\"\nwait\ntype fieldPassword Asha\n",
     std::nullopt,
     "",
     {},
     {heldBy(kCodesLink, kChangePassword, "tap close_icon", kCodes),
      cardOver(kRequestFromTheBackground, kChangePassword, kApprovalCard)}},
    {"RecoveryNumberTyped",
     kAsha,
     kNumberTyped,
     std::nullopt,
     "",
     {},
     {heldBy(kRecentActivityAction, kRecoveryNumber, "tap close", kAlerts),
      cardOver(kTappedNotification, kRecoveryNumber, kApprovalCard)}},
    // The code texted to the number, its first digit typed.
    {"TextedCodeTyped",
     kAsha,
     kNumberTyped + "tap buttonSave\nwait\ntype field1 4\n",
     std::nullopt,
     "",
     {},
     // Back on the number form, which the server took: nothing holds the way in there.
     {heldBy(kSignOutLink, kTextedCode, "back", kSignOutAsked),
      cardOver(kOptionsFromTheBackground, kTextedCode, kOptionsCard, "tap Close")}},
    {"MFASetUpChanged",
     kAsha,
     "tap Edit\nwait\ntap switchPasswordless\nwait\n",
     std::nullopt,
     "",
     {},
     // Of two ways in held, each comes in its turn: the last stays, the first said passed over.
     {heldBy(kTwoWaysIn, kMFAChanged, "tap nav_close",
             Landing{kTabs, {"PVSessionsMapController", "Devices was passed over"},
                     {kPresented, "PVDevicesViewController"}}),
      heldBy(kCodesAction, kMFAChanged, "tap nav_close", kCodes),
      cardOver(kRequestInFront, kMFAChanged, kApprovalCard)}},
    // The name of a search being saved; "Weekly" saved before.
    {"SavedSearchNameTyped",
     kAsha + "tap Search\nwait\ntype searchQueryBar \"report\"\nreturn\nwait\ntap searchsdk-more\nalert \"Save Search\"\n"
             "type \" Enter a name to save this search\" Weekly\nalert Save\nwait\ntap searchsdk-back\nwait\nclock +10\n",
     "tap Search\nwait\ntype searchQueryBar \"monthly\"\nreturn\nwait\ntap searchsdk-more\nalert \"Save Search\"\n"
     "type \" Enter a name to save this search\" Monthly\n",
     std::nullopt,
     "",
     {},
     {{kPhoneSearchEntry.name, kPhoneSearchEntry.commands,
       Landing{kSaveSearchName.root, kSaveSearchName.shows, {"TextField [resultSearchBar] \"report\""}}, "alert Cancel",
       kWeeklySearch},
      cardOver(kRequestInFront, kSaveSearchName, kApprovalCard)},
     false,
     true},
    // A mail account chosen on the filter panel, not applied.
    {"HalfSetFilter",
     kAsha,
     kAccountChosen,
     std::nullopt,
     "",
     {},
     {heldBy(kSessionsAction, kHalfSetFilter, "tap Filters", kSessions),
      cardOver(kOptionsFromTheBackground, kHalfSetFilter, kOptionsCard, "tap Close")},
     false,
     true},
    // Opened and left as they came, the filter panel, the report forms and the sign-in settings hold
    // nothing: a way in takes their place at once. An order being edited and not saved is held.
    {"OpenedAndLeftAsTheyCame",
     kAshaConsenting,
     "",
     std::nullopt,
     "",
     {},
     {{"filter panel untouched, sessions link", kFilterPanelOpened + kSessionsLink.commands,
       Landing{kTabs, {"PVSessionsMapController"}, {kPresented, "FilterViewController"}}, "", std::nullopt},
      {"feedback form untouched, devices link", "tab Settings\nrow Feedback\nwait\n" + kDevicesLink.commands,
       Landing{kTabs, {"PVDevicesViewController"}, {kPresented, "NewBugViewController"}}, "", std::nullopt},
      {"bug report untouched, switch accounts link",
       "shake\nalert \"Report a bug\"\n" + kSwitchAccountsLink.commands,
       Landing{kChooser, {"Row 0.0"}, {kPresented, "NewBugViewController"}}, "", std::nullopt},
      {"sign-in settings untouched, codes action", "tap Edit\nwait\n" + kCodesAction.commands,
       Landing{kTabs, {"Tab \"Authenticator\" (selected)"}, {kPresented, "PVEditMFAViewController"}}, "",
       std::nullopt},
      heldBy({"app order edited, devices link", kAppOrderEdited + kDevicesLink.commands}, kAppOrderEditing,
             "tap Cancel", kDevices)},
     true,
     true},
    // A custom range's first day chosen, on a phone whose day is 5 March 2024.
    {"HalfSetDateRange",
     "clock 5-3-2024 12:00\n" + kAsha,
     kAccountChosen + "tap \"All days\"\nwait\nrow \"Custom range\"\nwait\ndate 1-3-2024\n",
     std::nullopt,
     "",
     {},
     {heldBy(kRecentActivityAction, kHalfSetDateRange, "tap Cancel\nwait\ntap Filters", kAlerts),
      cardOver(kTappedNotification, kHalfSetDateRange, kApprovalCard)},
     false,
     true},
    // The update the analytics server offers at each start a day on.
    {"TheUpdateOffer",
     kAshaConsenting + "analytics-server update-screen\nclock +86460\nrelaunch\nwait\n",
     "",
     std::nullopt,
     "",
     {},
     {cardOver(kOptionsFromTheBackground, kUpdateOffer, kOptionsCard, "tap Close"),
      heldBy(kCodesLink, kUpdateOffer, "tap \"Remind me later\"", kCodes)},
     true},
    // Asked at Asha's sign-in, unanswered; the card leaves it as it was, and it is asked again over a
    // link's screen until it is answered.
    {"TheConsentQuestion",
     "tap \"Sign in\"\nwait\nrelaunch\nwait\nalert \"Remind me later\"\n",
     "",
     std::nullopt,
     "",
     {},
     {cardOver(kRequestInFront, kConsentQuestion, kApprovalCard),
      {kDevicesLink.name, kDevicesLink.commands,
       Landing{kTabs, {"PVDevicesViewController", "Label \"Help us improve\""}, {}}, "tap \"Share anonymously\"",
       Landing{kTabs, {"PVDevicesViewController"}, {"Help us improve", kPresented}}}},
     true},
    // The crash question at the start after a crash, crash reports off: the card leaves it as it was,
    // and it is asked again over an action's screen until it is answered.
    {"TheCrashQuestion",
     kAshaConsenting + "tab Settings\nrow Privacy\ntap switchCrash\n" + kCrashed + "\nrelaunch\nwait\n",
     "",
     std::nullopt,
     "",
     {},
     {cardOver(kOptionsInFront, kCrashQuestion, kOptionsCard, "tap Close"),
      {kCodesAction.name, kCodesAction.commands,
       Landing{kTabs, {"Tab \"Authenticator\" (selected)", "Alert \"Keyvant closed unexpectedly\""}, {}},
       "alert \"Not now\"", Landing{kTabs, {"Tab \"Authenticator\" (selected)"}, {"closed unexpectedly", kPresented}}}},
     true,
     false,
     true},
};

INSTANTIATE_TEST_SUITE_P(OpenScreens, WaysInTable, ::testing::ValuesIn(kOpenScreens),
                         [](const auto& info) { return std::string(info.param.name); });

INSTANTIATE_TEST_SUITE_P(States, WaysInTable, ::testing::ValuesIn(kStates),
                         [](const auto& info) { return std::string(info.param.name); });

// The chooser a link makes the root has nothing beneath it: Close, or the current account's row,
// leads into the app, and so does Close once the sign-out a link asked for is cancelled.
TEST_F(WaysInTest, TheChooserAsTheRootLeadsBackIntoTheApp) {
  const std::string toChooser = "open-url kkvmdm://open?showscreen=switchaccounts\n";
  const auto run =
      runRoad(kAshaAndRavi + settledScreen(toChooser + "tap Close", "closed") +
              settledScreen(toChooser + "row \"Asha Rao\"", "current row") +
              settledScreen("open-url kkvmdm://open?purpose=signout&kuid=1001\ntap Cancel\ntap Close",
                            "sign-out cancelled"));
  ASSERT_EQ(run.status, deviceshell::DeviceShell::kSucceeded) << run.errors << run.output;
  const Landing ashasHome{
      kTabs, {"PVAuthHomeViewController", "asha@kelo.test"}, {kPresented, "Switch account"}};
  for (const auto* step : {"closed", "current row", "sign-out cancelled"})
    expectLanding(run.output, step, ashasHome);
}

// One request delivered twice (again while the lock waits, or once more by the push meant for
// another phone of the account) shows one card, which one answer closes.
struct TwiceCase {
  const char* name;
  std::string setUp;
  std::string delivered;
};

class OneCardPerRequest : public WaysInTest, public ::testing::WithParamInterface<TwiceCase> {};

TEST_P(OneCardPerRequest, TheSameRequestTwiceShowsOneCard) {
  const auto& row = GetParam();
  const auto run =
      runRoad(row.setUp + settledScreen(row.delivered, "delivered") + settledScreen("tap Close", "answered"));
  ASSERT_EQ(run.status, deviceshell::DeviceShell::kSucceeded) << run.errors << run.output;
  const auto delivered = printedAt(run.output, "screen # delivered");
  const auto first = delivered.find("PVMFAOptionsViewController");
  ASSERT_NE(first, std::string::npos) << delivered;
  EXPECT_EQ(delivered.find("PVMFAOptionsViewController", first + 1), std::string::npos)
      << "one card: " << delivered;
  expectLanding(run.output, "answered", kHome);
}

INSTANTIATE_TEST_SUITE_P(
    Deliveries, OneCardPerRequest,
    ::testing::Values(
        TwiceCase{
            "BehindTheLock",
            kAsha + "tab Settings\nrow Security\ntap switchPassCode\nowner-check allow\nwait\ntab Home\n",
            kOptionsPush + "\nbackground\n" + kOptionsPush + "\nforeground\nowner-check allow"},
        TwiceCase{"InFront", kAsha, kOptionsPush + "\n" + kOptionsPush}),
    [](const auto& info) { return std::string(info.param.name); });

// Answering a request to sign in by another option closes its card and leaves what was open
// beneath as it was: a search with its results, a screen of the settings.
TEST_F(WaysInTest, AnsweringTheOtherOptionsLeavesWhatWasOpen) {
  const auto run = runRoad(kAsha + "tab Settings\nrow Security\nwait\n" +
                           settledScreen(kOptionsPush + "\ntap Close", "closed over security") +
                           "tab Home\ntap Search\nwait\ntype searchQueryBar \"report\"\nreturn\nwait\n" +
                           settledScreen(kOptionsPush + "\ntap Close", "closed over the search") +
                           settledScreen("attempt 1001 qr --token q1\nwait\ntap \"SCAN QR\"\nwait\n"
                                         "scan code=q1&url=https://accounts.kelo.test&kuid=1001",
                                         "scanned over the search"));
  ASSERT_EQ(run.status, deviceshell::DeviceShell::kSucceeded) << run.errors << run.output;
  const Landing search{
      kTabs, {"SearchResultsViewController", "TextField [resultSearchBar] \"report\""}, {kPresented}};
  expectLanding(run.output, "closed over the search", search);
  expectLanding(run.output, "scanned over the search", search);
  EXPECT_NE(printedAt(run.output, "screen # scanned over the search").find("Success!"), std::string::npos);
  expectLanding(run.output, "closed over security",
                {kTabs, {"PVSecurityPolicyViewController"}, {kPresented}});
}

// A quick action reaches the app in the background, bringing it to the front, and starts it when
// it is not running, behind the lock when the app passcode is on; signed out, it starts the app
// where it starts. The icon offers only the actions the app declares.
TEST_F(WaysInTest, AQuickActionReachesTheAppRunningOrStartsIt) {
  const auto run =
      runRoad(settledScreen("quick-action --launch ViewDevicesAction", "signed out") + kAsha +
              settledScreen("background\nquick-action ViewSessionsAction", "from the background") +
              settledScreen("quick-action --launch ViewAuthCodesAction", "started") +
              "tab Settings\nrow Security\ntap switchPassCode\nowner-check allow\nwait\n" +
              settledScreen("quick-action --launch ViewDevicesAction", "started locked") +
              settledScreen("owner-check allow", "unlocked") + "quick-action Teleport\n");
  EXPECT_EQ(run.status, deviceshell::DeviceShell::kStepFailed) << run.output;
  EXPECT_NE(
      run.errors.find("quick-action Teleport: the app's icon offers no quick action Teleport (it offers "
                      "ViewRecentActivity, ViewDevicesAction, ViewSessionsAction, SwitchAccountsAction, "
                      "ViewAuthCodesAction)"),
      std::string::npos)
      << run.errors;
  expectLanding(run.output, "signed out", kWelcome);
  expectLanding(run.output, "from the background", kSessions);
  expectLanding(run.output, "started", kCodes);
  expectLanding(run.output, "started locked", kLock);
  expectLanding(run.output, "unlocked", kDevices);
}

// Two screen links asked while the lock stands: past it, the last one's screen stays and the first
// is said passed over.
TEST_F(WaysInTest, OfTwoScreenLinksPastTheLockTheFirstIsSaidPassedOver) {
  const auto run = runRoad(kAsha + kAppLockOn + "background\n" +
                           settledScreen(kSessionsLink.commands + "\n" + kDevicesLink.commands, "locked") +
                           settledScreen("owner-check allow", "past the lock"));
  ASSERT_EQ(run.status, deviceshell::DeviceShell::kSucceeded) << run.errors << run.output;
  expectLanding(run.output, "locked", kLock);
  expectLanding(run.output, "past the lock",
                {kTabs, {"PVDevicesViewController", "Active sessions was passed over"},
                 {kPresented, "PVSessionsMapController"}});
}

// The update prompt the person must answer stays on screen whatever way in comes; the way in's
// screen follows the answer. The forced update screen is never answered: it stays.
class UpdateOnScreenTest : public WaysInTest {
 protected:
  UpdateOnScreenTest() {
    deviceshell::ShellServers::prepareAnalytics(kelo.analyticsService());
    bindAnalyticsSDK();
  }
};

struct UpdateCase {
  const char* name;
  // Asks the analytics server for the kind of prompt the next start shows.
  std::string ask;
  Landing prompt;
  // The person's answer; none for the forced update.
  std::string answer;
};

class UpdateStaysOnScreen : public UpdateOnScreenTest, public ::testing::WithParamInterface<UpdateCase> {};

const WayIn kRootWaysIn[] = {
    {"sessions link", "open-url kkvmdm://open?showscreen=sessions"},
    {"switch accounts link", "open-url kkvmdm://open?showscreen=switchaccounts"},
    {"sign-out link", "open-url kkvmdm://open?purpose=signout&kuid=1001"},
    {"devices action", "quick-action ViewDevicesAction"},
    {"switch accounts action", "quick-action SwitchAccountsAction"},
};
const Landing kRootLandings[] = {kSessions, kChooserRoot, kSignOutAsked, kDevices, kChooserRoot};

TEST_P(UpdateStaysOnScreen, TheWayInsScreenFollowsTheAnswer) {
  const auto& row = GetParam();
  std::string road = kAshaOnHomeCommands;
  for (const auto& way : kRootWaysIn) {
    // A day on, a reminder no longer holds the prompt back.
    road += row.ask + "\nclock +86460\nrelaunch\nwait\n" + settledScreen(way.commands, way.name);
    if (!row.answer.empty()) road += settledScreen(row.answer, std::string(way.name) + " answered");
  }
  const auto run = runRoad(road);
  ASSERT_EQ(run.status, deviceshell::DeviceShell::kSucceeded) << run.errors << run.output;
  for (std::size_t way = 0; way < std::size(kRootWaysIn); ++way) {
    const std::string name = kRootWaysIn[way].name;
    expectLanding(run.output, name, row.prompt);
    if (row.answer.empty()) continue;
    expectLanding(run.output, name + " answered", kRootLandings[way]);
    // Answered, it is not offered again over the way in's screen.
    const auto answered = printedAt(run.output, "screen # " + name + " answered");
    EXPECT_EQ(answered.find("Keyvant 3.0 is here"), std::string::npos) << answered;
  }
}

const std::vector<std::string> kNoWayInYet = {"PVSessionsMapController", "PVDevicesViewController", kChooser,
                                              "PVLogoutPopUpController"};

INSTANTIATE_TEST_SUITE_P(
    Prompts, UpdateStaysOnScreen,
    ::testing::Values(
        UpdateCase{"ForcedUpdateScreen",
                   "analytics-server update-screen 3",
                   {"KACustomAlertController", {"Keyvant 3.0 is here", "Button \"Update\""}, kNoWayInYet},
                   ""},
        UpdateCase{"UpdateScreen",
                   "analytics-server update-screen",
                   {kTabs, {"Keyvant 3.0 is here", "Button \"Remind me later\""}, kNoWayInYet},
                   "tap \"Remind me later\""},
        UpdateCase{"UpdateAlert",
                   "",
                   {kTabs, {"Alert \"Keyvant 3.0 is here\""}, kNoWayInYet},
                   "alert \"Remind me later\""}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace shelltest::waysin
