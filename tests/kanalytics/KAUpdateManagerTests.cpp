/*
 * Drives the app update check against a local server, from the answer served to what the user
 * sees. A test serves update information, runs a check through the shared manager, and then looks
 * at what the root controller presents, which statistics the server received, which addresses were
 * opened and what the key chain holds. The helpers of UpdateManagerTest wait until the SDK is
 * idle, because answers, screens and reports arrive asynchronously. Reminders, skips and the
 * stored update id outlive a single check, so many tests depend on the exact order of check, tap
 * and clock advance.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <fstream>
#include <nlohmann/json.hpp>

#include "KAnalytics/common/KAAppStoreLookup.h"
#include "KAnalytics/common/KAEngine.h"
#include "KAnalytics/common/KAFileManager.h"
#include "KAnalytics/common/KAKeyChainWrapper.h"
#include "KAnalytics/common/KANetworking.h"
#include "KAnalytics/common/KAUpdateManager.h"
#include "KAnalytics/common/KAnalytics.h"
#include "KAnalytics/iOS/Alerts/KAAppUpdateAlert.h"
#include "KAnalytics/iOS/Alerts/KACustomAlertController.h"
#include "KAnalytics/iOS/Alerts/KACustomNavigationController.h"
#include "localkelo/analytics/AnalyticsService.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Locale.h"
#include "platform/ui/AlertAction.h"
#include "platform/ui/AlertController.h"
#include "platform/ui/Application.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScreenDriver.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"
#include "tests/kanalytics/AnalyticsServerFixture.h"
#include "tests/support/NestedJSON.h"

namespace kanalyticstest {
namespace {

using kanalytics::KAUpdateManager;
using nlohmann::json;

// Builds a supported offer of version 3.0 with update id 77. The details hold what differs between
// most tests, such as option and popuptype; passing {} for them leaves updatedetails null.
json updateOffer(json details, json extra = json::object()) {
  json information = {{"issupported", true},
                      {"hasupdate", true},
                      {"updateid", 77},
                      {"currentversion", "3.0"},
                      {"popupinfo", {{"title", "New"}, {"description", "Better"}, {"updatenow", "Update"},
                                     {"remindmelater", "Later"}, {"ignore", "Skip"}, {"installlater", "Continue"}}},
                      {"updatedetails", details}};
  // Replaces whole top-level members and does not merge inside them: an extra popupinfo with just
  // a description drops the title and all the button texts above.
  information.update(extra);
  return information;
}

class UpdateManagerTest : public AnalyticsServerFixture {
 protected:
  // Alerts are presented on root_, so it has to be the root of a visible window before the first
  // check. The https scheme is installed so that store addresses can be opened.
  UpdateManagerTest() {
    registerDevice();
    window_ = std::make_shared<platform::ui::Window>();
    root_ = std::make_shared<platform::ui::ViewController>();
    window_->setRootViewController(root_);
    window_->makeKeyAndVisible();
    platform::ui::Application::shared().installURLScheme("https");
  }
  // Pending work must end before the shared manager and application are reset; otherwise a late
  // callback could write into the state the next test starts from.
  ~UpdateManagerTest() override {
    waitUntilIdle();
    KAUpdateManager::sharedManager().reset();
    platform::ui::Application::shared().reset();
  }

  KAUpdateManager& manager() { return KAUpdateManager::sharedManager(); }
  // The information travels as JSON text inside the JSON answer, hence the two dumps: result is a
  // string that the client has to parse a second time.
  void serve(const json& information) {
    server().setUpdateInformation(json{{"status", 2000}, {"result", information.dump()}}.dump());
  }
  // The server's answer exactly as given, for answers no JSON value can hold.
  void serveText(std::string answer) {
    // The handler owns the text and copies it into each response, so repeated checks get the same
    // answer.
    kelo.analytics().handle("POST", "/api/kanalytic/v4/getupdateinfo",
                            [answer = std::move(answer)](const localkelo::RecordedRequest&) {
                              localkelo::Response response;
                              response.body = answer;
                              return response;
                            });
  }
  // Every answer the host's completion received once the check's work is done.
  std::vector<std::optional<json>> ask() {
    // Shared with the completion, so the list stays alive even if the completion runs after this
    // method has returned. Collecting each call lets a test see a missing or a doubled answer.
    auto received = std::make_shared<std::vector<std::optional<json>>>();
    manager().checkForUpdateAvailability(
        [received](const std::optional<json>& information) { received->push_back(information); });
    waitUntilIdle();
    return *received;
  }
  // The information the host's completion received; none when it got none or was not called.
  std::optional<json> check() {
    // No call and a call with none look the same here, and of several answers the last one counts.
    // Tests that must tell these apart use ask().
    const auto received = ask();
    return received.empty() ? std::nullopt : received.back();
  }
  // Null when nothing is presented, and also when the SDK's own update screen is up, since that is
  // a navigation controller and the cast fails.
  std::shared_ptr<platform::ui::AlertController> shownAlert() const {
    return std::dynamic_pointer_cast<platform::ui::AlertController>(root_->presentedViewController());
  }
  // An empty list means either no alert or an alert without buttons, so a test that expects no
  // buttons must check shownAlert() as well.
  std::vector<std::string> actionTitles() const {
    std::vector<std::string> titles;
    if (const auto alert = shownAlert()) {
      for (const auto& action : alert->actions()) titles.push_back(action->title().value_or(""));
    }
    return titles;
  }
  // A failed assertion leaves just this helper, not the calling test. The wait lets the work
  // started by the tap finish before the test looks at its effects.
  void tap(const std::string& title) {
    ASSERT_TRUE(platform::ui::ScreenDriver().tapAlertAction(title).succeeded());
    waitUntilIdle();
  }
  std::vector<std::string> statistics() {
    std::vector<std::string> actions;
    for (const auto& query : server().updateStatistics()) {
      // Cuts out the text between "action=", which is 7 characters long, and the next "&". In
      // "updateId=77&action=updated&x" the key starts at 12, the value at 19 and the "&" is at 26,
      // so 26 - 12 - 7 gives the 7 characters of "updated". Without a following "&" the length
      // exceeds the rest and substr stops at the end. The query must contain the key.
      const auto at = query.find("action=");
      actions.push_back(query.substr(at + 7, query.find('&', at) - at - 7));
    }
    return actions;
  }

  // Both are held for the whole test, as the helpers read what root_ presents.
  std::shared_ptr<platform::ui::Window> window_;
  std::shared_ptr<platform::ui::ViewController> root_;
};

// The name becomes part of the test's name, so it must be unique and made of letters, digits or
// underscores. An empty list of actions differs from none: it stands for an alert that is shown
// without a button.
struct DecisionCase {
  const char* name;
  json information;
  std::optional<std::vector<std::string>> actions;  // none: nothing shown
};

class UpdateDecisionTest : public UpdateManagerTest, public ::testing::WithParamInterface<DecisionCase> {};

TEST_P(UpdateDecisionTest, ShowsWhatTheOfferAsksAndAnswersTheHostOnce) {
  serve(GetParam().information);
  // Comparing with a list of one element checks the number of answers and their content together,
  // also in the cases that show nothing.
  EXPECT_EQ(ask(), std::vector<std::optional<json>>{GetParam().information});
  if (!GetParam().actions) {
    EXPECT_FALSE(shownAlert());
    return;
  }
  ASSERT_TRUE(shownAlert());
  EXPECT_EQ(actionTitles(), *GetParam().actions);
  pumpUntil([&] { return statistics() == std::vector<std::string>{"impression"}; });
}

// Supported offers are decided by option: with popuptype 0, options 1, 2 and 3 give three, two and
// one button, and option 4 shows nothing. Unsupported ones are decided by alerttype: 1 gives
// Continue, 2 an alert without buttons, 0 no alert.
INSTANTIATE_TEST_SUITE_P(
    Offers, UpdateDecisionTest,
    ::testing::Values(
        DecisionCase{"unsupportedWithContinue", updateOffer({}, {{"issupported", false}, {"alerttype", 1}}),
                     std::vector<std::string>{"Continue"}},
        DecisionCase{"unsupportedWithoutActions", updateOffer({}, {{"issupported", false}, {"alerttype", 2}}),
                     std::vector<std::string>{}},
        DecisionCase{"unsupportedWithoutAlert", updateOffer({}, {{"issupported", false}, {"alerttype", 0}}),
                     std::nullopt},
        DecisionCase{"noUpdate", updateOffer({{"option", 1}}, {{"hasupdate", false}}), std::nullopt},
        DecisionCase{"optionOne", updateOffer({{"option", 1}, {"popuptype", 0}}),
                     std::vector<std::string>{"Update", "Later", "Skip"}},
        DecisionCase{"optionTwo", updateOffer({{"option", 2}, {"popuptype", 0}}),
                     std::vector<std::string>{"Update", "Later"}},
        DecisionCase{"forced", updateOffer({{"option", 3}, {"popuptype", 0}}), std::vector<std::string>{"Update"}},
        DecisionCase{"optionFourOnThePlatformAlert", updateOffer({{"option", 4}, {"popuptype", 0}}), std::nullopt},
        DecisionCase{"otherPopupType", updateOffer({{"option", 1}, {"popuptype", 7}}), std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(UpdateManagerTest, UnsupportedAlertNamesTheSystemAndStaysAwayAfterContinue) {
  // This popupinfo replaces the default one entirely, so no button text is served and the tap
  // below reads the title from the alert itself.
  serve(updateOffer({}, {{"issupported", false}, {"alerttype", 1}, {"popupinfo", {{"description", "Needs %osversion%+"}}}}));
  check();
  ASSERT_TRUE(shownAlert());
  const auto& message = shownAlert()->attributedMessage();
  ASSERT_TRUE(message);
  // Just the placeholder is replaced; the plus sign after it stays.
  EXPECT_EQ(message->text.string(), "Needs 17.0+");
  EXPECT_EQ(message->alignment, platform::ui::TextAlignment::center);
  tap(shownAlert()->actions()[0]->title().value());
  // The skip of an unsupported version is kept under the version with a leading minus, so it does
  // not silence a supported offer of the same 3.0.
  EXPECT_TRUE(manager().shouldSkipThisUpdate("-3.0"));
  EXPECT_FALSE(manager().shouldSkipThisUpdate("3.0"));
  EXPECT_TRUE(check()) << "the host hears of the version it skipped";
  EXPECT_FALSE(shownAlert());
}

TEST_F(UpdateManagerTest, OptionZeroKeepsTheUpdateIdAndShowsNothing) {
  serve(updateOffer({{"option", 0}, {"popuptype", 0}}));
  EXPECT_TRUE(check());
  EXPECT_FALSE(shownAlert());
  // The id is stored although no alert offered a choice. It is the same key that the first
  // activation of a new version reads for its report.
  EXPECT_EQ(kanalytics::KAKeyChainWrapper::keyChainStore().storeNumberForKey(KAUpdateManager::kUpdateIdKey), 77);
}

TEST_F(UpdateManagerTest, RemindLaterHidesTheOfferUntilStrictlyAfterTheReminder) {
  serve(updateOffer({{"option", 1}, {"popuptype", 0}, {"reminder", 3}}));
  check();
  tap("Later");
  EXPECT_TRUE(check()) << "the host hears of the offer though it is held back";
  EXPECT_FALSE(shownAlert());
  // Three days are 72 hours. At exactly that moment the offer is still held back; one more second
  // brings it up.
  advance(std::chrono::hours(72));
  check();
  EXPECT_FALSE(shownAlert());
  advance(std::chrono::seconds(1));
  check();
  EXPECT_TRUE(shownAlert());
  tap("Skip");
  // Far beyond the reminder's three days, to show that a skip does not run out with time.
  advance(std::chrono::hours(24 * 400));
  EXPECT_TRUE(check());
  EXPECT_FALSE(shownAlert()) << "a skip holds until another answer replaces it";
  // One impression for each alert that was shown: the checks that were held back add none.
  EXPECT_EQ(statistics(), (std::vector<std::string>{"impression", "later", "impression", "ignore"}));
}

// A host that waits for the answer (a spinner) hears it once, also while the offer is held back.
TEST_F(UpdateManagerTest, TheFacadesCheckAnswersOnceAfterRemindMeLater) {
  auto offer = updateOffer({{"option", 1}, {"popuptype", 0}, {"reminder", 3}});
  // Without a served text the button falls back to the title tapped below.
  offer["popupinfo"].erase("remindmelater");
  serve(offer);
  check();
  tap("Remind me later");
  auto answers = std::make_shared<std::vector<std::optional<json>>>();
  kanalytics::KAnalytics::checkForAppUpdate(
      [answers](const std::optional<json>& information) { answers->push_back(information); });
  ASSERT_TRUE(pumpUntil([&] { return !answers->empty(); }));
  // The first answer may already be here while a second is still on its way; waiting for idle lets
  // it arrive, so that the comparison with one answer would catch it.
  ASSERT_TRUE(waitUntilIdle());
  EXPECT_EQ(*answers, std::vector<std::optional<json>>{offer});
  EXPECT_FALSE(shownAlert());
}

// Remind me later counts calendar days: the day the clocks go forward is 23 hours long.
TEST_F(UpdateManagerTest, RemindLaterCountsCalendarDaysAcrossTheClockChange) {
  // The zone decides where a calendar day ends, so it has to be set before the reminder is made.
  platform::Locale::setCurrentTimeZone("Europe/Berlin");
  clock->setMilliseconds(1774695600000);  // 28 March 2026, noon in Berlin, the day before summer time
  serve(updateOffer({{"option", 1}, {"popuptype", 0}, {"reminder", 1}}));
  check();
  tap("Later");
  // The clocks go forward in the night to 29 March, so noon to noon is 23 hours. A reminder
  // counted as 24 hours would still hide the offer one second later.
  advance(std::chrono::hours(23));
  check();
  EXPECT_FALSE(shownAlert()) << "the reminder holds until strictly after its time";
  advance(std::chrono::seconds(1));
  check();
  EXPECT_TRUE(shownAlert()) << "noon of the next day came 23 hours later";
}

// With toforce 2, the first two checks still offer Later; after it was tapped twice, the third
// check leaves just Update.
TEST_F(UpdateManagerTest, TwoRemindersOfOneVersionForceTheUpdate) {
  serve(updateOffer({{"option", 2}, {"popuptype", 0}, {"reminder", 1}, {"toforce", 2}}));
  for (int reminder = 0; reminder < 2; ++reminder) {
    check();
    EXPECT_EQ(actionTitles(), (std::vector<std::string>{"Update", "Later"}));
    tap("Later");
    // Goes past the one-day reminder, so the next check is not held back by it.
    advance(std::chrono::hours(25));
  }
  check();
  EXPECT_EQ(actionTitles(), std::vector<std::string>{"Update"});
  // The offer is still served with option 2; the manager itself has raised it to 3, the value a
  // forced offer is served with.
  EXPECT_EQ(manager().option(), 3);
}

TEST_F(UpdateManagerTest, ForcedUpdateOpensTheStoreAndComesBack) {
  // The address is wrapped in spaces and tabs to show that they are trimmed before it is opened.
  serve(updateOffer({{"option", 3}, {"popuptype", 0}, {"storeurl", " \thttps://apps.kelo.test/app/pad\t "}}));
  check();
  tap("Update");
  EXPECT_EQ(platform::ui::Application::shared().openedURLs().back().absoluteString(), "https://apps.kelo.test/app/pad");
  // A forced offer cannot be left by tapping its button: the alert is up again after the store was
  // opened.
  EXPECT_TRUE(shownAlert());
  EXPECT_EQ(kanalytics::KAKeyChainWrapper::keyChainStore().storeNumberForKey(KAUpdateManager::kUpdateIdKey), 77);
  // Three reports are due: the first showing, the tap, and the second showing of the alert that
  // came back.
  pumpUntil([&] { return statistics().size() == 3; });
  auto sent = statistics();  // sent side by side, so in either order
  std::ranges::sort(sent);
  EXPECT_EQ(sent, (std::vector<std::string>{"download", "impression", "impression"}));
}

TEST_F(UpdateManagerTest, EmptyStoreAddressUsesTheStoreLookupOnlyInDebugModeOne) {
  server().setTrackViewUrl("https://apps.kelo.test/app/pad?id=1");
  serve(updateOffer({{"option", 1}, {"popuptype", 0}, {"storeurl", ""}}));
  // Both modes run before anything is counted. Exactly one opened address at the end therefore
  // means that mode 0 opened none and mode 1 opened the one from the lookup.
  for (const std::int64_t debugMode : {0, 1}) {
    kanalytics::KAEngine::getInstance().setDebugMode(debugMode);
    // Clears the stored id and any skip, so the second round starts from the same state as the
    // first.
    kanalytics::KAKeyChainWrapper::keyChainStore().storeRemoveItemForKey(KAUpdateManager::kUpdateIdKey);
    manager().resetSkipUpdate();
    check();
    tap("Update");
  }
  // The address comes from a further request to the server, so it can arrive after the tap has
  // been handled.
  pumpUntil([] { return !platform::ui::Application::shared().openedURLs().empty(); });
  EXPECT_EQ(platform::ui::Application::shared().openedURLs().size(), 1u);
  EXPECT_EQ(platform::ui::Application::shared().openedURLs().back().absoluteString(),
            "https://apps.kelo.test/app/pad?id=1");
}

TEST_F(UpdateManagerTest, OfflineUsesTheLastInformationOrAnswersNone) {
  kanalytics::KANetworking::sharedManager().setIsReachableViaWifi(false);
  // Nothing has been fetched yet, so there is no earlier information to fall back on.
  EXPECT_FALSE(check());
  kanalytics::KANetworking::sharedManager().setIsReachableViaWifi(true);
  serve(updateOffer({{"option", 1}, {"popuptype", 0}}));
  check();
  // Takes the first alert away, so the buttons read at the end belong to the one made from the
  // restored information.
  root_->dismiss(false);
  waitUntilIdle();
  manager().reset();  // nothing in memory, as in a new process
  kanalytics::KANetworking::sharedManager().setIsReachableViaWifi(false);
  const auto restored = check();
  ASSERT_TRUE(restored);
  EXPECT_EQ((*restored)["updateid"], 77);
  EXPECT_EQ(actionTitles(), (std::vector<std::string>{"Update", "Later", "Skip"}));
  // Reachability belongs to a shared object, so it is switched back on once the offline part is
  // done.
  kanalytics::KANetworking::sharedManager().setIsReachableViaWifi(true);
}

TEST_F(UpdateManagerTest, UpdateScreenShowsOnceAndReportsItsButtons) {
  // With popuptype 1 the offer appears in the SDK's own screen inside a navigation controller, so
  // shownAlert() would find nothing here.
  serve(updateOffer({{"option", 1}, {"popuptype", 1}, {"reminder", 2}}));
  check();
  const auto navigation = std::dynamic_pointer_cast<kanalytics::KACustomNavigationController>(root_->presentedViewController());
  ASSERT_TRUE(navigation);
  const auto screen = std::dynamic_pointer_cast<kanalytics::KACustomAlertController>(navigation->children().front());
  ASSERT_TRUE(screen && screen->appUpdateAlert());
  EXPECT_EQ(screen->appUpdateAlert()->titleLabel()->text(), "New");
  check();
  // Compares the controllers themselves: a new screen with the same content would fail.
  EXPECT_EQ(root_->presentedViewController(), navigation) << "no second screen";
  // The button is a view on the screen and not an alert action, so tap() from the fixture cannot
  // be used.
  const auto tapped = platform::ui::ScreenDriver().tap(platform::ui::ViewQuery::any("Later"));
  ASSERT_TRUE(tapped.succeeded()) << tapped.failureReason();
  waitUntilIdle();
  EXPECT_FALSE(root_->presentedViewController());
  pumpUntil([&] { return statistics().size() == 2; });
  // Just one impression, although check() ran twice: the second call showed nothing new.
  EXPECT_EQ(statistics(), (std::vector<std::string>{"impression", "later"}));
}

// A phone gets the full screen with no preferred size, a pad a form sheet of 414 by 740, the size
// the default settings theme answers.
TEST_F(UpdateManagerTest, OnAPadTheUpdateScreenIsASheetOfTheSettingsThemesSize) {
  using platform::ui::ModalPresentationStyle;
  struct Case {
    platform::ui::UserInterfaceIdiom idiom;
    ModalPresentationStyle style;
    platform::ui::Size preferredSize;
  };
  serve(updateOffer({{"option", 1}, {"popuptype", 1}}));
  auto& application = platform::ui::Application::shared();
  for (const auto& row : {Case{platform::ui::UserInterfaceIdiom::phone, ModalPresentationStyle::overFullScreen, {}},
                          Case{platform::ui::UserInterfaceIdiom::pad, ModalPresentationStyle::formSheet, {414, 740}}}) {
    auto device = application.device();
    device.idiom = row.idiom;
    // The device must be changed before check(), which builds and presents the screen.
    application.setDevice(device);
    check();
    const auto navigation = root_->presentedViewController();
    ASSERT_TRUE(navigation);
    EXPECT_EQ(navigation->modalPresentationStyle(), row.style);
    EXPECT_EQ(navigation->preferredContentSize(), row.preferredSize);
    // Without this the next row would still find the screen of the row before it.
    root_->dismiss(false);
    waitUntilIdle();
  }
}

TEST_F(UpdateManagerTest, ASceneBackInTheForegroundPromptsAgainFromTheOfferInHand) {
  serve(updateOffer({{"option", 1}, {"popuptype", 0}}));
  check();
  auto& application = platform::ui::Application::shared();
  for (const auto* version : {"12.4", "17.0"}) {
    // Removes the alert of the previous step, so an alert found below can only come from the
    // return to the foreground.
    root_->dismiss(false);
    waitUntilIdle();
    ASSERT_FALSE(shownAlert());
    auto device = application.device();
    device.systemVersion = version;
    application.setDevice(device);
    kanalytics::KAEngine::getInstance().sceneWillEnterForeground();
    waitUntilIdle();
    // Scenes, and so this prompt, exist from system 13 on.
    EXPECT_EQ(static_cast<bool>(shownAlert()), std::string(version) == "17.0") << version;
  }
  // The count covers the whole test, so the single request is the one made by check() at the
  // start.
  EXPECT_EQ(requestsTo("getupdateinfo"), 1u) << "the offer in hand, not a new fetch";
}

// An offer on screen, the platform alert, the SDK's update screen or the unsupported-version
// alert, is not asked again as the scene comes back to the front.
TEST_F(UpdateManagerTest, AnOfferOnScreenIsNotAskedAgainFromTheFront) {
  // Each offer puts up a different kind of controller, so the test compares what root_ presents
  // and does not use shownAlert().
  const json offers[] = {updateOffer({{"option", 1}, {"popuptype", 0}}), updateOffer({{"option", 1}, {"popuptype", 1}}),
                         updateOffer({}, {{"issupported", false}, {"alerttype", 1}})};
  for (const auto& offer : offers) {
    SCOPED_TRACE(offer.dump());
    serve(offer);
    check();
    const auto shown = root_->presentedViewController();
    ASSERT_TRUE(shown);
    kanalytics::KAEngine::getInstance().sceneWillEnterForeground();
    waitUntilIdle();
    EXPECT_EQ(root_->presentedViewController(), shown);
    // A second offer could also be stacked on the first one, which would leave the controller
    // presented by root_ unchanged.
    EXPECT_FALSE(shown->presentedViewController()) << "no second offer over the first";
    root_->dismiss(false);
    waitUntilIdle();
  }
}

TEST_F(UpdateManagerTest, FirstActivationInANewVersionReportsTheChosenUpdate) {
  // The file has to be written before the bundle is made the main one, so that the app counts as
  // version 3.0.
  std::ofstream(sdk.appBundle / "Info.plist")
      << "<plist><dict><key>CFBundleIdentifier</key><string>com.kelo.inhouse.keyvant</string>"
         "<key>CFBundleShortVersionString</key><string>3.0</string></dict></plist>";
  platform::Bundle::setMain(platform::Bundle(sdk.appBundle));
  auto& store = kanalytics::KAKeyChainWrapper::keyChainStore();
  // The stored version differs from the bundle's 3.0, which makes this activation the first one in
  // a new version. The id set below stands for the update the user chose.
  store.storeSetString("2.1", "kJU_PreviousAppVersion");
  store.storeSetNumber(77, KAUpdateManager::kUpdateIdKey);
  kanalytics::KAEngine::getInstance().applicationDidBecomeActive();
  pumpUntil([&] { return !server().updateStatistics().empty(); });
  const auto query = server().updateStatistics().front();
  EXPECT_NE(query.find("updateId=77&action=updated"), std::string::npos) << query;
  EXPECT_NE(query.find("previousversion=2.1"), std::string::npos) << query;
  // The id is used up by the report and the stored version moves on to 3.0, so a further
  // activation finds no update left to report.
  EXPECT_FALSE(store.storeNumberForKey(KAUpdateManager::kUpdateIdKey));
  EXPECT_EQ(store.storeStringForKey("kJU_PreviousAppVersion"), "3.0");
}

TEST_F(UpdateManagerTest, AnAnswerNestedBeyondTheBoundIsNoInformation) {
  const auto deep = keyvanttest::nestedJSONArrays(8000);
  const std::string offer = updateOffer({{"option", 1}, {"popuptype", 0}}).dump();
  // Cuts off the closing brace of the offer, adds one more member and closes it again: {"a":1}
  // would become {"a":1,"more":[[...]]}.
  const std::string offerWithDeepMember = offer.substr(0, offer.size() - 1) + R"(,"more":)" + deep + "}";
  struct Case {
    const char* name;
    std::string answer;
  };
  // The nesting sits at three depths of the answer. In the last case the outer JSON is flat and
  // the arrays hide inside the result string, so the bound must hold for the second parse too.
  const Case cases[] = {
      {"the answer itself", deep},
      {"a member beside the information",
       R"({"status": 2000, "more": )" + deep + R"(, "result": )" + json(offer).dump() + "}"},
      {"the information's text", json{{"status", 2000}, {"result", offerWithDeepMember}}.dump()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    serveText(c.answer);
    EXPECT_FALSE(check());
    EXPECT_FALSE(shownAlert());
  }
  // The counterpart: the same offer without the deep member is accepted, so it was the nesting
  // that made the cases above fail.
  serveText(json{{"status", 2000}, {"result", offer}}.dump());
  EXPECT_TRUE(check()) << "the same offer within the bound";
}

TEST_F(UpdateManagerTest, AStoreLookupNestedBeyondTheBoundFindsNothing) {
  const auto lookUp = [&] {
    // Flag and result are shared with the completion, so they outlive this call if it comes late.
    // The flag is atomic and set after the result, so whoever sees it set can read the result.
    auto done = std::make_shared<std::atomic<bool>>(false);
    auto found = std::make_shared<std::optional<std::string>>();
    kanalytics::KAAppStoreLookup::lookUpTrackViewUrl([done, found](std::optional<std::string> trackViewUrl) {
      *found = std::move(trackViewUrl);
      *done = true;
    });
    EXPECT_TRUE(pumpUntil([&] { return done->load(); }));
    return *found;
  };
  for (const auto* more : {"[]", "deep"}) {
    // The captured pointer refers to a string literal, which stays valid for as long as the
    // handler does.
    kelo.analytics().handle("GET", "/lookup", [more](const localkelo::RecordedRequest&) {
      localkelo::Response response;
      response.body =
          R"({"resultCount": 1, "results": [{"trackViewUrl": "https://apps.kelo.test/app/pad", "more": )" +
          (std::string(more) == "deep" ? keyvanttest::nestedJSONArrays(8000) : std::string(more)) + "}]}";
      return response;
    });
    // The address is present and readable in both answers; the deep member beside it is enough to
    // make the whole lookup find nothing.
    EXPECT_EQ(lookUp(), std::string(more) == "deep"
                            ? std::nullopt
                            : std::optional<std::string>("https://apps.kelo.test/app/pad"))
        << more;
  }
}

TEST_F(UpdateManagerTest, ACountBeyondTheIntegersNeverForcesTheUpdate) {
  // These values lie outside the range of a 64-bit integer, about 9.2e18 either way, so a plain
  // conversion to an integer would be undefined.
  for (const double toforce : {1.3e26, -1.3e26, 1e300}) {
    SCOPED_TRACE(toforce);
    // Each value starts with no reminders counted, so one from the round before cannot influence
    // the buttons.
    manager().resetReminders();
    serve(updateOffer({{"option", 1}, {"popuptype", 0}, {"reminder", 1}, {"toforce", toforce}}));
    check();
    tap("Later");
    advance(std::chrono::hours(25));
    check();
    // After one reminder, the offer still has all three buttons; a count taken as reached would
    // have left just Update.
    EXPECT_EQ(actionTitles(), (std::vector<std::string>{"Update", "Later", "Skip"}));
    // Closes the alert, so the next value does not start with this one on screen.
    tap("Later");
  }
}

// The host's own update screen reports its actions: only a forced offer of an update the user
// chose to install is reported, with the id stored when the user chose it.
TEST_F(UpdateManagerTest, TheHostsOwnUpdateScreenReportsOnlyAChosenForcedUpdate) {
  struct Action {
    std::uint64_t number;
    const char* word;
  };
  // The number 9 has no word of its own: its report is still sent, with an empty action.
  const Action actions[] = {{1, "impression"}, {2, "download"}, {3, "later"}, {4, "ignore"}, {9, ""}};
  // The missing value leaves the option out of the details altogether, and such an offer is not
  // reported either.
  const std::optional<int> options[] = {3, 2, std::nullopt};
  auto& store = kanalytics::KAKeyChainWrapper::keyChainStore();
  auto& application = platform::ui::Application::shared();
  for (const auto& option : options) {
    for (const auto& action : actions) {
      for (const bool withId : {true, false}) {
        SCOPED_TRACE(testing::Message() << "option " << option.value_or(-1) << ", action " << action.number
                                        << (withId ? ", with id" : ", without id"));
        json details = {{"storeurl", " \thttps://apps.kelo.test/app/pad\t "}, {"reminder", 2}};
        if (option) details["option"] = *option;
        manager().resetReminders();
        if (withId) {
          // Differs from the 77 in the offer, so a report with 88 proves that the id was taken
          // from the key chain.
          store.storeSetNumber(88, KAUpdateManager::kUpdateIdKey);
        } else {
          store.storeRemoveItemForKey(KAUpdateManager::kUpdateIdKey);
        }
        // Reports and opened addresses pile up over the loops, so each round compares the growth
        // and not the totals.
        const auto sent = server().updateStatistics().size();
        const auto opened = application.openedURLs().size();
        kanalytics::KAnalytics::setAppUpdateAction(action.number, updateOffer(details));
        // An absent option compares unequal to 3, so it needs no case of its own. Of the 30
        // combinations, the five with option 3 and a stored id are reported.
        const bool reported = option == 3 && withId;
        if (reported) {
          ASSERT_TRUE(pumpUntil([&] { return server().updateStatistics().size() == sent + 1; }));
          EXPECT_NE(server().updateStatistics().back().find("updateId=88&action="), std::string::npos);
          EXPECT_EQ(statistics().back(), action.word);
        }
        // Also waits in the rounds that expect no report, so one sent by mistake would arrive
        // before the count is compared.
        ASSERT_TRUE(waitUntilIdle());
        EXPECT_EQ(server().updateStatistics().size(), sent + (reported ? 1 : 0));
        EXPECT_EQ(application.openedURLs().size(), opened + (reported && action.number == 2 ? 1 : 0));
        if (application.openedURLs().size() > opened) {
          EXPECT_EQ(application.openedURLs().back().absoluteString(), "https://apps.kelo.test/app/pad");
        }
        // A reported "later" starts the two-day reminder and holds the offer back; in each other
        // round nothing was recorded, and the offer may be shown.
        EXPECT_EQ(manager().shouldRemindForUpdate("3.0"), !(reported && action.number == 3));
      }
    }
  }
}

}  // namespace
}  // namespace kanalyticstest
