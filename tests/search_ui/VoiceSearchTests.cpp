/*
 * Feeds spoken text to the speech recogniser and checks what reaches the voice screen, the search
 * bar and the results screen. The fixture signs a user in, grants both permissions and shows a
 * navigation controller in a window; a test then opens the voice screen from the query bar,
 * through the kit or from its storyboard. Text goes in through speak, time moves through advance,
 * and the outcome is read from the navigation stack and static fields of SearchResultsViewModel.
 * Device, recogniser, audio and application state is shared by the process, so the fixture's
 * destructor resets it.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <utility>

#include "platform/audio/AudioSession.h"
#include "platform/device/DeviceProfile.h"
#include "platform/speech/SpeechRecognizer.h"
#include "platform/ui/AlertController.h"
#include "platform/ui/Application.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ScreenDriver.h"
#include "platform/ui/Window.h"
#include "search_ui/KeloSearchKit.h"
#include "search_ui/SearchKitConfig.h"
#include "search_ui/SearchQueryViewController.h"
#include "search_ui/SearchResults/SearchResultsViewController.h"
#include "search_ui/SearchResults/SearchResultsViewModel.h"
#include "search_ui/Suggestions/QueryVCSearchBar.h"
#include "search_ui/UserPrefManager.h"
#include "search_ui/VoiceSearch/KOSVoiceSearchVC.h"
#include "tests/search_ui/SearchKitFixture.h"
#include "tests/search_ui/SignedInHost.h"

namespace searchkittest {
namespace {

namespace ui = platform::ui;
using platform::device::DeviceProfile;
using platform::device::DeviceSettings;
using platform::device::PermissionStatus;
using platform::speech::SpeechRecognizer;
using searchkit::KOSVoiceSearchVC;
using searchkit::SearchResultsViewModel;
using searchkit::SpeechStatus;
using std::chrono::milliseconds;

constexpr std::int64_t kVoiceUser = 1001;

// Asha signed in with both permissions granted, the host screen in a window.
class VoiceSearchTest : public SearchKitFixture {
 protected:
  // The order matters: permissions first, then a kit with a signed-in adapter, then the user's
  // stored flags, and the window last. The completed flag and the two-entry service order are
  // stored under the id the adapter was given, so they belong to the signed-in user.
  VoiceSearchTest() {
    DeviceProfile::update([](DeviceSettings& settings) {
      settings.speechRecognition.status = PermissionStatus::authorized;
      settings.microphone.status = PermissionStatus::authorized;
    });
    auto config = std::make_shared<searchkit::SearchKitConfig>();
    config->setAuthAdapter(std::make_shared<SignedInAdapter>(std::to_string(kVoiceUser)));
    kit->initialize(config, searchkit::SearchKitBuildType::unspecified);
    searchkit::UserPrefManager::setWidgetDataDownloadCompleted(kVoiceUser);
    searchkit::UserPrefManager::setOrderedServiceListForUser({"all", "quillos"}, kVoiceUser);
    window->setRootViewController(navigation);
    window->makeKeyAndVisible();
    drainMain();
  }
  // An open voice screen is closed by its own button before the recogniser and the audio session
  // are reset; the other way round they would be reset under a screen that may still be listening.
  ~VoiceSearchTest() override {
    if (presentedVoice()) tapVoiceButton(KOSVoiceSearchVC::kCloseButtonIdentifier);
    waitUntilIdle();
    SpeechRecognizer::reset();
    platform::audio::AudioSession::sharedInstance().reset();
    DeviceProfile::reset();
    ui::Application::shared().reset();
  }

  // Null when the screen on top of the stack is not a query screen, so callers assert the result
  // before using it.
  std::shared_ptr<searchkit::SearchQueryViewController> openQueryScreen() {
    kit->openSearchUI(host, nullptr);
    waitUntilIdle();
    return std::dynamic_pointer_cast<searchkit::SearchQueryViewController>(navigation->topViewController());
  }
  // Follows the chain of presented screens from the navigation controller down. At a navigation
  // controller it also looks at what its children present, since a voice screen may hang on a
  // child and not on the chain itself. Null when neither way finds one.
  std::shared_ptr<KOSVoiceSearchVC> presentedVoice() const {
    for (auto screen = std::shared_ptr<ui::ViewController>(navigation); screen; screen = screen->presentedViewController()) {
      if (auto voice = std::dynamic_pointer_cast<KOSVoiceSearchVC>(screen)) return voice;
      if (const auto top = std::dynamic_pointer_cast<ui::NavigationController>(screen)) {
        for (const auto& child : top->viewControllers()) {
          if (auto voice = std::dynamic_pointer_cast<KOSVoiceSearchVC>(child->presentedViewController())) return voice;
        }
      }
    }
    return nullptr;
  }
  // The user speaks once the microphone's audio reaches a running recognition.
  bool speak(const std::string& text, bool isFinal) {
    // Offers the text repeatedly until the recogniser takes it, because recognition may not be
    // running yet right after a tap. False means the wait ended with nobody listening; the drain
    // lets the screen handle what was heard.
    const bool heard = pumpUntil([&] { return SpeechRecognizer::speak(text, isFinal); });
    drainMain();
    return heard;
  }
  // A tap on one of the voice screen's buttons, by the name the screen prints.
  bool tapVoiceButton(const char* identifier) {
    const auto tapped = ui::ScreenDriver().tap(ui::ViewQuery::identifier(identifier));
    EXPECT_TRUE(tapped.succeeded()) << identifier << ": " << tapped.failureReason();
    drainMain();
    return tapped.succeeded();
  }
  // The query screen, and the voice screen its bar's microphone opened over it, once it heard "weekly".
  std::pair<std::shared_ptr<searchkit::SearchQueryViewController>, std::shared_ptr<KOSVoiceSearchVC>>
  listeningFromTheBar() {
    // Any step that fails gives back an empty pair, so a test asserts both pointers before using
    // either.
    const auto screen = openQueryScreen();
    if (!screen || !tapVoiceButton(searchkit::QueryVCSearchBar::kVoiceButtonIdentifier)) return {};
    const auto voice = presentedVoice();
    if (!voice || !speak("weekly", false)) return {};
    return {screen, voice};
  }
  // Null unless the results screen is on top, which is how the tests tell that a search was handed
  // over.
  std::shared_ptr<searchkit::SearchResultsViewController> results() const {
    return std::dynamic_pointer_cast<searchkit::SearchResultsViewController>(navigation->topViewController());
  }

  std::shared_ptr<searchkit::KeloSearchKit> kit = searchkit::KeloSearchKit::sharedInstance();
  // Declared before navigation: members are initialised in declaration order, and navigation takes
  // host as its root.
  std::shared_ptr<ui::ViewController> host = std::make_shared<ui::ViewController>();
  std::shared_ptr<ui::NavigationController> navigation = ui::NavigationController::withRootViewController(host);
  std::shared_ptr<ui::Window> window = std::make_shared<ui::Window>(ui::Rect{0, 0, 375, 812});
};

struct PermissionCase {
  const char* name;
  PermissionStatus speech;
  PermissionStatus microphone;
  SpeechStatus status;
  bool alert;
  // Shows whether the microphone was asked for: notDetermined stays as it is when nobody asks and
  // turns to authorized when the screen does.
  PermissionStatus microphoneAfter;
};

class VoicePermissionTest : public VoiceSearchTest, public ::testing::WithParamInterface<PermissionCase> {};

TEST_P(VoicePermissionTest, DecidesWhetherTheScreenListens) {
  const auto& c = GetParam();
  // Replaces the fixture's grants before the screen exists, so that loading its view meets the
  // permissions of the case.
  DeviceProfile::update([&](DeviceSettings& settings) {
    settings.speechRecognition.status = c.speech;
    settings.microphone.status = c.microphone;
  });
  const auto voice = KOSVoiceSearchVC::vcInstanceFromStoryboard();
  // Loading the view is enough to start the permission decision. The test does not present the
  // screen, so the alert is looked for on the navigation controller.
  voice->view();
  drainMain();
  EXPECT_EQ(voice->status, c.status);
  const auto alert = std::dynamic_pointer_cast<ui::AlertController>(navigation->presentedViewController());
  EXPECT_EQ(alert != nullptr, c.alert);
  if (alert) {
    EXPECT_EQ(alert->title(), "Enable Voice Search");
    ASSERT_EQ(alert->actions().size(), 2u);
    EXPECT_TRUE(ui::ScreenDriver().tapAlertAction("Settings").succeeded());
    drainMain();
    // Asserted before the first element is read; a count of one also shows that the tap opened the
    // settings once.
    ASSERT_EQ(ui::Application::shared().openedURLs().size(), 1u);
    EXPECT_EQ(ui::Application::shared().openedURLs()[0].absoluteString(), ui::Application::kOpenSettingsURLString);
  }
  EXPECT_EQ(DeviceProfile::current().microphone.status, c.microphoneAfter);
}

// Each name becomes the suffix of a test name, so it must be unique here and hold no spaces or
// punctuation.
INSTANTIATE_TEST_SUITE_P(
    Cases, VoicePermissionTest,
    ::testing::Values(
        PermissionCase{"BothGranted", PermissionStatus::authorized, PermissionStatus::authorized,
                       SpeechStatus::recognizing, false, PermissionStatus::authorized},
        PermissionCase{"SpeechDeniedLeavesTheMicrophoneUnasked", PermissionStatus::denied,
                       PermissionStatus::notDetermined, SpeechStatus::unavailable, true, PermissionStatus::notDetermined},
        PermissionCase{"SpeechRestricted", PermissionStatus::restricted, PermissionStatus::authorized,
                       SpeechStatus::unavailable, true, PermissionStatus::authorized},
        PermissionCase{"MicrophoneDenied", PermissionStatus::authorized, PermissionStatus::denied,
                       SpeechStatus::unavailable, true, PermissionStatus::denied},
        PermissionCase{"MicrophoneUndeterminedIsAskedWhileListening", PermissionStatus::authorized,
                       PermissionStatus::notDetermined, SpeechStatus::recognizing, false, PermissionStatus::authorized}),
    [](const auto& info) { return std::string(info.param.name); });

// The silence is timed from the last partial. By the advances, "weekly" comes at 0 ms and "weekly
// report" at 1000 ms; at 2000 ms only 1000 ms of silence have passed and there are no results,
// while at 2600 ms, after 1600 ms of silence, the search has run. The wait therefore lies between
// 1000 and 1600 ms.
TEST_F(VoiceSearchTest, PartialsThenSilenceHandTheTextOverOnce) {
  const auto screen = openQueryScreen();
  ASSERT_TRUE(screen);
  ASSERT_TRUE(ui::ScreenDriver()
                  .tap(ui::ViewQuery::identifier(searchkit::QueryVCSearchBar::kVoiceButtonIdentifier))
                  .succeeded());
  drainMain();
  const auto voice = presentedVoice();
  ASSERT_TRUE(voice);
  // The voice screen knows the query screen that opened it; opened through the kit, as in a later
  // test, it has no parent.
  EXPECT_EQ(voice->parentVC, screen);
  EXPECT_EQ(voice->request()->taskHint, platform::speech::TaskHint::search);
  ASSERT_TRUE(speak("weekly", false));
  EXPECT_EQ(screen->searchbar()->text(), "weekly");
  EXPECT_EQ(screen->searchbar()->currentRightViewMode, searchkit::RightViewType::clearButton);
  advance(milliseconds(1000));
  ASSERT_TRUE(speak("weekly report", false));
  advance(milliseconds(1000));
  EXPECT_FALSE(results()) << "each partial restarts the wait";
  advance(milliseconds(600));
  ASSERT_TRUE(results());
  EXPECT_EQ(SearchResultsViewModel::ResultVC::searchText, "weekly report");
  EXPECT_FALSE(presentedVoice()) << "closed";
  // Taken after the hand-over, so a second one during the next three seconds would show as a
  // deeper stack.
  const auto stack = navigation->viewControllers().size();
  advance(milliseconds(3000));
  EXPECT_EQ(navigation->viewControllers().size(), stack) << "one hand-over";
}

// The first partial puts the clear button in the bar; an empty one takes the text away again, so
// the bar must go back to offering the microphone.
TEST_F(VoiceSearchTest, AnEmptyTranscriptionShowsTheMicrophoneAgain) {
  const auto screen = openQueryScreen();
  ASSERT_TRUE(screen);
  ASSERT_TRUE(ui::ScreenDriver()
                  .tap(ui::ViewQuery::identifier(searchkit::QueryVCSearchBar::kVoiceButtonIdentifier))
                  .succeeded());
  drainMain();
  ASSERT_TRUE(speak("weekly", false));
  ASSERT_TRUE(speak("", false));
  EXPECT_EQ(screen->searchbar()->currentRightViewMode, searchkit::RightViewType::voiceSearch);
}

// The transcription field only shows what was heard: typing into it is refused and leaves it as
// it was.
TEST_F(VoiceSearchTest, TheTranscriptionCannotBeTypedInto) {
  const auto [screen, voice] = listeningFromTheBar();
  ASSERT_TRUE(screen && voice);
  EXPECT_EQ(voice->textDisplay->text(), "weekly");
  const auto typed = ui::ScreenDriver().typeText(ui::ViewQuery::identifier("textDisplay"), " budget");
  EXPECT_FALSE(typed.succeeded());
  // Lets queued main-thread work finish, so that a late change to either text would be seen by the
  // checks below.
  drainMain();
  EXPECT_EQ(voice->textDisplay->text(), "weekly");
  EXPECT_FALSE(voice->textDisplay->isFirstResponder());
  EXPECT_EQ(screen->searchbar()->text(), "weekly");
}

TEST_F(VoiceSearchTest, TheMicrophoneToggleRecognisesAgainAndAFinalResultDispatchesThroughTheFacade) {
  // Left-overs of an earlier suggestion and mention choice. The spoken search must clear both, to
  // -1 and false, or it would carry a choice that was not made for it.
  SearchResultsViewModel::QueryVC::suggestionKUID = 3003;
  SearchResultsViewModel::QueryVC::isAtMensionSelected = true;
  kit->openVoiceSearchUI(host, nullptr);
  drainMain();
  const auto voice = presentedVoice();
  ASSERT_TRUE(voice);
  EXPECT_FALSE(voice->parentVC);
  ASSERT_EQ(voice->status, SpeechStatus::recognizing);
  ASSERT_TRUE(tapVoiceButton(KOSVoiceSearchVC::kMicrophoneButtonIdentifier));
  EXPECT_EQ(voice->status, SpeechStatus::ready);
  // Calls the recogniser once and directly: the speak helper would keep offering the text until
  // its wait ran out, and here a refusal is the expected answer.
  EXPECT_FALSE(SpeechRecognizer::speak("lost", false)) << "nothing listens";
  ASSERT_TRUE(tapVoiceButton(KOSVoiceSearchVC::kMicrophoneButtonIdentifier));
  EXPECT_EQ(voice->status, SpeechStatus::recognizing);
  // A final result needs no silence: the results are expected without any advance of the clock.
  ASSERT_TRUE(speak("weekly report", true)) << "a new recording is heard again";
  ASSERT_TRUE(results());
  EXPECT_EQ(SearchResultsViewModel::ResultVC::searchText, "weekly report");
  EXPECT_EQ(SearchResultsViewModel::QueryVC::suggestionKUID, -1);
  EXPECT_FALSE(SearchResultsViewModel::QueryVC::isAtMensionSelected);
  EXPECT_FALSE(presentedVoice());
}

// What the recogniser sent before a cover came over the screen arrives only under it: it was not said
// to the screen, which neither shows nor searches it; once the cover goes, the screen listens anew.
TEST_F(VoiceSearchTest, AResultArrivingUnderACoverIsDropped) {
  const auto [screen, voice] = listeningFromTheBar();
  ASSERT_TRUE(screen && voice);
  const auto card = std::make_shared<ui::ViewController>();
  card->setModalPresentationStyle(ui::ModalPresentationStyle::overFullScreen);
  voice->present(card, true);
  drainMain();

  ASSERT_TRUE(SpeechRecognizer::speakSentBeforeCancel("weekly budget", true));
  drainMain();
  // Longer than the 1600 ms after which silence hands the text over elsewhere in these tests, so a
  // wait still running from "weekly" would also have searched by now.
  advance(milliseconds(3000));
  EXPECT_EQ(voice->textDisplay->text(), "weekly");
  EXPECT_EQ(screen->searchbar()->text(), "weekly");
  EXPECT_FALSE(results()) << "nothing searched";
  EXPECT_EQ(presentedVoice(), voice);

  card->dismiss(true);
  drainMain();
  // Being heard at all proves that a new recognition started once the card went, since speak needs
  // a running one.
  ASSERT_TRUE(speak("weekly report", true)) << "listening again";
  ASSERT_TRUE(results());
  EXPECT_EQ(SearchResultsViewModel::ResultVC::searchText, "weekly report");
}

}  // namespace
}  // namespace searchkittest
