/*
 * Drives the identity store through its singleton against a local analytics server and checks who
 * the current user is, which directory holds that user's records, which consent applies and what
 * the server was told. A usual test initialises the store and registers the device, logs users in
 * with or without the consent dialog, pumps until the server's answer has landed, and compares the
 * stored state with the recorded requests. Answers arrive asynchronously, so a check that nothing
 * more was sent comes after waitUntilIdle(). The clock belongs to the test, because a new user's
 * directory is named by the time in milliseconds until the server hands out an analytics id.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "KAnalytics/BugSquashKit/KBugSquashKit.h"
#include "KAnalytics/common/KAEngine.h"
#include "KAnalytics/common/KAFileManager.h"
#include "KAnalytics/common/KAGlobalQueue.h"
#include "KAnalytics/common/KAKeyChainWrapper.h"
#include "KAnalytics/common/KAPIIManager.h"
#include "KAnalytics/common/KASystemProperties.h"
#include "KAnalytics/common/KAnalytics.h"
#include "localkelo/analytics/AnalyticsService.h"
#include "KAnalytics/iOS/Alerts/KACustomAlertController.h"
#include "platform/ui/AlertController.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ScreenDriver.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"
#include "tests/kanalytics/AnalyticsServerFixture.h"
#include "tests/kanalytics/SdkScreens.h"

namespace {

using kanalytics::KAEngine;
using kanalytics::KAFileManager;
using kanalytics::KAnalytics;
using kanalytics::KAPIIManager;
using localkelo::AnalyticsService;
using kanalyticstest::SdkScreens;

// A started identity store on a registered device, with the host's dismiss results kept. The
// consent dialog shows only once the test puts up the host's window.
class KAPIIManagerTest : public kanalyticstest::AnalyticsServerFixture {
 protected:
  KAPIIManagerTest() {
    // The block captures this fixture, while the engine is a singleton that outlives it; the
    // destructor therefore has to clear the block before `dismissed` goes away.
    KAEngine::getInstance().setUserConsentDismissCompletionBlock(
        [this](std::int32_t result) { dismissed.push_back(result); });
  }
  ~KAPIIManagerTest() override { KAEngine::getInstance().setUserConsentDismissCompletionBlock(nullptr); }

  // Waits for the consent dialog and taps the choice for `result`; false when no dialog shows.
  bool answer(std::int32_t result) {
    if (!pumpUntil([] { return SdkScreens::presentedAlert() != nullptr; })) return false;
    // The tap is not the end: the second wait holds until no consent dialog is on top, so callers
    // read the statuses after it has left. A failed tap skips that wait and returns false.
    return SdkScreens::answerConsent(result) &&
           pumpUntil([] { return !platform::ui::ScreenDriver().topMostScreen() ||
                                 !std::dynamic_pointer_cast<kanalytics::KACustomAlertController>(
                                     platform::ui::ScreenDriver().topMostScreen()); });
  }

  void start() {
    // The store is initialised before the device is registered, the order the tests that register
    // a device by hand keep too.
    identity.initializer();
    deviceId = registerDevice();
  }
  // Logs in without asking and returns the analytics id. The wait asks just for an id above 0,
  // which an earlier user's id could also meet, so this suits a test's first login; tests that
  // switch users wait for a different id.
  std::int64_t loggedInWithRegistration(const std::string& user, std::int64_t option) {
    identity.trackLogIn(user, false, option);
    EXPECT_TRUE(pumpUntil([&] { return identity.kauid() > 0; }));
    return identity.kauid();
  }
  static bool directoryExists(std::int64_t id) {
    // A user's directory is named by the plain decimal id, first the time id and later the
    // analytics id.
    return std::filesystem::is_directory(KAFileManager::dirPathForAnalytics() / std::to_string(id));
  }
  // Picks the status by number: 0 for personal data, 1 for tracking, anything else for crash
  // reports. An id without an entry reads as -1, as the moved directory below shows.
  std::int64_t statusesOf(std::int64_t directoryId, int which) const {
    const auto key = std::to_string(directoryId);
    if (which == 0) return identity.getPIIInfoForKey(key);
    if (which == 1) return identity.getTrackingInfoForKey(key);
    return identity.getCrashInfoForKey(key);
  }

  KAPIIManager& identity = KAPIIManager::getInstance();
  std::vector<std::int32_t> dismissed;
  std::int64_t deviceId = 0;
};

TEST_F(KAPIIManagerTest, TheFirstStartIsTheDefaultUserUnderTheStartTime) {
  // The clock is fixed first because the default user's directory id is taken from it: this very
  // number comes back as getCurrentMamId().
  clock->setMilliseconds(1700000000123);
  identity.initializer();
  EXPECT_EQ(identity.mam(), "default");
  EXPECT_EQ(identity.mamKey(), "default");
  EXPECT_EQ(identity.dc(), "com");
  EXPECT_EQ(identity.getCurrentMamId(), 1700000000123);
  EXPECT_TRUE(directoryExists(1700000000123));
  // Before anyone has been asked, tracking and crash reports are on (1) while personal data is
  // undecided (-1).
  EXPECT_EQ(identity.getTrackingStatusForCurrentUser(), 1);
  EXPECT_EQ(identity.getCrashStatusForCurrentUser(), 1);
  EXPECT_EQ(identity.getPIIStatusForCurrentUser(), -1);
  // The name "default" stays local: for a request the default user is an empty string.
  EXPECT_EQ(identity.getMamForRequest(), "");
  EXPECT_FALSE(KAnalytics::isUserLoggedIn());
  // A user first seen in the same millisecond gets a directory of its own.
  identity.trackLogIn("sametime", false, 7);
  EXPECT_EQ(identity.getCurrentMamId(), 1700000000124);
  identity.trackLogOut();

  // The clock moves on before the restart, so an id made anew would be 1700000009999; reading
  // ...123 again shows that the stored one is reused.
  clock->setMilliseconds(1700000009999);
  kanalyticstest::SdkProcessState::restart();
  identity.initializer();
  EXPECT_EQ(identity.getCurrentMamId(), 1700000000123);
}

TEST_F(KAPIIManagerTest, ALogInSwitchesToTheUserWithTheConsentItWasGiven) {
  start();
  struct Case {
    const char* user;
    std::optional<std::int64_t> option;  // none: asked, answered anonymously
    std::int64_t pii, tracking, crash;
  };
  // Option 0 gives consent with the id, 1 anonymous tracking and 7 no tracking, which also turns
  // crash reports off. The user without an option has to end up like option 1, since the dialog is
  // answered anonymously.
  const Case cases[] = {
      {"asked", std::nullopt, 0, 1, 1},
      {"withid", 0, 1, 1, 1},
      {"anonymous", 1, 0, 1, 1},
      {"notrack", 7, 0, 0, 0},
  };
  // The window has to be up before the first case, whose dialog needs a screen to show on.
  const auto window = SdkScreens::showHostWindow();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.user);
    // Each login gets a second of its own. Without the step the ids would collide and be counted
    // up by one, and the comparison with the clock below would fail.
    clock->advance(std::chrono::seconds(1));
    // A missing option turns into "ask" (true) with 1 as the option passed along; a given option
    // is applied without a dialog.
    identity.trackLogIn(c.user, !c.option, c.option.value_or(1));
    EXPECT_EQ(identity.getCurrentMamId(), clock->nowMilliseconds());  // a fresh directory
    // Answering takes a while, in which the user's registration may land.
    if (!c.option) {
      ASSERT_TRUE(answer(KAPIIManager::kConsentAnonymous));
    }
    EXPECT_EQ(identity.mam(), c.user);
    // The key joins the user and the data centre, so "asked" becomes "asked-com".
    EXPECT_EQ(identity.mamKey(), std::string(c.user) + "-com");
    EXPECT_EQ(identity.getPIIStatusForCurrentUser(), c.pii);
    EXPECT_EQ(identity.getTrackingStatusForCurrentUser(), c.tracking);
    EXPECT_EQ(identity.getCrashStatusForCurrentUser(), c.crash);
    EXPECT_EQ(identity.shouldCollectData(), c.tracking == 1);
  }
  // One of the four logins went through the dialog, so the host heard one result.
  EXPECT_EQ(dismissed, std::vector<std::int32_t>{KAPIIManager::kConsentAnonymous});
  // Do not track tells the server once, and registers nobody.
  EXPECT_TRUE(pumpUntil([&] { return server().trackOffCount() == 1; }));
  // Waiting for idle gives a second tracking-off request the time to show up before the count is
  // read again.
  ASSERT_TRUE(waitUntilIdle());
  EXPECT_EQ(server().trackOffCount(), 1u);
  // Three of the four users register: "asked", "withid" and "anonymous". The last login,
  // "notrack", gets no analytics id, which leaves kauid() at 0.
  EXPECT_EQ(requestsTo("reguser"), 3u);
  EXPECT_EQ(identity.kauid(), 0);
}

TEST_F(KAPIIManagerTest, ARegisteredUserMovesToItsAnalyticsIdAndTheSameUserAgainSendsNothing) {
  start();
  clock->setMilliseconds(1700000000500);
  identity.trackLogIn("someone", false, 0);
  // The time id is read before anything is pumped, because the registration's answer replaces it
  // with the analytics id.
  const auto timeId = identity.getCurrentMamId();
  ASSERT_TRUE(directoryExists(timeId));
  ASSERT_TRUE(pumpUntil([&] { return identity.kauid() > 0; }));
  const auto kauid = identity.kauid();
  EXPECT_EQ(server().users().at(0).mam, "someone");  // the "mam" header, decrypted by the server
  EXPECT_EQ(identity.getCurrentMamId(), kauid);
  EXPECT_TRUE(directoryExists(kauid));
  EXPECT_FALSE(directoryExists(timeId));
  // The consent moves along with the directory: the analytics id now reads 1, and the time id has
  // no entry left.
  EXPECT_EQ(statusesOf(kauid, 0), 1);
  EXPECT_EQ(statusesOf(timeId, 0), -1);
  EXPECT_EQ(identity.getPrivacyStatusForUser("someone", std::string("com")), 1);
  EXPECT_EQ(identity.getPrivacyStatusForUser("nobody", std::string("com")), -1);

  // Logging the same user in again gives the crash and feedback identity back, and nothing else.
  identity.clearCrashUserInfo();
  ASSERT_EQ(kanalytics::KBugSquashKit::listener().emailAddress(), "");
  // Asking with option 1 would bring up the dialog for a new user. For the current one it sends
  // and shows nothing, which the single "reguser" request and the empty `dismissed` confirm.
  identity.trackLogIn("someone", true, 1);
  EXPECT_EQ(kanalytics::KBugSquashKit::listener().emailAddress(), "someone");
  identity.setCurrentUser("someone", true, 1);
  ASSERT_TRUE(waitUntilIdle());
  EXPECT_EQ(requestsTo("reguser"), 1u);
  EXPECT_TRUE(dismissed.empty());
  EXPECT_EQ(identity.getCurrentMamId(), kauid);
}

TEST_F(KAPIIManagerTest, OneUserInTwoDataCentresKeepsTwoDirectoriesAndArchivesUnderItsOwn) {
  start();
  auto& engine = KAEngine::getInstance();
  engine.setBaseDomain("kelo.example.com", "u");
  const auto kauid = loggedInWithRegistration("u", 0);
  // The event is queued while the user of the first data centre is current, so the login further
  // down has to archive it.
  KAnalytics::trackEvent("69", std::nullopt, false);
  settle();

  clock->advance(std::chrono::seconds(1));
  engine.setBaseDomain("kelo.example.eu", "u");
  // Option 7 gives the second identity the opposite statuses (0 against 1), so a lookup that mixed
  // up the two data centres would show.
  identity.trackLogIn("u", false, 7);
  settle();
  EXPECT_EQ(identity.mamKey(), "u-eu");
  EXPECT_NE(identity.getCurrentMamId(), kauid);
  EXPECT_EQ(identity.getPrivacyStatusForUser("u", std::string("com")), 1);
  EXPECT_EQ(identity.getPrivacyStatusForUser("u", std::string("eu")), 0);
  EXPECT_EQ(statusesOf(kauid, 1), 1);
  EXPECT_EQ(identity.getTrackingStatusForCurrentUser(), 0);
  // The outgoing user's event went to its own directory, though the data centre had changed.
  EXPECT_TRUE(std::filesystem::exists(KAFileManager::filePathForAnalytics("events", kauid).string() + "v2"));
  // Archiving empties the live queue, so the new identity does not inherit the old one's event.
  EXPECT_TRUE(queue()->queue(kanalytics::kKAEvents).empty());
}

TEST_F(KAPIIManagerTest, LoggingOutAnotherUserUnregistersOnlyThatUserUnderItsOwnId) {
  start();
  const auto first = loggedInWithRegistration("first", 0);
  identity.trackLogIn("second", false, 0);
  // An id above 0 could still be the first user's, so the wait also asks for a different one.
  ASSERT_TRUE(pumpUntil([&] { return identity.kauid() > 0 && identity.kauid() != first; }));
  const auto second = identity.kauid();
  identity.trackLogIn("third", false, 1);  // anonymous: never unregistered from elsewhere
  ASSERT_TRUE(pumpUntil([&] { return identity.kauid() > 0 && identity.kauid() != second; }));

  identity.trackLogOut("third", std::string("com"));
  EXPECT_EQ(identity.mam(), "default");  // the current user logs out itself
  // Makes "second" current, so that the next call logs out somebody who is not the current user.
  identity.trackLogIn("second", false, 0);
  identity.trackLogOut("first", std::string("com"));
  ASSERT_TRUE(pumpUntil([&] { return requestsTo("unreguser") == 1; }));
  // The count is checked again after idling: logging out the anonymous "third" must not add an
  // unregistration of its own.
  ASSERT_TRUE(waitUntilIdle());
  // The query names the first user's id although "second" is current, so the id comes from what
  // was stored for the user logged out.
  EXPECT_EQ(lastQueryTo("unreguser"), "mode=0&identifier=com.kelo.inhouse.keyvant&deviceid=" +
                                          std::to_string(deviceId) + "&userid=" + std::to_string(first));
  EXPECT_EQ(identity.mam(), "second");
  EXPECT_EQ(requestsTo("unreguser"), 1u);
}

TEST_F(KAPIIManagerTest, SigningOutThroughTheCurrentUserResetsAtOnceWhateverTheServerSays) {
  start();
  const auto kauid = loggedInWithRegistration("leaving", 0);
  server().setApiKey("another key");  // the unregistration fails
  // An empty user name is the sign-out, whatever the other two arguments say.
  identity.setCurrentUser("", true, 1);
  // Read before any pumping: the local reset does not wait for the server's answer.
  EXPECT_EQ(identity.mam(), "default");
  EXPECT_EQ(identity.kauid(), 0);
  ASSERT_TRUE(pumpUntil([&] { return requestsTo("unreguser") == 1; }));
  ASSERT_TRUE(waitUntilIdle());
  // The request still carries the old analytics id while kauid() already reads 0, so the id has to
  // be taken before the reset clears it.
  EXPECT_NE(lastQueryTo("unreguser").find("&userid=" + std::to_string(kauid)), std::string::npos);
  EXPECT_EQ(identity.mam(), "default");
  EXPECT_EQ(identity.mamKey(), "default");
}

TEST_F(KAPIIManagerTest, DeviceRegistrationRunsOnceAndAFailedUpdateIsTriedAgain) {
  identity.initializer();
  std::vector<std::int64_t> answers;
  // Two calls are made before the first is answered. They share one "regdevice" request, and both
  // completions get the same id.
  identity.registerDevice([&](std::int64_t id) { answers.push_back(id); });
  identity.registerDevice([&](std::int64_t id) { answers.push_back(id); });
  ASSERT_TRUE(pumpUntil([&] { return answers.size() == 2; }));
  EXPECT_GT(answers[0], 0);
  EXPECT_EQ(answers[1], answers[0]);
  EXPECT_EQ(requestsTo("regdevice"), 1u);
  EXPECT_EQ(server().devices().size(), 1u);
  EXPECT_FALSE(identity.hasChanged());

  auto& store = kanalytics::KAKeyChainWrapper::keyChainStore();
  // An older model in the stored device information makes it differ from the present device, which
  // turns the next registration into an update.
  store.storeSetDictionary({{"model", "older"}}, "kKA_DeviceInfo");
  server().setApiKey("another key");
  answers.clear();
  identity.registerDevice([&](std::int64_t id) { answers.push_back(id); });
  ASSERT_TRUE(pumpUntil([&] { return answers.size() == 1; }));
  // A refused update still answers with the known device id, and hasChanged() stays true so that a
  // later call tries again.
  EXPECT_EQ(answers[0], identity.regDeviceId());
  EXPECT_EQ(identity.regDeviceId(), server().devices().at(0).id);
  EXPECT_TRUE(identity.hasChanged());

  server().setApiKey(AnalyticsService::kApiKey);
  // A null completion is accepted here, so the test watches hasChanged() to learn that the update
  // went through.
  identity.registerDevice(nullptr);
  ASSERT_TRUE(pumpUntil([&] { return !identity.hasChanged(); }));
  // One update was refused and one accepted; both count as requests.
  EXPECT_EQ(requestsTo("updatedevice"), 2u);
}

TEST_F(KAPIIManagerTest, WithoutADialogTheHostHearsWhyAndTheUserIsAskedAgainLater) {
  start();
  std::vector<std::int64_t> presented;  // 0 when shown, else the error's code
  // The block refers to the local `presented`, so it is cleared at the end of the test, before
  // that vector is gone.
  KAEngine::getInstance().setUserConsentPresentCompletionBlock(
      [&](bool shown, const std::optional<platform::Error>& error) {
        EXPECT_EQ(shown, !error);
        presented.push_back(error ? error->code : 0);
        if (error) {
          EXPECT_EQ(error->domain, "KAnalytics_ConsentError");
        }
      });
  identity.trackLogIn("unasked", true, 1);
  // With no window the present block hears error 70 at once, the dismiss block hears nothing, and
  // the consent stays undecided (-1).
  EXPECT_EQ(presented, std::vector<std::int64_t>{70});
  EXPECT_TRUE(dismissed.empty());
  EXPECT_EQ(identity.getPIIStatusForCurrentUser(), -1);

  const auto window = SdkScreens::showHostWindow();
  // The user is already current, yet the undecided consent makes this call ask again, and this
  // time the dialog finds a window.
  identity.setCurrentUser("unasked", true, 1);
  EXPECT_EQ(presented, (std::vector<std::int64_t>{70, 0}));
  ASSERT_TRUE(answer(KAPIIManager::kConsentDoNotTrack));
  EXPECT_EQ(dismissed, std::vector<std::int32_t>{KAPIIManager::kConsentDoNotTrack});
  EXPECT_EQ(identity.getPIIStatusForCurrentUser(), 0);
  EXPECT_FALSE(identity.shouldCollectData());
  EXPECT_FALSE(identity.shouldSendCrashReport());
  ASSERT_TRUE(waitUntilIdle());
  KAEngine::getInstance().setUserConsentPresentCompletionBlock(nullptr);
}

TEST_F(KAPIIManagerTest, AUserRegistrationWaitsForTheDeviceRegistrationUnderWay) {
  identity.initializer();
  identity.registerDevice(nullptr);
  // The login comes before the device's answer has been pumped, so the user's request has no
  // device id to name yet.
  identity.trackLogIn("fresh", false, 0);
  ASSERT_TRUE(pumpUntil([&] { return identity.kauid() > 0; }));
  ASSERT_EQ(server().devices().size(), 1u);  // no second device for the user's request
  EXPECT_EQ(requestsTo("regdevice"), 1u);
  // The user's request names the id of the single device, which shows that it was held back until
  // that id was known.
  EXPECT_EQ(lastQueryTo("reguser"),
            "mode=0&identifier=com.kelo.inhouse.keyvant&deviceid=" + std::to_string(server().devices()[0].id));
}

TEST_F(KAPIIManagerTest, TheFacadeAnswersWhetherAUserIsLoggedIn) {
  start();
  EXPECT_FALSE(KAnalytics::isUserLoggedIn());
  // Option 0 is consent with the id, hence privacy status 1 below. The facade takes no data
  // centre, unlike the identity store's own lookup by user.
  KAnalytics::trackLogIn("someone", 0);
  EXPECT_TRUE(KAnalytics::isUserLoggedIn());
  EXPECT_EQ(KAnalytics::getPrivacyStatusOfUser("someone"), 1);
  KAnalytics::trackLogOut("someone");
  EXPECT_FALSE(KAnalytics::isUserLoggedIn());
  ASSERT_TRUE(waitUntilIdle());
}

}  // namespace

namespace {

TEST_F(KAPIIManagerTest, EachDirectorysStatusesAndHostReadAsTheirOwnDictionaries) {
  start();
  // Statuses are kept by directory id written as text, so each dictionary below holds this one
  // key.
  const auto key = std::to_string(identity.getCurrentMamId());
  identity.setTrackingStatusForKey(key, 0);
  identity.setCrashStatusForKey(key, 0);
  identity.setPIIInfoForKey(key, 1);
  identity.setDCInfoForKey(key, "analytics.kelo.example.eu");
  EXPECT_EQ(identity.mamTrackingInfo(), (platform::PropertyValue::Dictionary{{key, platform::PropertyValue(0)}}));
  EXPECT_EQ(identity.mamCrashInfo(), (platform::PropertyValue::Dictionary{{key, platform::PropertyValue(0)}}));
  EXPECT_EQ(identity.mamPIIInfo(), (platform::PropertyValue::Dictionary{{key, platform::PropertyValue(1)}}));
  EXPECT_EQ(identity.mamDCInfo(),
            (platform::PropertyValue::Dictionary{{key, platform::PropertyValue("analytics.kelo.example.eu")}}));
  // The crash flag follows the current user's stored status.
  identity.updateShouldSendCrashForCurrentUser();
  EXPECT_FALSE(identity.shouldSendCrashData());
  ASSERT_TRUE(waitUntilIdle());
}

TEST_F(KAPIIManagerTest, AnUnshownCrashQuestionKeepsItsCompletionUntilAnswered) {
  start();
  // The prefixes tell the two completions apart, and the suffix tells which answer was passed on.
  std::vector<std::string> heard;
  // No screen to show it on: nothing is shown and the completion waits.
  identity.askPermissionToSendCrashReport([&](bool deleteReports) { heard.push_back(deleteReports ? "a:delete" : "a:send"); });
  ASSERT_TRUE(identity.crashAlertCompletion());
  EXPECT_TRUE(heard.empty());

  const auto window = SdkScreens::showHostWindow();
  // The second question takes the place of the first one's waiting completion, so "a" is never
  // heard. "Not now" arrives as true, meaning the reports are to be deleted.
  identity.askPermissionToSendCrashReport([&](bool deleteReports) { heard.push_back(deleteReports ? "b:delete" : "b:send"); });
  ASSERT_TRUE(platform::ui::ScreenDriver().tapAlertAction("Not now"));
  ASSERT_TRUE(pumpUntil([&] { return !heard.empty(); }));
  EXPECT_EQ(heard, std::vector<std::string>{"b:delete"});
  ASSERT_TRUE(waitUntilIdle());
}

// A screen in the middle of a transition cannot present: the question waits for the next
// chance.
TEST_F(KAPIIManagerTest, TheCrashQuestionIsNotPutOverAScreenOnItsWayIn) {
  start();
  auto window = std::make_shared<platform::ui::Window>();
  const auto navigation = std::make_shared<platform::ui::NavigationController>();
  navigation->setViewControllers({std::make_shared<platform::ui::ViewController>()}, false);
  window->setRootViewController(navigation);
  window->makeKeyAndVisible();
  // The animated push opens a transition, and the coordinator exists until it has ended; the first
  // screen was set without animation, so that this is the one under way.
  navigation->pushViewController(std::make_shared<platform::ui::ViewController>(), true);
  ASSERT_TRUE(navigation->transitionCoordinator());
  identity.askPermissionToSendCrashReport([](bool) {});
  EXPECT_FALSE(navigation->presentedViewController());
  EXPECT_TRUE(identity.crashAlertCompletion());
  ASSERT_TRUE(pumpUntil([&] { return !navigation->transitionCoordinator(); }));
  // The question has to be asked again once the transition is over, and now it goes over the
  // navigation controller.
  identity.askPermissionToSendCrashReport([](bool) {});
  EXPECT_TRUE(std::dynamic_pointer_cast<platform::ui::AlertController>(navigation->presentedViewController()));
  ASSERT_TRUE(waitUntilIdle());
}

// The opt status a consent change sends needs no completion, also with no user signed in.
TEST_F(KAPIIManagerTest, APersonalDataAnswerWithoutAUserIdSendsNothing) {
  start();
  // An empty name stands for nobody signed in. The answer is still stored locally as status 1, but
  // no opt status goes out.
  identity.setMam("");
  EXPECT_NO_THROW(identity.setSendPersonalizedData(1));
  EXPECT_EQ(identity.getPIIStatusForCurrentUser(), 1);
  EXPECT_EQ(requestsTo("setoptinoptout"), 0u);
  ASSERT_TRUE(waitUntilIdle());
}

}  // namespace
