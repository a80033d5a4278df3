/*
 * Checks where the app goes when something from outside asks for a screen: a push, a tapped
 * notification, an opened link, a quick action or a sign-in redirect. The tests run the app on its
 * tab shell with two saved accounts, hand one event to the application object, let the main queue
 * run, and then look at the root screen, at what is presented over it and at the flags and alerts
 * left behind. With the app passcode on, many of them also check that the request is held behind
 * the lock and goes on once the owner passes. Tables cover the routing by payload or address,
 * single tests the orders of events. The fixture's setup has to come before the launch, and the
 * launch before any event.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/AppDelegate.h"
#include "app/MultiUserUtil/PVUser.h"
#include "app/MultiUserUtil/PVUserHandler.h"
#include "app/MultiUserUtil/UserNotifications.h"
#include "app/PVAccountChooserViewController.h"
#include "app/PVBiometricViewController.h"
#include "app/PVInitialViewController.h"
#include "app/PVMFAOptionsViewController.h"
#include "app/PVPushVerifyViewController.h"
#include "app/PVTabBarController.h"
#include "app/PVUIUtil.h"
#include "app/PVUtil.h"
#include "app/Utils/KVKeyChainWrapper.h"
#include "app/ViewController.h"
#include "localkelo/accounts/DeviceState.h"
#include "platform/auth/OwnerCheckPrompt.h"
#include "platform/device/DeviceProfile.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/URL.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/AlertAction.h"
#include "platform/ui/AlertController.h"
#include "platform/ui/Application.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScreenDriver.h"
#include "platform/ui/StoryboardRegistry.h"
#include "platform/ui/View.h"
#include "tests/app/shell/AppShellFixture.h"
#include "tests/support/NestedJSON.h"

namespace shelltest {
namespace {

using nlohmann::json;
using RequestDictionary = keyvant::RoutingQuery::RequestDictionary;

// Builds the payload the app receives for a push. The rfid member is one string, and what it holds
// differs by test: mostly a query such as type=1&kuid=1001, and JSON text for the silent sign-in
// results.
json pushOf(const std::string& category, const std::string& rfid) {
  return {{"aps", {{"category", category}, {"alert", "Sign-in request"}}}, {"rfid", rfid}};
}

// An account alert carrying a member nested deeper than a recursive copy survives.
json overlyNestedAlert() {
  // All but the extra member is an ordinary alert for account 1001, of the kind that gets stored
  // in other tests. So when nothing is stored, the depth of the nesting is the one thing left to
  // explain it.
  auto push = pushOf("ALERT_PUSH", "type=1&sub_category=0&kuid=1001");
  // The parsed value is a temporary and is moved into the object. Copying it from a named variable
  // would walk the nesting recursively, here in the test, before the app ever saw the push.
  push["extra"] = json::parse(keyvanttest::nestedJSONArrays(keyvanttest::kOverflowingDepth));
  return push;
}

// A sign-in request without a type member, which is what sends it to the approval screen. The url
// is percent-encoded so that tests can see it decoded, and os holds the four letters null, which
// the details line has to leave out.
const std::string kRequest =
    "tokenid=tok-1&kuid=1001&url=https%3A%2F%2Faccounts.kelo.test&city=Chennai&browser=Chrome&os=null";

// A signed-in app running on the tab shell of account 1001, with account 1002 saved as well.
class RoutingTest : public AppShellFixture {
 protected:
  // Everything here is in place before any launch, as the app reads it while starting. Account
  // 1001 is the current one and 1002 is just saved, so a test can tell an event for the current
  // account from one for another account on the phone.
  RoutingTest() {
    markInstalled();
    signIn("1002", false);
    signIn("1001");
    setKeychainFlag("SignInComplted", true);
    editAccount("1001", [](keyvant::PVUser& user) { user.modePref = 0; });
    // The server agrees, so a launch sync keeps the account's push mode.
    server().deviceState().setSecurity("1001", localkelo::AccountSecurity{.mode = 1, .modePref = 0});
  }

  // Launches and remembers the tab shell the app came up with. A failed ASSERT in here leaves this
  // helper but not the test that called it, so a test that goes on without a shell reports further
  // failures after the first.
  void start() {
    launch();
    shell = waitForRoot<keyvant::PVTabBarController>();
    ASSERT_TRUE(shell);
  }
  // Hands the push over and runs what it queued on the main queue, so a test can look at the root
  // right afterwards. A screen that is presented may take longer, which is why the tests wait for
  // it with waitForPresented.
  void deliver(const json& payload) {
    platform::ui::Application::shared().handleRemoteNotification(payload, {});
    drainMain();
  }
  void open(const std::string& link, const std::optional<std::string>& sourceApplication = std::nullopt) {
    json options = json::object();
    if (sourceApplication)
      options[platform::ui::Application::kOpenURLOptionsSourceApplicationKey] = *sourceApplication;
    const auto url = platform::URL::make(link);
    ASSERT_TRUE(url) << link;
    EXPECT_TRUE(platform::ui::Application::shared().handleOpenURL(*url, options));
    drainMain();
  }
  // The accounts stay saved; none is current, as after a sign-out.
  static void forgetCurrentAccount() {
    // Removes the stored entry for the current account from the same service and group the test
    // configuration uses. The list of accounts is not touched, so getUser still finds 1001 and
    // 1002.
    keyvant::KVKeyChainWrapper::removeItemForKey("KKeyvant_U0", servicestest::kConfiguration.bundleService(),
                                                 servicestest::kConfiguration.appGroup());
  }
  // The chooser asks to sign that account out; confirmed, the account leaves the device.
  void expectSignOutOf(const std::shared_ptr<keyvant::PVAccountChooserViewController>& chooser,
                       const std::string& kuid) {
    // The question is presented some time after the chooser becomes the root, so the tap has to
    // wait for it. The account's removal is waited for as well, because it does not have to be
    // finished when the tap returns.
    ASSERT_TRUE(pumpUntil([&] { return chooser->presentedViewController() != nullptr; }));
    ASSERT_TRUE(platform::ui::ScreenDriver().tap(platform::ui::ViewQuery::title("SIGN OUT")));
    EXPECT_TRUE(pumpUntil([&] { return !keyvant::PVUserHandler::shared()->getUser(kuid); }));
  }
  // The owner answers the check when asked, not at once, so that the lock is seen before it lets go.
  static void ownerAnswersWhenAsked() {
    // Has to be called before the step that brings the lock up. Tests that leave it out get past
    // the lock without calling ownerPasses, as
    // FinishingAnApprovalOverTheLockLeadsBackToTheTabShellItCovered does.
    platform::device::DeviceProfile::update(
        [](platform::device::DeviceSettings& settings) { settings.ownerCheckAnswer.reset(); });
  }
  // Waits for the prompt before answering it, as the check may come up later than the lock screen
  // does. After a lock that came up in the background, the app must be brought to the foreground
  // first or the wait can run out.
  void ownerPasses() {
    ASSERT_TRUE(pumpUntil([] { return platform::auth::OwnerCheckPrompt::shared().isShowing(); }));
    ASSERT_TRUE(platform::auth::OwnerCheckPrompt::shared().answer(platform::device::OwnerCheckAnswer::allow));
  }
  // The passcode flag is written before the app goes to the background, so it already holds when
  // the app leaves. Setting the flag alone, with the app in front, does not lock it against links.
  void enterBackgroundWithPasscode(bool passcode) {
    setKeychainFlag("isPassCodeEnabled", passcode);
    platform::ui::Application::shared().enterBackground();
  }
  // The approval card over the root, or null if nothing is presented or if it is another kind of
  // screen. Comparing two results tells whether it is still the same card.
  std::shared_ptr<keyvant::PVPushVerifyViewController> approval() const {
    return std::dynamic_pointer_cast<keyvant::PVPushVerifyViewController>(presentedOverRoot());
  }
  // The result is empty both for an account the phone does not hold and for one without alerts. A
  // test that needs to tell these apart asks getUser as well, as the one with account 4242 does.
  std::vector<std::shared_ptr<keyvant::UserNotifications>> alertsOf(const std::string& kuid) const {
    const auto user = keyvant::PVUserHandler::shared()->getUser(kuid);
    return user && user->notifications ? *user->notifications
                                       : std::vector<std::shared_ptr<keyvant::UserNotifications>>{};
  }
  // A missing outlet, one that is not a label and a label without text all give an empty string.
  // Comparing with a text that is not empty therefore also proves that the label is there.
  static std::string labelText(const std::shared_ptr<platform::ui::ViewController>& screen,
                               const std::string& outlet) {
    const auto label = std::dynamic_pointer_cast<platform::ui::Label>(screen->outlet(outlet));
    return label ? label->text().value_or("") : "";
  }

  // The tab shell found by start. Tests compare the root with this pointer: the same pointer means
  // the app was left as it was, while a different tab controller means a route built a new shell.
  std::shared_ptr<keyvant::PVTabBarController> shell;
};

// Pushes by payload, application state and app passcode.

enum class Opens { approval, otherOptions, nothing };

// One push and the state it meets. The locked member is stated by each row and does not follow
// from the other two: AlertPush arrives in the background with the passcode on, yet it opens
// nothing, so the root stays the tab shell and no lock is expected.
struct PushCase {
  const char* name;
  json payload;
  bool inBackground;
  bool passcode;
  Opens opens;
  // Behind the lock screen, which the owner passes.
  bool locked;
};

class PushRoutingTable : public RoutingTest, public ::testing::WithParamInterface<PushCase> {};

// Runs in three stages: set the state and deliver, check the lock or its absence at once, then
// check the screen that opens. For a locked row the second stage is where a request shown too
// early would be caught.
TEST_P(PushRoutingTable, OpensTheRequestsScreen) {
  const auto& row = GetParam();
  start();
  if (row.inBackground) {
    enterBackgroundWithPasscode(row.passcode);
  } else {
    setKeychainFlag("isPassCodeEnabled", row.passcode);
  }
  // Before the delivery, since the lock comes up while the push is handled. With an answer already
  // set, the owner could be let through before the test has looked at the lock.
  if (row.locked) ownerAnswersWhenAsked();
  deliver(row.payload);
  if (row.locked) {
    ASSERT_TRUE(std::dynamic_pointer_cast<keyvant::PVBiometricViewController>(appRoot()));
    EXPECT_FALSE(presentedOverRoot()) << "nothing over the lock";
    // The lock's check is before the owner only once the app is: they come back to pass it.
    if (row.inBackground) platform::ui::Application::shared().enterForeground();
    ownerPasses();
  } else {
    EXPECT_EQ(appRoot(), shell);
  }
  switch (row.opens) {
    case Opens::approval:
      ASSERT_TRUE(waitForPresented<keyvant::PVPushVerifyViewController>());
      break;
    case Opens::otherOptions:
      ASSERT_TRUE(waitForPresented<keyvant::PVMFAOptionsViewController>());
      break;
    case Opens::nothing:
      // There is no screen to wait for in this case, so the main queue is emptied once more to
      // give a wrong one the chance to appear.
      drainMain();
      EXPECT_FALSE(presentedOverRoot());
      break;
  }
  // Past the lock the owner is in the app: the request's screen goes over the tabs.
  if (row.opens != Opens::nothing && row.locked) {
    // Checks the kind of the root and not the pointer. That the lock gives back the very shell it
    // covered has a test of its own further down.
    EXPECT_TRUE(std::dynamic_pointer_cast<keyvant::PVTabBarController>(appRoot()));
  }
}

// The rows walk through the choices in rfid. Without a type it is a sign-in request. With type=0
// the inner category decides: 0 opens the approval, 1 and 2 the other options, 7 nothing. Type 4
// opens nothing at all. A request with a code needs a saved account: kuid=1002 opens the card and
// 4242 does not. The last rows are payloads without a usable category, and an account alert, which
// opens no screen.
const PushCase kPushes[] = {
    {"RequestWhileActive", pushOf("SIGNIN_PUSH", kRequest), false, false, Opens::approval, false},
    {"RequestWhileActiveWithPasscode", pushOf("SIGNIN_PUSH", kRequest), false, true, Opens::approval, false},
    {"RequestInBackground", pushOf("SIGNIN_PUSH", kRequest), true, false, Opens::approval, false},
    {"RequestInBackgroundWithPasscode", pushOf("SIGNIN_PUSH", kRequest), true, true, Opens::approval, true},
    {"UnknownCategoryIsASignInPush", pushOf("OTHER_PUSH", kRequest), false, false, Opens::approval, false},
    {"VerifyByType", pushOf("SIGNIN_PUSH", "type=0&category=0&kuid=1001&city=Pune"), false, false,
     Opens::approval, false},
    {"OtherOption", pushOf("SIGNIN_PUSH", "type=0&category=2&kuid=1001"), false, false, Opens::otherOptions,
     false},
    {"OtherOptionInBackgroundWithPasscode", pushOf("SIGNIN_PUSH", "type=0&category=1&kuid=1001"), true, true,
     Opens::otherOptions, true},
    {"UnknownVerifyCategory", pushOf("SIGNIN_PUSH", "type=0&category=7&kuid=1001"), false, false,
     Opens::nothing, false},
    {"UnknownType", pushOf("SIGNIN_PUSH", "type=4&category=0&kuid=1001"), false, false, Opens::nothing,
     false},
    {"CodeForASavedAccount", pushOf("SIGNIN_PUSH", "tokenid=t&code=9&kuid=1002"), false, false,
     Opens::approval, false},
    {"CodeForAnUnknownAccount", pushOf("SIGNIN_PUSH", "tokenid=t&code=9&kuid=4242"), false, false,
     Opens::nothing, false},
    {"NoAps", {{"rfid", kRequest}}, false, false, Opens::nothing, false},
    {"ApsWithoutCategory",
     {{"aps", {{"alert", "x"}}}, {"rfid", kRequest}},
     false,
     false,
     Opens::nothing,
     false},
    {"NotAnObject", json::array({"aps", "rfid"}), false, false, Opens::nothing, false},
    {"AlertPush", pushOf("ALERT_PUSH", "type=1&sub_category=0&kuid=1001"), true, true, Opens::nothing, false},
};

// The name becomes part of the test's name, so each has to be unique within its table and made of
// letters, digits or underscores. GoogleTest rejects names with spaces or dashes.
INSTANTIATE_TEST_SUITE_P(Pushes, PushRoutingTable, ::testing::ValuesIn(kPushes),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RoutingTest, TheApprovalScreenGetsTheDecodedRequest) {
  start();
  deliver(pushOf("SIGNIN_PUSH", kRequest + "&app=Acme&label=ada%40acme.test"));
  const auto screen = waitForPresented<keyvant::PVPushVerifyViewController>();
  ASSERT_TRUE(screen);
  EXPECT_EQ(screen->pushInfo.at("tokenid"), "tok-1");
  EXPECT_EQ(screen->pushInfo.at("kuid"), "1001");
  EXPECT_EQ(screen->pushInfo.at("url"), "https://accounts.kelo.test");
  EXPECT_TRUE(screen->thirdPartyPush);
  EXPECT_EQ(screen->modalPresentationStyle(), platform::ui::ModalPresentationStyle::overFullScreen);
  EXPECT_EQ(labelText(screen, "labelEmail"), "ada@acme.test");
  // Without a system the line keeps the browser's separator.
  EXPECT_EQ(labelText(screen, "labelDetails"), "Chennai, Chrome, ");
}

// Each request keeps its card until it is answered: the same one again changes nothing, another
// one (twice over) shows once the first is answered.
TEST_F(RoutingTest, TheSameRequestTwiceIsShownOnceAndAnotherOneFollowsItsAnswer) {
  start();
  deliver(pushOf("SIGNIN_PUSH", kRequest));
  const auto screen = waitForPresented<keyvant::PVPushVerifyViewController>();
  ASSERT_TRUE(screen);
  EXPECT_EQ(labelText(screen, "labelEmail"), "1001@kelo.test");

  deliver(pushOf("SIGNIN_PUSH", kRequest));
  EXPECT_EQ(approval(), screen);
  EXPECT_FALSE(screen->presentedViewController());

  for (int delivery = 0; delivery < 2; ++delivery) {
    deliver(pushOf("SIGNIN_PUSH", "tokenid=tok-2&kuid=1002&city=Delhi&browser=&os=Linux"));
  }
  EXPECT_EQ(approval(), screen);
  EXPECT_FALSE(screen->presentedViewController());
  EXPECT_EQ(screen->pushInfo.at("tokenid"), "tok-1");
  EXPECT_EQ(labelText(screen, "labelDetails"), "Chennai, Chrome, ");

  ASSERT_TRUE(platform::ui::ScreenDriver().tap(platform::ui::ViewQuery::title("Deny")));
  // Between the two cards there can be a moment with none, so the wait asks for a card that is
  // both there and not the first one.
  ASSERT_TRUE(pumpUntil([&] { return approval() && approval() != screen; }));
  const auto next = approval();
  EXPECT_EQ(next->pushInfo.at("tokenid"), "tok-2");
  EXPECT_EQ(labelText(next, "labelEmail"), "1002@kelo.test");
  // An empty browser drops out together with its separator, so Delhi, nothing and Linux give
  // "Delhi, Linux". A missing system is different: the first card's line ends in the separator
  // after Chrome.
  EXPECT_EQ(labelText(next, "labelDetails"), "Delhi, Linux");
  EXPECT_FALSE(next->presentedViewController()) << "one card for the request delivered twice";
  EXPECT_EQ(appRoot(), shell);
}

// The request carries no code, so it is not turned away at once as the table's row with a code for
// 4242 is. A card may open and close itself again, and the wait covers that before the root is
// checked.
TEST_F(RoutingTest, ARequestForAnAccountNotOnThisPhoneClosesItsScreen) {
  start();
  deliver(pushOf("SIGNIN_PUSH", "tokenid=tok-9&kuid=4242"));
  pumpUntil([this] { return !presentedOverRoot(); });
  EXPECT_EQ(appRoot(), shell);
}

// The lock covered the tab shell in use: past it, that same shell is back as it was left.
TEST_F(RoutingTest, FinishingAnApprovalOverTheLockLeadsBackToTheTabShellItCovered) {
  start();
  enterBackgroundWithPasscode(true);
  deliver(pushOf("SIGNIN_PUSH", kRequest));
  const auto screen = waitForPresented<keyvant::PVPushVerifyViewController>();
  ASSERT_TRUE(screen);
  ASSERT_TRUE(screen->onComplete);
  // Calls the card's completion directly instead of tapping an answer, so the test is about where
  // the app goes once a card is done and not about sending the answer.
  screen->onComplete();
  const auto shellAfter = waitForRoot<keyvant::PVTabBarController>();
  ASSERT_TRUE(shellAfter);
  EXPECT_EQ(shellAfter, shell);
  EXPECT_FALSE(presentedOverRoot());
}

// The counterpart of the test above without a lock: nothing was covered, so ending the card must
// leave the root alone. The main queue is emptied after the card has gone to catch a late change
// of root.
TEST_F(RoutingTest, FinishingAnApprovalOverAnOrdinaryScreenOnlyClosesIt) {
  start();
  deliver(pushOf("SIGNIN_PUSH", kRequest));
  const auto screen = waitForPresented<keyvant::PVPushVerifyViewController>();
  ASSERT_TRUE(screen);
  screen->onComplete();
  pumpUntil([this] { return !presentedOverRoot(); });
  drainMain();
  EXPECT_EQ(appRoot(), shell);
}

TEST_F(RoutingTest, FinishingTheOtherOptionsOverAnOrdinaryScreenOnlyClosesThem) {
  start();
  deliver(pushOf("SIGNIN_PUSH", "type=0&category=2&kuid=1001&city=Pune"));
  const auto options = waitForPresented<keyvant::PVMFAOptionsViewController>();
  ASSERT_TRUE(options);
  EXPECT_EQ(options->pushInfo.at("city"), "Pune");
  options->onComplete();
  pumpUntil([this] { return !presentedOverRoot(); });
  drainMain();
  EXPECT_EQ(appRoot(), shell);
}

// Account alerts.

TEST_F(RoutingTest, AnAccountAlertIsKeptWithItsAccount) {
  // Two alerts that differ in their sub_category are both kept, in the order they came: the first
  // one in the list is the one that names Safari.
  start();
  deliver(pushOf("ALERT_PUSH", "type=1&sub_category=0&kuid=1001&browser=Safari"));
  deliver(pushOf("ALERT_PUSH", "type=1&sub_category=1&kuid=1001"));
  const auto alerts = alertsOf("1001");
  ASSERT_EQ(alerts.size(), 2u);
  EXPECT_EQ(alerts[0]->browser, "Safari");
  EXPECT_EQ(appRoot(), shell);
}

// The second alert names an account the phone does not hold. It must neither land with the current
// account nor create a new one, which the last two checks show.
TEST_F(RoutingTest, AnAlertForASignedInAccountThatIsNotCurrentIsKeptWithIt) {
  start();
  deliver(pushOf("ALERT_PUSH", "type=1&sub_category=0&kuid=1002"));
  deliver(pushOf("ALERT_PUSH", "type=1&sub_category=0&kuid=4242"));
  EXPECT_EQ(alertsOf("1002").size(), 1u);
  EXPECT_TRUE(alertsOf("1001").empty());
  EXPECT_FALSE(keyvant::PVUserHandler::shared()->getUser("4242"));
}

TEST_F(RoutingTest, WithoutACurrentAccountTheAlertGoesToTheSavedAccountItNames) {
  start();
  // After the launch and not before it, because start expects the tab shell, and that needs a
  // current account.
  forgetCurrentAccount();
  deliver(pushOf("ALERT_PUSH", "type=1&sub_category=2&kuid=1002"));
  deliver(pushOf("ALERT_PUSH", "type=1&sub_category=2&kuid=4242"));
  EXPECT_EQ(alertsOf("1002").size(), 1u);
}

// The category in aps picks the route before the type inside rfid is looked at. Type 1 belongs to
// account alerts, so under the sign-in category it is neither stored nor shown.
TEST_F(RoutingTest, AnAlertTypedRequestUnderTheSignInCategoryStoresNothing) {
  start();
  deliver(pushOf("SIGNIN_PUSH", "type=1&category=3&kuid=1001"));
  EXPECT_TRUE(alertsOf("1001").empty());
  EXPECT_FALSE(presentedOverRoot());
}

TEST_F(RoutingTest, APushNestedTooDeepIsDropped) {
  start();
  deliver(overlyNestedAlert());
  EXPECT_TRUE(alertsOf("1001").empty());
  EXPECT_EQ(appRoot(), shell);
}

TEST_F(RoutingTest, ASignInResultNestedTooDeepIsNotPassedOn) {
  start();
  // Declared before the observation, so it is destroyed after it: the observer writes into this
  // list by reference and must not outlast it. The fixture for silent results declares its members
  // in the same order for the same reason.
  std::vector<json> received;
  const auto observation = platform::NotificationCenter::defaultCenter().addObserver(
      "pushReceived", nullptr, [&](const platform::Notification& note) { received.push_back(*note.userInfo); });
  deliver(pushOf("SIGNIN_PUSH", R"({"gd_cs":)" + keyvanttest::nestedJSONArrays(keyvanttest::kOverflowingDepth) + "}"));
  EXPECT_TRUE(received.empty());
}

// Silent sign-in results.

class SilentResultTest : public RoutingTest {
 protected:
  // Listens before the launch, so a result posted during start-up would be counted too. The
  // handler reads userInfo without testing it, so whatever is posted under this name has to carry
  // one.
  SilentResultTest() {
    observation = platform::NotificationCenter::defaultCenter().addObserver(
        "pushReceived", nullptr,
        [this](const platform::Notification& note) { received.push_back(*note.userInfo); });
  }
  std::vector<json> received;
  platform::NotificationToken observation;
};

// The JSON text in rfid reaches the sign-in as an object with its three members unchanged. The
// start time marks a sign-in that is waiting, and its removal is what ends that wait.
TEST_F(SilentResultTest, TheResultGoesToTheSignInAndEndsItsWait) {
  start();
  platform::UserDefaults::standard().set(platform::PropertyValue(std::int64_t{1'700'000'000'000}),
                                         "SignStartTime");
  deliver(pushOf("SIGNIN_PUSH", R"({"gd_cs":"c","gd_t":"t","gd_rh":"r"})"));
  ASSERT_EQ(received.size(), 1u);
  EXPECT_EQ(received[0], (json{{"gd_cs", "c"}, {"gd_t", "t"}, {"gd_rh", "r"}}));
  EXPECT_FALSE(platform::UserDefaults::standard().object("SignStartTime"));
}

TEST_F(SilentResultTest, AResultThatIsNoJSONObjectIsNotPassedOn) {
  start();
  for (const auto* rfid : {"{not json", "[1,2]"}) {
    // Set again for each text, since the delivery before it removed the value. A result that
    // cannot be used still ends the wait, although nothing is posted for it.
    platform::UserDefaults::standard().set(platform::PropertyValue(std::int64_t{5}), "SignStartTime");
    deliver(pushOf("SIGNIN_PUSH", rfid));
    EXPECT_FALSE(platform::UserDefaults::standard().object("SignStartTime")) << rfid;
  }
  deliver({{"aps", {{"category", "SIGNIN_PUSH"}}}});
  EXPECT_TRUE(received.empty());
}

// The value is a text where the other tests store a whole number. The push is otherwise fine, so
// the type of the stored value alone decides that it stays.
TEST_F(SilentResultTest, AStartTimeOfAnotherTypeIsLeftAlone) {
  start();
  platform::UserDefaults::standard().set(platform::PropertyValue("yesterday"), "SignStartTime");
  deliver(pushOf("SIGNIN_PUSH", "{}"));
  EXPECT_TRUE(platform::UserDefaults::standard().object("SignStartTime"));
}

// A launch by a tap on a notification: the same routes as a push to the running app.

class NotificationLaunchTest : public RoutingTest {
 protected:
  // Copies the payload into the launch options. That is fine for ordinary pushes, but not for the
  // overly nested one, whose test builds its options itself.
  void launchFrom(const json& payload) { launch({{"remoteNotification", payload}}); }
};

// Launched by the request, the app has not built its tabs yet: the card stands over the initial
// screen, and the tab shell becomes the root once the card completes. The whole dictionary is
// compared here, so an extra or missing pair fails too.
TEST_F(NotificationLaunchTest, ASignInRequestOpensItsApprovalOverThePlaceholder) {
  launchFrom(pushOf("SIGNIN_PUSH", kRequest));
  const auto screen = waitForPresented<keyvant::PVPushVerifyViewController>();
  ASSERT_TRUE(screen);
  EXPECT_TRUE(std::dynamic_pointer_cast<keyvant::PVInitialViewController>(appRoot()));
  EXPECT_EQ(screen->pushInfo, (RequestDictionary{{"tokenid", "tok-1"},
                                                 {"kuid", "1001"},
                                                 {"url", "https://accounts.kelo.test"},
                                                 {"city", "Chennai"},
                                                 {"browser", "Chrome"},
                                                 {"os", "null"}}));
  EXPECT_EQ(labelText(screen, "labelEmail"), "1001@kelo.test");
  screen->onComplete();
  EXPECT_TRUE(waitForRoot<keyvant::PVTabBarController>());
}

// With the passcode on, the order is the other way round from the test above: the lock is the root
// first, then the tabs, and the card comes over the tabs.
TEST_F(NotificationLaunchTest, BehindThePasscodeTheApprovalWaitsForTheOwner) {
  setKeychainFlag("isPassCodeEnabled", true);
  ownerAnswersWhenAsked();
  launchFrom(pushOf("SIGNIN_PUSH", kRequest));
  EXPECT_TRUE(std::dynamic_pointer_cast<keyvant::PVBiometricViewController>(appRoot()));
  EXPECT_FALSE(presentedOverRoot());
  ownerPasses();
  const auto screen = waitForPresented<keyvant::PVPushVerifyViewController>();
  ASSERT_TRUE(screen);
  EXPECT_EQ(screen->pushInfo.at("tokenid"), "tok-1");
  EXPECT_TRUE(std::dynamic_pointer_cast<keyvant::PVTabBarController>(appRoot()));
}

struct QuietLaunchCase {
  const char* name;
  json payload;
  bool passcode;
};

class QuietNotificationLaunch : public NotificationLaunchTest,
                                public ::testing::WithParamInterface<QuietLaunchCase> {};

// The root is looked at twice. The first wait shows that the launch reaches the tabs. The second
// look, after everything has come to rest, shows that a card which came and went did not take them
// away.
TEST_P(QuietNotificationLaunch, EndsWithoutARequestScreenOrAnEmptyRoot) {
  setKeychainFlag("isPassCodeEnabled", GetParam().passcode);
  launchFrom(GetParam().payload);
  EXPECT_TRUE(waitForRoot<keyvant::PVTabBarController>());
  // A card for an account the phone does not hold may still be on its way in, and then out.
  ASSERT_TRUE(waitUntilIdle());
  EXPECT_TRUE(std::dynamic_pointer_cast<keyvant::PVTabBarController>(appRoot()));
  EXPECT_FALSE(presentedOverRoot());
}

INSTANTIATE_TEST_SUITE_P(
    Launches, QuietNotificationLaunch,
    ::testing::Values(
        QuietLaunchCase{"AccountAlert", pushOf("ALERT_PUSH", "type=1&sub_category=0&kuid=1001"), false},
        QuietLaunchCase{"AccountAlertBehindThePasscode",
                        pushOf("ALERT_PUSH", "type=1&sub_category=0&kuid=1001"), true},
        QuietLaunchCase{"SilentResult", pushOf("SIGNIN_PUSH", R"({"gd_cs":"c"})"), false},
        QuietLaunchCase{"UnknownVerifyCategory", pushOf("SIGNIN_PUSH", "type=0&category=9"), false},
        QuietLaunchCase{"WithoutCategory", json{{"rfid", kRequest}}, false},
        // The approval opens, finds no such account on the phone and closes itself.
        QuietLaunchCase{"RequestForAnAccountNotOnThePhone", pushOf("SIGNIN_PUSH", "tokenid=tok-9&kuid=9999"),
                        false},
        QuietLaunchCase{"RequestForAnAccountNotOnThePhoneBehindThePasscode",
                        pushOf("SIGNIN_PUSH", "tokenid=tok-9&kuid=9999"), true},
        QuietLaunchCase{"AnotherServicesRequestForAnAccountNotOnThePhone",
                        pushOf("SIGNIN_PUSH", "tokenid=tok-9&kuid=9999&app=quillo&label=Mail"), false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(NotificationLaunchTest, APushNestedTooDeepOpensNothing) {
  json options = json::object();
  // The alert is a temporary and moves into the options. Going through launchFrom would copy it
  // recursively and overflow the stack in the test itself, which is also why this push is not a
  // row of a table.
  options[platform::ui::Application::kLaunchOptionsRemoteNotificationKey] = overlyNestedAlert();
  launch(options);
  EXPECT_TRUE(waitForRoot<keyvant::PVTabBarController>());
  EXPECT_TRUE(alertsOf("1001").empty());
}

// The alert has to be stored by the time the launch returns, as nothing is waited for here. A
// launch from a notification thus stores what a push to the running app would.
TEST_F(NotificationLaunchTest, AnAlertThatLaunchesTheAppIsKept) {
  launchFrom(pushOf("ALERT_PUSH", "type=1&sub_category=0&kuid=1001"));
  EXPECT_EQ(alertsOf("1001").size(), 1u);
}

// Links opened on the app's scheme.

enum class LinkTarget { approval, chooser, tabShell, nothing };

// One link and what it leads to. The flag is null where the target sets none, and the expected
// value of each flag is worked out from it, so a new row has to name the flag its screen asks for.
struct LinkCase {
  const char* name;
  const char* link;
  LinkTarget target;
  // The user-defaults flag the target sets, if any.
  const char* flag;
};

class LinkRoutingTable : public RoutingTest, public ::testing::WithParamInterface<LinkCase> {};

TEST_P(LinkRoutingTable, OpensTheLinksTarget) {
  const auto& row = GetParam();
  start();
  open(row.link);
  switch (row.target) {
    case LinkTarget::approval: {
      const auto screen = waitForPresented<keyvant::PVPushVerifyViewController>();
      ASSERT_TRUE(screen);
      // An approval from a link carries the link as it came and no decoded pairs. A card opened by
      // a push has its pairs in pushInfo instead.
      EXPECT_EQ(screen->inAppPushInfo, row.link);
      EXPECT_TRUE(screen->pushInfo.empty());
      break;
    }
    case LinkTarget::chooser:
      EXPECT_TRUE(std::dynamic_pointer_cast<keyvant::PVAccountChooserViewController>(appRoot())) << "at once";
      break;
    case LinkTarget::tabShell:
      // The link builds a new tab shell in place of the one from the launch. The check on the kind
      // of root alone would pass with the old shell still there, so the change is waited for
      // first.
      pumpUntil([this] { return appRoot() != shell; });
      EXPECT_TRUE(std::dynamic_pointer_cast<keyvant::PVTabBarController>(appRoot()));
      break;
    case LinkTarget::nothing:
      EXPECT_EQ(appRoot(), shell);
      EXPECT_FALSE(presentedOverRoot());
      break;
  }
  for (const auto* flag : {"showDevices", "showSessions"}) {
    // Both flags are checked in each row, so a link that sets the wrong one, or both, fails. The
    // null test comes first because building a string from a null pointer is undefined.
    EXPECT_EQ(routedTo(flag), row.flag && std::string(row.flag) == flag) << flag;
  }
  expectOnCodesTabWhenAsked(row.flag);
}

// Several rows fix which part of a link wins. A code beats showscreen, activate_token beats a
// code, and in devices-sessions the sessions win although devices stands first. An unknown screen
// or an unknown account to sign out still leads to a new tab shell, while a link with no known
// marker changes nothing unless it comes with a source application.
const LinkCase kLinks[] = {
    {"BrowserApproval", "kkvmdm://approve?code=abc", LinkTarget::approval, nullptr},
    {"CodeBeforeScreen", "kkvmdm://open?showscreen=devices&code=abc", LinkTarget::approval, nullptr},
    {"ActivationBeforeCode", "kkvmdm://open?activate_token=true&code=abc", LinkTarget::nothing, nullptr},
    {"SwitchAccounts", "kkvmdm://open?showscreen=switchaccounts", LinkTarget::chooser, nullptr},
    {"Sessions", "kkvmdm://open?showscreen=sessions", LinkTarget::tabShell, "showSessions"},
    {"SessionsBeforeDevices", "kkvmdm://open?showscreen=devices-sessions", LinkTarget::tabShell,
     "showSessions"},
    {"RecentActivity", "kkvmdm://open?showscreen=recentActivity", LinkTarget::tabShell, nullptr},
    {"Devices", "kkvmdm://open?showscreen=devices", LinkTarget::tabShell, "showDevices"},
    {"AuthenticatorCodes", "kkvmdm://open?showscreen=tpaCodes", LinkTarget::tabShell, "showTPAScreen"},
    {"UnknownScreen", "kkvmdm://open?showscreen=weather", LinkTarget::tabShell, nullptr},
    {"SignOutOfAnUnknownAccount", "kkvmdm://open?purpose=signout&kuid=4242", LinkTarget::tabShell, nullptr},
    {"NoMarkerNoSource", "kkvmdm://open?hello=world", LinkTarget::nothing, nullptr},
};

INSTANTIATE_TEST_SUITE_P(Links, LinkRoutingTable, ::testing::ValuesIn(kLinks),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RoutingTest, ASignOutLinkHandsTheNamedAccountToTheChooser) {
  start();
  // The extra pair decodes to a=b. Its equals sign must not upset the reading of the kuid next to
  // it.
  open("kkvmdm://open?purpose=signout&kuid=1002&x=a%3Db");
  const auto chooser = std::dynamic_pointer_cast<keyvant::PVAccountChooserViewController>(appRoot());
  ASSERT_TRUE(chooser);
  expectSignOutOf(chooser, "1002");
}

TEST_F(RoutingTest, ASignOutLinkWithoutAnyAccountListChangesNothing) {
  start();
  // With no accounts listed at all, the link leaves the root as it is. That differs from a link
  // naming an unknown account while others are listed, which opens a new tab shell.
  keyvant::PVUserHandler::storeKUIDsList({});
  open("kkvmdm://open?purpose=signout&kuid=1002");
  drainMain();
  EXPECT_EQ(appRoot(), shell);
}

// Lock first, card second, as for a push in the background. Here the app is not brought to the
// foreground by hand before the owner passes.
TEST_F(RoutingTest, ABrowserApprovalWhileInTheBackgroundWaitsBehindThePasscode) {
  start();
  enterBackgroundWithPasscode(true);
  ownerAnswersWhenAsked();
  open("kkvmdm://approve?code=abc");
  EXPECT_TRUE(std::dynamic_pointer_cast<keyvant::PVBiometricViewController>(appRoot()));
  EXPECT_FALSE(presentedOverRoot());
  ownerPasses();
  EXPECT_TRUE(waitForPresented<keyvant::PVPushVerifyViewController>());
  EXPECT_TRUE(std::dynamic_pointer_cast<keyvant::PVTabBarController>(appRoot()));
}

// The app passcode: nothing from outside gets past the lock before the owner does.

class LockedRoutingTest : public RoutingTest {
 protected:
  // The app launched behind its lock, which waits for the owner.
  void startLocked() {
    // The passcode and the pending owner check are set before the launch, so the lock is the first
    // thing the app shows. On return both the lock screen and its prompt are up, and a test can
    // deliver its request at once.
    setKeychainFlag("isPassCodeEnabled", true);
    ownerAnswersWhenAsked();
    launch();
    lock = waitForRoot<keyvant::PVBiometricViewController>();
    ASSERT_TRUE(lock);
    ASSERT_TRUE(pumpUntil([] { return platform::auth::OwnerCheckPrompt::shared().isShowing(); }));
  }

  // Kept so that tests can check that this very lock is still the root after a request, not just
  // some lock.
  std::shared_ptr<keyvant::PVBiometricViewController> lock;
};

TEST_F(LockedRoutingTest, ASignInRequestWaitsForTheOwnerAndAsksOnce) {
  startLocked();
  deliver(pushOf("SIGNIN_PUSH", kRequest));
  EXPECT_EQ(appRoot(), lock);
  EXPECT_FALSE(presentedOverRoot());
  ownerPasses();
  ASSERT_TRUE(waitForPresented<keyvant::PVPushVerifyViewController>());
  EXPECT_TRUE(std::dynamic_pointer_cast<keyvant::PVTabBarController>(appRoot()));
  // Passing the lock for the tabs has to be enough: a second prompt for the waiting request would
  // still be showing here.
  EXPECT_FALSE(platform::auth::OwnerCheckPrompt::shared().isShowing());
}

TEST_F(LockedRoutingTest, AScreenLinkCannotSwapTheLockAway) {
  startLocked();
  open("kkvmdm://open?showscreen=devices");
  EXPECT_EQ(appRoot(), lock);
  // The flag would already be set if the link had been half carried out behind the lock. It must
  // appear only after the owner has passed, together with the shell that uses it.
  EXPECT_FALSE(defaultsFlag("showDevices"));
  ownerPasses();
  // The link's own shell follows the tabs the owner lands on.
  ASSERT_TRUE(waitUntilIdle());
  EXPECT_TRUE(waitForRoot<keyvant::PVTabBarController>());
  EXPECT_TRUE(routedTo("showDevices"));
}

// The link is held with the account it names, so once the owner has passed, the chooser comes up
// and still asks about 1002.
TEST_F(LockedRoutingTest, ASignOutLinkCannotSwapTheLockAway) {
  startLocked();
  open("kkvmdm://open?purpose=signout&kuid=1002");
  EXPECT_EQ(appRoot(), lock);
  ownerPasses();
  const auto chooser = waitForRoot<keyvant::PVAccountChooserViewController>();
  ASSERT_TRUE(chooser);
  expectSignOutOf(chooser, "1002");
}

// A request that arrives in the turn the owner passes the lock shows over where the owner lands,
// after what waited behind the lock, and answers its buttons.
struct OwnerPassingCase {
  // The texts for the link and the action are read through their first character, so none of them
  // may be null: an empty text stands for nothing asked. The flag is the one member that may be
  // null.
  const char* name;
  // Asked while the lock waits.
  const char* linkBehindLock;
  bool landsOnChooser;
  // The quick action asked while the lock waits, if any.
  const char* actionBehindLock = "";
  // The screen of the tabs the owner lands on, by the flag that asks for it.
  const char* flag = nullptr;
};

class RequestAsTheOwnerPasses : public LockedRoutingTest,
                                public ::testing::WithParamInterface<OwnerPassingCase> {};

TEST_P(RequestAsTheOwnerPasses, ShowsOverWhereTheOwnerLands) {
  const auto& row = GetParam();
  startLocked();
  if (*row.linkBehindLock) open(row.linkBehindLock);
  if (*row.actionBehindLock) {
    platform::ui::Application::shared().handleShortcutItem({row.actionBehindLock, "Title", {}, {}, {}}, {});
  }
  // Answers directly, as startLocked has already waited for the prompt. The wait on the next line
  // ends as soon as the lock knows its owner, so that the push arrives while the app is still on
  // its way from the lock to the screen behind it.
  ASSERT_TRUE(platform::auth::OwnerCheckPrompt::shared().answer(platform::device::OwnerCheckAnswer::allow));
  ASSERT_TRUE(pumpUntil([this] { return lock->ownerVerified(); }));
  deliver(pushOf("SIGNIN_PUSH", kRequest));
  ASSERT_TRUE(waitUntilIdle());

  if (row.landsOnChooser) {
    EXPECT_TRUE(std::dynamic_pointer_cast<keyvant::PVAccountChooserViewController>(appRoot()));
  } else {
    EXPECT_TRUE(std::dynamic_pointer_cast<keyvant::PVTabBarController>(appRoot()));
  }
  const auto card = approval();
  ASSERT_TRUE(card) << "the request is not lost";
  EXPECT_EQ(labelText(card, "labelDetails"), "Chennai, Chrome, ");
  // Tapping proves that the card is in front and live, not just presented under another screen.
  // The flag is checked after it has gone, when the waited-for screen can be seen.
  ASSERT_TRUE(platform::ui::ScreenDriver().tap(platform::ui::ViewQuery::title("Deny")));
  EXPECT_TRUE(pumpUntil([this] { return !presentedOverRoot(); }));
  if (row.flag) {
    EXPECT_TRUE(routedTo(row.flag)) << row.flag;
  }
}

// The rows differ in what was held back: nothing, the chooser, a screen of the tabs asked by link
// or quick action, or a screen the app does not know. Only the switch accounts link makes the
// owner land on the chooser.
INSTANTIATE_TEST_SUITE_P(
    Locked, RequestAsTheOwnerPasses,
    ::testing::Values(
        OwnerPassingCase{"NothingWaited", "", false},
        OwnerPassingCase{"AScreenLinkWaited", "kkvmdm://open?showscreen=switchaccounts", true},
        OwnerPassingCase{"ADevicesLinkWaited", "kkvmdm://open?showscreen=devices", false, "", "showDevices"},
        OwnerPassingCase{"AnUnknownScreenLinkWaited", "kkvmdm://open?showscreen=weather", false},
        OwnerPassingCase{"ASessionsQuickActionWaited", "", false, "ViewSessionsAction", "showSessions"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RoutingTest, AScreenLinkToTheAppInTheBackgroundWaitsBehindThePasscode) {
  start();
  enterBackgroundWithPasscode(true);
  ownerAnswersWhenAsked();
  open("kkvmdm://open?showscreen=tpaCodes");
  EXPECT_TRUE(std::dynamic_pointer_cast<keyvant::PVBiometricViewController>(appRoot()));
  ownerPasses();
  // The link's own shell follows the tabs the owner lands on.
  ASSERT_TRUE(waitUntilIdle());
  EXPECT_TRUE(waitForRoot<keyvant::PVTabBarController>());
  expectOnCodesTabWhenAsked("showTPAScreen");
}

// The passcode is turned on after the launch and the app stays in front, so no lock comes up and
// the link opens straight away. Quick actions are stricter and lock even then.
TEST_F(RoutingTest, AnUnlockedAppInFrontOpensLinksAtOnce) {
  start();
  setKeychainFlag("isPassCodeEnabled", true);
  open("kkvmdm://open?showscreen=switchaccounts");
  EXPECT_TRUE(std::dynamic_pointer_cast<keyvant::PVAccountChooserViewController>(appRoot()));
}

// The sign-in redirect.

class RedirectTest : public RoutingTest {
 protected:
  // Keeps the data and the sender of each redirect side by side, so the same index in both lists
  // belongs to one notification. The senders are held as plain pointers for comparison and are not
  // to be used otherwise.
  RedirectTest() {
    observation = platform::NotificationCenter::defaultCenter().addObserver(
        "safariLoginSuccess", nullptr, [this](const platform::Notification& note) {
          redirects.push_back(*note.userInfo);
          senders.push_back(note.object);
        });
  }
  // The browser sign-in, presented over the tab shell as adding an account does.
  void showSignIn() {
    for (const auto* storyboard : {"Main", "PVIPad"}) {
      platform::ui::StoryboardRegistry::shared().registerScene(
          storyboard, "PVLoginSafariViewController_N",
          [](const auto&) { return std::make_shared<platform::ui::ViewController>(); });
    }
    signInScreen =
        platform::ui::Storyboard::named("Main")->instantiateViewController("PVLoginSafariViewController_N");
    shell->present(signInScreen, false);
    drainMain();
  }
  // The tab shell after its start-up refresh (launch sync, device update, launch sync) and home's
  // own launch sync have ended, so that the overlay the shell puts on the home screen meanwhile is
  // not taken for the sign-in's.
  void startSettled() {
    start();
    ASSERT_TRUE(pumpUntil([this] {
      // Exactly three launch syncs are expected: two from the shell's start-up and one from home.
      // If start-up ever sends more or fewer, this number has to follow, or the wait can run out
      // before the test has begun.
      const auto requests = kelo.accounts().requests();
      return std::ranges::count_if(requests, [](const auto& request) {
               return request.path.ends_with("/launchsync");
             }) == 3;
    }));
    ASSERT_TRUE(waitUntilIdle());
    drainMain();
    ASSERT_FALSE(overlay());
  }
  // The loading overlay while it is shown.
  std::shared_ptr<platform::ui::View> overlay() const {
    // The overlay's view can exist while it is not shown. Being part of another view is what
    // counts, so a view without a superview is reported as null.
    const auto view = keyvant::PVUIUtil::shared()->loadingView();
    return view && view->superview() ? view : nullptr;
  }

  std::shared_ptr<platform::ui::ViewController> signInScreen;
  std::vector<json> redirects;
  std::vector<const void*> senders;
  platform::NotificationToken observation;
};

// Values are decoded, so at%2B1 arrives as at+1. The last pair, a=b=c, has two equals signs and is
// left out, which leaves three pairs. The overlay has to sit on the sign-in's own view, not on the
// shell beneath.
TEST_F(RedirectTest, TheSignInGetsTheRedirectsPairsUnderTheOverlay) {
  startSettled();
  showSignIn();
  open("kkvmdm://?access_token=at%2B1&accounts-server=https%3A%2F%2Faccounts.kelo.test&location=us&a=b=c",
       "com.apple.SafariViewService");
  ASSERT_EQ(redirects.size(), 1u);
  EXPECT_EQ(redirects[0], (json{{"access_token", "at+1"},
                                {"accounts-server", "https://accounts.kelo.test"},
                                {"location", "us"}}));
  EXPECT_EQ(senders[0], app.get());
  ASSERT_TRUE(overlay());
  EXPECT_EQ(overlay()->superview(), signInScreen->view());
}

// The redirect is still posted, but with no sign-in on screen nobody would take the overlay down
// again, so none may be shown.
TEST_F(RedirectTest, WithoutASignInScreenNoOverlayIsLeftBehind) {
  startSettled();
  open("kkvmdm://?access_token=at&accounts-server=s&location=us", "com.apple.SafariViewService");
  EXPECT_EQ(redirects.size(), 1u);
  EXPECT_FALSE(overlay());
}

TEST_F(RedirectTest, ARedirectWithoutPairsShowsNoOverlay) {
  startSettled();
  showSignIn();
  open("kkvmdm://?", "com.apple.SafariViewService");
  EXPECT_FALSE(overlay());
  ASSERT_EQ(redirects.size(), 1u);
  EXPECT_TRUE(redirects[0].empty());

  open("kkvmdm://done", "com.apple.SafariViewService");
  EXPECT_FALSE(overlay());
  EXPECT_EQ(redirects.size(), 1u) << "nothing is posted without a query";
}

// The pairs are complete and the sign-in is on screen, so the missing source application is the
// one thing that keeps the redirect from being posted.
TEST_F(RedirectTest, WithoutASourceApplicationARedirectIsIgnored) {
  startSettled();
  showSignIn();
  open("kkvmdm://?access_token=at&accounts-server=s&location=us");
  EXPECT_TRUE(redirects.empty());
  EXPECT_FALSE(overlay());
}

// Quick actions on the app's icon.

struct QuickActionCase {
  // One quick action and the sign-in state it meets. The two booleans are apart because they lead
  // to different places: without a current account the chooser opens, without a completed sign-in
  // the app goes back to its sign-in start.
  const char* name;
  const char* type;
  bool signInCompleted;
  bool current;
  LinkTarget target;
  const char* flag;
};

class QuickActionTable : public RoutingTest, public ::testing::WithParamInterface<QuickActionCase> {};

TEST_P(QuickActionTable, OpensTheActionsTarget) {
  const auto& row = GetParam();
  start();
  // Both states are changed after the launch, which itself needs a completed sign-in and a current
  // account to reach the tab shell.
  setKeychainFlag("SignInComplted", row.signInCompleted);
  if (!row.current) {
    forgetCurrentAccount();
  }
  // Gives the icon one action beforehand, so that the signed-out row can show that the app clears
  // the list. With nothing set, an empty list would prove nothing.
  platform::ui::Application::shared().setShortcutItems({{"ViewDevicesAction", "Devices", {}, {}, {}}});
  bool completed = false;
  platform::ui::Application::shared().handleShortcutItem({row.type, "Title", {}, {}, {}},
                                                         [&completed](bool) { completed = true; });
  drainMain();
  EXPECT_TRUE(completed);
  switch (row.target) {
    case LinkTarget::chooser:
      EXPECT_TRUE(std::dynamic_pointer_cast<keyvant::PVAccountChooserViewController>(appRoot()));
      break;
    case LinkTarget::tabShell:
      EXPECT_NE(appRoot(), shell);
      EXPECT_TRUE(std::dynamic_pointer_cast<keyvant::PVTabBarController>(appRoot()));
      break;
    case LinkTarget::nothing:
      EXPECT_TRUE(std::dynamic_pointer_cast<keyvant::ViewController>(appRoot())) << "the sign-in start";
      EXPECT_TRUE(platform::ui::Application::shared().shortcutItems().empty());
      break;
    case LinkTarget::approval:
      // No row uses this target. Should one be added, it fails here instead of passing without a
      // check.
      FAIL();
  }
  for (const auto* flag : {"showDevices", "showSessions"}) {
    EXPECT_EQ(routedTo(flag), row.flag && std::string(row.flag) == flag) << flag;
  }
  expectOnCodesTabWhenAsked(row.flag);
}

// Unlike a link without a known marker, an unknown action still opens a new tab shell. In the
// signed-out row the current account is still there, which shows that the missing sign-in is what
// decides.
const QuickActionCase kQuickActions[] = {
    {"RecentActivity", "ViewRecentActivity", true, true, LinkTarget::tabShell, nullptr},
    {"Devices", "ViewDevicesAction", true, true, LinkTarget::tabShell, "showDevices"},
    {"Sessions", "ViewSessionsAction", true, true, LinkTarget::tabShell, "showSessions"},
    {"SwitchAccounts", "SwitchAccountsAction", true, true, LinkTarget::chooser, nullptr},
    {"AuthenticatorCodes", "ViewAuthCodesAction", true, true, LinkTarget::tabShell, "showTPAScreen"},
    {"Unknown", "Teleport", true, true, LinkTarget::tabShell, nullptr},
    {"NoCurrentAccount", "ViewDevicesAction", true, false, LinkTarget::chooser, nullptr},
    {"SignedOut", "ViewDevicesAction", false, true, LinkTarget::nothing, nullptr},
};

INSTANTIATE_TEST_SUITE_P(QuickActions, QuickActionTable, ::testing::ValuesIn(kQuickActions),
                         [](const auto& info) { return std::string(info.param.name); });

// Unlike a link, a quick action brings up the lock although the app never left the foreground. The
// flag stays unset until the owner has passed. The owner check is not held back here, so no answer
// has to be given by the test.
TEST_F(RoutingTest, AQuickActionWaitsBehindThePasscodeEvenInTheForeground) {
  start();
  setKeychainFlag("isPassCodeEnabled", true);
  platform::ui::Application::shared().handleShortcutItem({"ViewSessionsAction", "Sessions", {}, {}, {}}, {});
  EXPECT_TRUE(std::dynamic_pointer_cast<keyvant::PVBiometricViewController>(appRoot()));
  EXPECT_FALSE(defaultsFlag("showSessions"));
  // The action's own shell follows the tabs the owner lands on.
  ASSERT_TRUE(waitUntilIdle());
  EXPECT_TRUE(waitForRoot<keyvant::PVTabBarController>());
  EXPECT_TRUE(routedTo("showSessions"));
}

// Registration for pushes.

TEST_F(RoutingTest, ThePushTokenIsKeptAsTwoLowerCaseDigitsPerByte) {
  start();
  platform::ui::Application::shared().handleDeviceToken(platform::Data{0x0A, 0xFF});
  EXPECT_EQ(keyvant::PVUtil::shared()->deviceToken(), "0aff");
}

TEST_F(RoutingTest, AFailedRegistrationIsShownInAnAlert) {
  start();
  platform::ui::Application::shared().handleRegistrationError(
      platform::Error::withDescription("push", 3010, "remote notifications are not supported"));
  drainMain();
  const auto alert = std::dynamic_pointer_cast<platform::ui::AlertController>(presentedOverRoot());
  ASSERT_TRUE(alert);
  EXPECT_EQ(alert->title(), "Remote Notifications Are Not Supported");
  EXPECT_EQ(alert->message(), "remote notifications are not supported");
  ASSERT_EQ(alert->actions().size(), 1u);
  EXPECT_EQ(alert->actions()[0]->title(), "OK");
}

}  // namespace
}  // namespace shelltest
