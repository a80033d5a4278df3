/*
 * Drives the shared application object through launch, background, push, links, device changes and
 * windows, and checks who is told what and in which order. Life cycle tests use a delegate that
 * turns its calls into strings, often with the app state at that moment, so that a whole sequence
 * is checked by comparing one list. Screen tests do the same with a journal that several screens
 * write to. The application object outlives a single test, and answers to open() arrive only after
 * drainMain().
 */
#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/foundation/Error.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/Application.h"
#include "platform/ui/ApplicationDelegate.h"
#include "platform/ui/AssetCatalog.h"
#include "platform/ui/Font.h"
#include "platform/ui/FontManager.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"
#include "tests/platform/ui/RecordingScreen.h"
#include "tests/platform/ui/UiFixture.h"

namespace ui = platform::ui;

namespace {

// Writes down the entry points it is called through, in order. The state is read during the call,
// so the text tells whether the app changes state before or after informing its delegate.
class RecordingAppDelegate : public ui::ApplicationDelegate {
 public:
  bool didFinishLaunching(ui::Application& app, const nlohmann::json& options) override {
    // A missing "source" leaves an empty part, as in "launch::inactive". The options must be a
    // JSON object, because value() throws on other kinds.
    calls.push_back("launch:" + options.value("source", std::string()) + ":" + state(app));
    return true;
  }
  void willEnterForeground(ui::Application& app) override {
    calls.push_back("willEnterForeground:" + state(app));
  }
  void didBecomeActive(ui::Application& app) override { calls.push_back("didBecomeActive:" + state(app)); }
  void willResignActive(ui::Application& app) override { calls.push_back("willResignActive:" + state(app)); }
  void didEnterBackground(ui::Application& app) override {
    calls.push_back("didEnterBackground:" + state(app));
  }
  void didRegisterForRemoteNotifications(ui::Application&, const platform::Data& token) override {
    calls.push_back("token:" + platform::stringFromData(token));
  }
  void didFailToRegisterForRemoteNotifications(ui::Application&, const platform::Error& error) override {
    calls.push_back("registrationFailed:" + std::to_string(error.code));
  }
  void didReceiveRemoteNotification(ui::Application& app, const nlohmann::json& userInfo,
                                    std::function<void(ui::BackgroundFetchResult)>) override {
    // dump() without arguments writes compact JSON, which is why the expected text has no spaces
    // inside the braces.
    calls.push_back("push " + userInfo.dump() + ":" + state(app));
  }

  static std::string state(ui::Application& app) {
    // Has no default label, so a compiler can warn when a state is added. The "?" after the switch
    // only serves a value outside the three.
    switch (app.applicationState()) {
      case ui::ApplicationState::active:
        return "active";
      case ui::ApplicationState::inactive:
        return "inactive";
      case ui::ApplicationState::background:
        return "background";
    }
    return "?";
  }

  std::vector<std::string> calls;
};

class UiApplication : public uitest::UiFixture {
 protected:
  // A reference to the one shared application, so what a test sets here is set for the whole
  // process.
  ui::Application& app = ui::Application::shared();
  // The test framework builds a new fixture for every test, so the list of calls starts empty each
  // time.
  std::shared_ptr<RecordingAppDelegate> delegate = std::make_shared<RecordingAppDelegate>();
};

TEST_F(UiApplication, LifeCycleCallsTheDelegateInThePlatformsOrder) {
  app.setDelegate(delegate);
  EXPECT_TRUE(app.launch({{"source", "icon"}}));
  app.enterBackground();
  // Going to the background twice must tell the delegate only once; the list below has a single
  // pair of entries for both calls.
  app.enterBackground();
  app.enterForeground();
  // willResignActive still reads "active", so the state changes after that call, while
  // didEnterBackground already reads "background". On the way back the app passes through inactive
  // before it is active again.
  EXPECT_EQ(delegate->calls, (std::vector<std::string>{
                                 "launch:icon:inactive",
                                 "didBecomeActive:active",
                                 "willResignActive:active",
                                 "didEnterBackground:background",
                                 "willEnterForeground:inactive",
                                 "didBecomeActive:active",
                             }));
}

TEST_F(UiApplication, LifeCycleNotificationsFollowTheDelegatesEntryPoints) {
  app.setDelegate(delegate);
  std::vector<platform::NotificationToken> observations;
  for (const char* name :
       {ui::Application::kDidFinishLaunchingNotification, ui::Application::kDidBecomeActiveNotification,
        ui::Application::kWillResignActiveNotification, ui::Application::kDidEnterBackgroundNotification,
        ui::Application::kWillEnterForegroundNotification, ui::Application::kWillTerminateNotification,
        ui::Application::kDidReceiveMemoryWarningNotification}) {
    // Observers write to the same list as the delegate, so the order between a delegate call and
    // its notification can be checked. Passing &app limits them to notifications posted for this
    // application.
    observations.push_back(platform::NotificationCenter::defaultCenter().addObserver(
        name, &app, [this](const platform::Notification& posted) {
          delegate->calls.push_back(posted.name + ":" + RecordingAppDelegate::state(app));
        }));
  }
  app.launch({{"source", "icon"}});
  app.enterBackground();
  app.enterForeground();
  // The recording delegate overrides nothing for a memory warning or for termination, so these two
  // steps show up as notifications alone.
  app.receiveMemoryWarning();
  app.terminate();
  EXPECT_EQ(delegate->calls, (std::vector<std::string>{
                                 "launch:icon:inactive",
                                 "ApplicationDidFinishLaunchingNotification:inactive",
                                 "didBecomeActive:active",
                                 "ApplicationDidBecomeActiveNotification:active",
                                 "willResignActive:active",
                                 "ApplicationWillResignActiveNotification:active",
                                 "didEnterBackground:background",
                                 "ApplicationDidEnterBackgroundNotification:background",
                                 "willEnterForeground:inactive",
                                 "ApplicationWillEnterForegroundNotification:inactive",
                                 "didBecomeActive:active",
                                 "ApplicationDidBecomeActiveNotification:active",
                                 "ApplicationDidReceiveMemoryWarningNotification:active",
                                 "ApplicationWillTerminateNotification:active",
                             }));
}

TEST_F(UiApplication, DefaultEntryPointsStillAnswerTheirCompletions) {
  // Uses the base class as it is, to see what an app gets that overrides nothing.
  app.setDelegate(std::make_shared<ui::ApplicationDelegate>());
  std::optional<ui::BackgroundFetchResult> fetched;
  app.handleRemoteNotification({{"aps", {{"badge", 1}}}},
                               [&](ui::BackgroundFetchResult result) { fetched = result; });
  // An empty optional is not equal to noData, so this also proves that the completion ran, and
  // that it ran before the call returned, as nothing has been drained.
  EXPECT_EQ(fetched, ui::BackgroundFetchResult::noData);
  std::optional<bool> shortcutHandled;
  ui::ShortcutItem item;
  item.type = "open";
  app.handleShortcutItem(item, [&](bool handled) { shortcutHandled = handled; });
  // Comparing with false requires a value to be there; an unanswered completion would leave the
  // optional empty and fail.
  EXPECT_EQ(shortcutHandled, false);
  EXPECT_FALSE(app.handleOpenURL(*platform::URL::make("keyvant://open"), nlohmann::json::object()));
}

TEST_F(UiApplication, OpensOnlyURLsWhoseSchemeAnAppHandles) {
  // Six of these seven can be opened, which is the count expected of openedURLs() below. The
  // "mailer" scheme is the one refused, until it is installed.
  const struct {
    const char* url;
    bool openable;
  } cases[] = {
      {"https://example.test/help", true},
      {ui::Application::kOpenSettingsURLString, true},
      // The phone's own call prompt and dialler, its mail app and its store.
      {"telprompt:+15550100", true},
      {"tel:+15550100", true},
      {"mailto:ann@kelo.test", true},
      {"itms-apps://apps.kelo.test/app/bars/id1", true},
      {"mailer://compose", false},
  };
  for (const auto& [text, openable] : cases) {
    // The result of make() is dereferenced without a check, so each text in the table has to be a
    // valid URL.
    auto url = *platform::URL::make(text);
    EXPECT_EQ(app.canOpenURL(url), openable) << text;
    std::optional<bool> answered;
    app.open(url, nlohmann::json::object(), [&](bool success) { answered = success; });
    // Asks whether an answer has come at all, not whether it is false: after a refusal the
    // optional holds false and would still count as answered.
    EXPECT_FALSE(answered) << "the answer comes on a later turn";
    drainMain();
    // Refused URLs get an answer too: "mailer" must yield false here rather than stay empty.
    EXPECT_EQ(answered, openable) << text;
  }
  // Refused URLs are not recorded, and the opened ones keep their order, so index 1 is the
  // settings URL from the second row. The assertion stops the test before a bad index is read.
  ASSERT_EQ(app.openedURLs().size(), 6U);
  EXPECT_EQ(app.openedURLs()[1].absoluteString(), ui::Application::kOpenSettingsURLString);

  app.installURLScheme("mailer");
  EXPECT_TRUE(app.canOpenURL(*platform::URL::make("mailer://compose")));

  // A pad places no calls.
  auto pad = app.device();
  // device() gives a copy, so changing the idiom has no effect until the facts are handed back
  // through setDevice().
  pad.idiom = ui::UserInterfaceIdiom::pad;
  app.setDevice(pad);
  for (const char* text : {"telprompt:+15550100", "tel:+15550100"})
    EXPECT_FALSE(app.canOpenURL(*platform::URL::make(text))) << text;
  EXPECT_TRUE(app.canOpenURL(*platform::URL::make("mailto:ann@kelo.test")));
}

TEST_F(UiApplication, DeviceFactsReadOnAnotherThreadAreNeverHalfReplaced) {
  // Names past the short-string buffer, so that a torn copy reads freed text.
  ui::DeviceFacts phone;
  phone.model = "Phone of the long-named kind for this test";
  phone.systemVersion = "17.0 (build of the long-named kind)";
  ui::DeviceFacts pad;
  pad.model = "Pad of the long-named kind for this very test";
  pad.systemVersion = "16.4 (build of the long-named kind too)";
  pad.idiom = ui::UserInterfaceIdiom::pad;
  app.setDevice(phone);

  std::atomic<bool> stop = false;
  std::atomic<int> reads = 0;
  std::atomic<int> torn = 0;
  // Reads without a pause while the main thread swaps the facts; any mixture of two sets of facts
  // counts as torn.
  std::thread reader([&] {
    while (!stop) {
      const auto facts = app.device();
      // The default facts are allowed besides the two devices, because the loop below also calls
      // reset().
      if (facts != phone && facts != pad && facts != ui::DeviceFacts{}) ++torn;
      ++reads;
    }
  });
  while (reads == 0) std::this_thread::yield();
  // Waiting for the first read before this loop keeps the 500 rounds from finishing before the
  // reader has started.
  for (int round = 0; round < 500; ++round) {
    // Even rounds set the pad and odd ones the phone, so the facts keep changing. Round 0 and
    // every fiftieth after it add a reset, ten in all.
    app.setDevice(round % 2 ? phone : pad);
    if (round % 50 == 0) app.reset();
  }
  stop = true;
  // Joined before the count is read; a thread still joinable when destroyed would end the process.
  reader.join();
  EXPECT_EQ(torn, 0);
}

TEST_F(UiApplication, RemoteNotificationRegistrationGoesThroughTheRegistrar) {
  app.setDelegate(delegate);
  int requests = 0;
  // Takes the place of the system's push service: it counts requests and answers none, so the test
  // decides when an error or a token arrives.
  app.setRemoteNotificationRegistrar([&] { ++requests; });
  app.registerForRemoteNotifications();
  EXPECT_EQ(requests, 1);
  // Asking is not enough to be registered; that takes a token, as the steps below show.
  EXPECT_FALSE(app.isRegisteredForRemoteNotifications());

  // A failure reaches the delegate with its code but leaves the app unregistered and without a
  // token.
  app.handleRegistrationError(platform::Error("push", 3000));
  EXPECT_FALSE(app.isRegisteredForRemoteNotifications());
  EXPECT_FALSE(app.remoteNotificationDeviceToken());
  app.handleDeviceToken(platform::dataFromString("abc"));
  EXPECT_TRUE(app.isRegisteredForRemoteNotifications());
  EXPECT_EQ(app.remoteNotificationDeviceToken(), platform::dataFromString("abc"));
  EXPECT_EQ(delegate->calls, (std::vector<std::string>{"registrationFailed:3000", "token:abc"}));
}

// A tapped notification brings the app in the background to the front; its payload arrives
// between the two moments, while the app is still inactive. An app in front has no tap to take.
TEST_F(UiApplication, ATappedNotificationBringsTheAppToTheFrontWithItsPayload) {
  app.setDelegate(delegate);
  app.launch(nlohmann::json::object());
  // The app is active after launch, so the tap is refused.
  EXPECT_FALSE(app.handleNotificationTap({{"rfid", "a=1"}}));
  app.enterBackground();
  // Drops the calls from launching and going to the background, so that only those caused by the
  // tap are compared.
  delegate->calls.clear();

  EXPECT_TRUE(app.handleNotificationTap({{"rfid", "a=1"}}));
  EXPECT_EQ(delegate->calls,
            (std::vector<std::string>{"willEnterForeground:inactive", "push {\"rfid\":\"a=1\"}:inactive",
                                      "didBecomeActive:active"}));
}

TEST_F(UiApplication, TheKeyWindowIsTheLastMadeKeyAndWindowsAreHeldWeakly) {
  auto first = std::make_shared<ui::Window>();
  auto second = std::make_shared<ui::Window>();
  first->makeKeyAndVisible();
  second->makeKeyAndVisible();
  // Making the first window key again moves the key status but neither reorders the list nor adds
  // the window twice.
  first->makeKeyAndVisible();
  EXPECT_TRUE(first->isKeyWindow());
  EXPECT_FALSE(second->isKeyWindow());
  EXPECT_EQ(app.windows(), (std::vector<std::shared_ptr<ui::Window>>{first, second}));

  // Releases the only strong reference. The key status does not pass to the remaining window;
  // there is simply no key window.
  first.reset();
  EXPECT_EQ(app.keyWindow(), nullptr);
  EXPECT_EQ(app.windows(), (std::vector<std::shared_ptr<ui::Window>>{second}));
}

// Keeps the earlier traits from every change it is told of, so the length of the list is also the
// number of changes.
class TraitRecordingView : public ui::View {
 public:
  void traitCollectionDidChange(const ui::TraitCollection& previous) override {
    seenPrevious.push_back(previous);
  }
  std::vector<ui::TraitCollection> seenPrevious;
};

TEST_F(UiApplication, AppearanceChangesReachTheScreensAndViewsWhoseTraitsChanged) {
  auto journal = uitest::makeJournal();
  auto follows = std::make_shared<uitest::RecordingScreen>("follows", journal);
  auto forcedLight = std::make_shared<uitest::RecordingScreen>("forcedLight", journal);
  // This style outranks the app's, so neither this screen nor the views below it should see a
  // change when the app turns dark.
  forcedLight->setOverrideUserInterfaceStyle(ui::UserInterfaceStyle::light);
  auto followingView = std::make_shared<TraitRecordingView>();
  auto lightView = std::make_shared<TraitRecordingView>();
  // The application holds windows weakly, so this variable is what keeps the window alive during
  // the test.
  auto window = showInKeyWindow(follows);
  follows->view()->addSubview(followingView);
  // Screens and views form separate trees: this line joins the screens and the next one joins
  // their views, so that lightView sits below both.
  follows->addChild(forcedLight);
  follows->view()->addSubview(forcedLight->view());
  forcedLight->view()->addSubview(lightView);
  // Drops the entries from loading and appearing, so that only trait changes remain.
  journal->clear();

  app.setUserInterfaceStyle(ui::UserInterfaceStyle::dark);
  EXPECT_EQ(*journal, (std::vector<std::string>{"follows.traits"}));
  ASSERT_EQ(followingView->seenPrevious.size(), 1U);
  EXPECT_EQ(followingView->seenPrevious[0].userInterfaceStyle, ui::UserInterfaceStyle::light);
  EXPECT_EQ(followingView->traitCollection().userInterfaceStyle, ui::UserInterfaceStyle::dark);
  EXPECT_TRUE(lightView->seenPrevious.empty());
  EXPECT_EQ(lightView->traitCollection().userInterfaceStyle, ui::UserInterfaceStyle::light);

  // Setting the style that is already in force must reach nobody, so the journal stays at one
  // entry.
  app.setUserInterfaceStyle(ui::UserInterfaceStyle::dark);
  EXPECT_EQ(journal->size(), 1U);
}

TEST_F(UiApplication, ReplacingTheRootDiscardsTheOldScreenAndShowsTheNewOne) {
  auto journal = uitest::makeJournal();
  auto first = std::make_shared<uitest::RecordingScreen>("first", journal);
  auto second = std::make_shared<uitest::RecordingScreen>("second", journal);
  auto window = showInKeyWindow(first);
  EXPECT_EQ(*journal, (std::vector<std::string>{"first.load", "first.willAppear", "first.didAppear"}));
  EXPECT_EQ(first->view()->frame(), window->bounds());
  journal->clear();

  // The old screen has to be gone completely before the new one even loads; "second.load" appears
  // only now because a screen loads its view when it is first needed.
  window->setRootViewController(second);
  EXPECT_EQ(*journal, (std::vector<std::string>{"first.willDisappear", "first.didDisappear", "second.load",
                                                "second.willAppear", "second.didAppear"}));
  EXPECT_EQ(first->view()->window(), nullptr);
  // The new root's view takes the first place among the window's subviews, below any others.
  EXPECT_EQ(window->subviews().front(), second->view());
}

TEST_F(UiApplication, ResetForgetsTheLaunchedApp) {
  app.setDelegate(delegate);
  app.launch(nlohmann::json::object());
  // Each property is first moved away from its default, so that the checks after reset() cannot
  // pass by accident.
  app.setApplicationIconBadgeNumber(4);
  app.installURLScheme("mailer");
  // This local variable hides the fixture's own member of the same name, which other tests use for
  // its path.
  auto device = app.device();
  device.idiom = ui::UserInterfaceIdiom::pad;
  app.setDevice(device);

  app.reset();
  EXPECT_EQ(app.delegate(), nullptr);
  EXPECT_EQ(app.applicationState(), ui::ApplicationState::inactive);
  EXPECT_EQ(app.applicationIconBadgeNumber(), 0);
  EXPECT_FALSE(app.canOpenURL(*platform::URL::make("mailer://x")));
  // The idiom in the traits comes from the device facts, so this shows that the pad set above was
  // dropped too.
  EXPECT_EQ(app.traitCollection().userInterfaceIdiom, ui::UserInterfaceIdiom::phone);
}

TEST_F(UiApplication, TheWindowSceneReportsItsMomentsFromSystem13On) {
  for (const char* version : {"12.4", "13.0"}) {
    // Every pass has to start from an app that has not launched. The version is set after the
    // reset, which would drop it, and before the launch, which is the first step to be observed.
    app.reset();
    auto device = app.device();
    device.systemVersion = version;
    app.setDevice(device);
    std::vector<std::string> posted;
    // Declared after the list of names, so the tokens are destroyed before the list that their
    // callbacks write to.
    std::vector<platform::NotificationToken> observations;
    for (const char* name :
         {ui::Application::kSceneWillEnterForegroundNotification, ui::Application::kSceneDidEnterBackgroundNotification,
          ui::Application::kWillEnterForegroundNotification, ui::Application::kDidEnterBackgroundNotification,
          ui::Application::kDidFinishLaunchingNotification}) {
      observations.push_back(platform::NotificationCenter::defaultCenter().addObserver(
          name, &app, [&posted](const platform::Notification& notification) { posted.push_back(notification.name); }));
    }
    app.launch(nlohmann::json::object());
    app.enterBackground();
    app.enterForeground();
    const std::vector<std::string> withoutScenes = {"ApplicationDidFinishLaunchingNotification",
                                                    "ApplicationDidEnterBackgroundNotification",
                                                    "ApplicationWillEnterForegroundNotification"};
    // With scenes, launching also reports the scene entering the foreground, though the app itself
    // reports no such thing. Going to the background the app's notification comes first; coming
    // back the scene's does.
    const std::vector<std::string> withScenes = {
        "ApplicationDidFinishLaunchingNotification", "SceneWillEnterForegroundNotification",
        "ApplicationDidEnterBackgroundNotification", "SceneDidEnterBackgroundNotification",
        "SceneWillEnterForegroundNotification",      "ApplicationWillEnterForegroundNotification"};
    // Wrapped in a string because the version is a character pointer, and comparing pointers would
    // not compare the text.
    EXPECT_EQ(posted, std::string(version) == "13.0" ? withScenes : withoutScenes) << version;
  }
}

TEST_F(UiApplication, AFontFileRegistersItsFontOnce) {
  auto& fonts = ui::FontManager::shared();
  // The font manager is shared, so fonts left from earlier are dropped first; otherwise the list
  // of files below could hold more than one.
  fonts.reset();
  const auto font = device.path() / "Badge.ttf";
  const auto text = device.path() / "Notes.ttf";
  // The length is given because the bytes begin with a zero, at which a plain C string would end,
  // leaving the file empty. The unnamed stream closes at the end of the statement, so the file is
  // complete before it is registered.
  std::ofstream(font, std::ios::binary) << std::string("\0\1\0\0\0\0", 6);
  std::ofstream(text) << "not a font";
  EXPECT_TRUE(fonts.registerGraphicsFont(font));
  EXPECT_FALSE(fonts.registerGraphicsFont(font));
  // The extension is right but the content is not, so the file is judged by its bytes.
  EXPECT_FALSE(fonts.registerGraphicsFont(text));
  EXPECT_FALSE(fonts.registerGraphicsFont(device.path() / "Missing.ttf"));
  EXPECT_EQ(fonts.registeredFontFiles(), std::vector<std::filesystem::path>{font});
  // The font goes by its file name without the extension.
  EXPECT_TRUE(ui::Font::named("Badge", 12));
  EXPECT_FALSE(ui::Font::named("Notes", 12));
  fonts.reset();
  ui::AssetCatalog::shared().reset();
}

TEST_F(UiApplication, TheLifeCycleHookSeesEveryScreensAppearanceFirst) {
  const auto journal = uitest::makeJournal();
  // The hook is one for all screens. It holds the journal by value, so the journal lives as long
  // as the hook is set.
  ui::ViewController::setLifeCycleHook([journal](ui::ViewController& screen, ui::ViewController::LifeCycleMoment moment,
                                                 bool) {
    journal->push_back("hook " + screen.displayName() +
                       (moment == ui::ViewController::LifeCycleMoment::didAppear ? " appeared" : " leaving"));
  });
  const auto first = std::make_shared<uitest::RecordingScreen>("First", journal);
  const auto second = std::make_shared<uitest::RecordingScreen>("Second", journal);
  first->beginAppearanceTransition(true, false);
  first->endAppearanceTransition();
  // The two transitions overlap: the second screen starts to appear before the first starts to
  // leave, and the hook still has to name the right screen at each moment.
  second->beginAppearanceTransition(true, false);
  first->beginAppearanceTransition(false, false);
  second->endAppearanceTransition();
  // Removed before the last two steps, so their entries come without a hook line; it also keeps
  // the hook from running in later tests.
  ui::ViewController::setLifeCycleHook(nullptr);
  first->endAppearanceTransition();
  second->beginAppearanceTransition(false, false);
  // The hook comes just before didAppear and just before willDisappear. Loading, willAppear and
  // didDisappear have no hook line of their own.
  EXPECT_EQ(*journal, (std::vector<std::string>{"First.load", "First.willAppear", "hook First appeared",
                                                "First.didAppear", "Second.load", "Second.willAppear",
                                                "hook First leaving", "First.willDisappear", "hook Second appeared",
                                                "Second.didAppear", "First.didDisappear", "Second.willDisappear"}));
}

}  // namespace
