/*
 * Shows the SDK's update screen on a simulated phone or pad and checks its buttons, texts,
 * scrolling description and banner. show() hands the details and texts to an alert controller,
 * wraps it in a navigation controller and presents that over a host window. The alert's handlers
 * then append a word to calls, which the tests compare after tapping through the screen driver.
 * Theme and application state are process-wide, so a test sets them before show() and the
 * fixture's destructor puts them back.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "KAnalytics/Theme/KAAppUpdateConsentTheme.h"
#include "KAnalytics/Theme/KAThemeManager.h"
#include "KAnalytics/common/KABundle.h"
#include "KAnalytics/iOS/Alerts/KAAppUpdateAlert.h"
#include "KAnalytics/iOS/Alerts/KACustomAlertController.h"
#include "KAnalytics/iOS/Alerts/KACustomNavigationController.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Layer.h"
#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/ScreenDriver.h"
#include "platform/ui/ScreenRenderer.h"
#include "platform/ui/TextView.h"
#include "platform/ui/Window.h"
#include "tests/kanalytics/SdkScreenFixture.h"
#include "tests/kanalytics/SdkScreens.h"

namespace kanalyticstest {
namespace {

using kanalytics::KAAppUpdateAlert;
using nlohmann::json;

// Lets a test tell a radius of zero from one left unset, and counts the appearance changes that
// reach the theme.
class CountingUpdateTheme : public kanalytics::KAAppUpdateConsentTheme {
 public:
  std::optional<double> buttonCornerRadius() const override { return radius; }
  bool ka_traitCollectionDidChange(const platform::ui::TraitCollection&) override {
    ++appearanceChanges;
    return true;
  }
  std::optional<double> radius;
  int appearanceChanges = 0;
};

// ShownButton rows look for these titles by their exact text, so both must change together.
const json kTexts = {{"updatenow", "Update"}, {"remindmelater", "Later"}, {"ignore", "Skip"}};

// The update screen as the update manager shows it: in the SDK's alert container, presented over
// the host's screen (on a pad as a sheet), its buttons reporting to the test.
class AppUpdateAlertTest : public SdkScreenFixture {
 protected:
  // The window goes first: the screen's handlers use calls, which is declared after window and
  // would be destroyed before it. Theme and application are reset once no screen is left to use
  // them.
  ~AppUpdateAlertTest() override {
    window.reset();
    kanalytics::KAThemeManager::reset();
    platform::ui::Application::shared().reset();
  }

  // Reads the idiom when called, so a test for the pad must set it beforehand. Each call replaces
  // the window of the one before, and with it the screen on show.
  std::shared_ptr<KAAppUpdateAlert> show(const json& details, const json& texts) {
    auto controller = std::make_shared<kanalytics::KACustomAlertController>();
    controller->setType(kanalytics::KACustomAlertController::kUpdateAlert);
    controller->setInfo(details);
    controller->setLocaleInfo(texts);
    auto navigation = kanalytics::KACustomNavigationController::withRootViewController(controller);
    navigation->setNavigationBarHidden(true, false);
    if (platform::ui::Application::shared().device().idiom == platform::ui::UserInterfaceIdiom::pad) {
      navigation->presentAsPadSheet();
    } else {
      // Over full screen leaves the host's view in place beneath the alert.
      navigation->setModalPresentationStyle(platform::ui::ModalPresentationStyle::overFullScreen);
    }
    window = SdkScreens::showHostWindow();
    window->rootViewController()->present(navigation, false);
    // The alert is asked for only after the main queue has run and the presentation has had its
    // turn.
    drainMain();
    const auto alert = controller->appUpdateAlert();
    alert->setUpdateNowHandler([this] { calls.push_back("update"); });
    alert->setRemindLaterHandler([this] { calls.push_back("remind"); });
    alert->setSkipHandler([this] { calls.push_back("skip"); });
    return alert;
  }
  // The host's root presents the navigation controller, so nothing presented means the alert has
  // been dismissed.
  bool screenClosed() const { return !window->rootViewController()->presentedViewController(); }
  static std::string text(const std::string& key) { return kanalytics::KABundle::getInstance().localizedString(key); }
  // Searches the rendered text for the word Button and the title in quotes, so a label with the
  // same words, or a longer title, does not count.
  static bool printed(const std::string& title) {
    return platform::ui::ScreenRenderer::renderKeyWindow().find("Button \"" + title + "\"") != std::string::npos;
  }

  std::shared_ptr<platform::ui::Window> window;
  std::vector<std::string> calls;
};

// The handler is the word show() records for that button. closes is false where the tap must leave
// the screen up.
struct ShownButton {
  const char* title;
  const char* handler;
  bool closes;
};

// Hidden titles are listed as well, because a button wrongly shown would not disturb the taps on
// the others.
struct OptionCase {
  std::int64_t option;
  std::vector<ShownButton> shown;
  std::vector<const char*> hidden;
};

TEST_F(AppUpdateAlertTest, EachButtonTheOptionShowsIsTappedOnAPhoneAndAPad) {
  const ShownButton update{"Update", "update", true};
  const ShownButton forcedUpdate{"Update", "update", false};
  const ShownButton later{"Later", "remind", true};
  const ShownButton skip{"Skip", "skip", true};
  // Option 1 offers all three buttons and option 2 drops Skip. Option 3 leaves just the update,
  // whose tap reports but keeps the screen open, so the user cannot get past it.
  const std::vector<OptionCase> cases = {{1, {update, later, skip}, {}},
                                         {2, {update, later}, {"Skip"}},
                                         {3, {forcedUpdate}, {"Later", "Skip"}}};
  // The phone round comes first because setPad() changes the device for the rest of the test.
  for (const bool pad : {false, true}) {
    if (pad) setPad();
    for (const auto& c : cases) {
      // A tap usually closes the screen, so each button gets a fresh one: 3 + 2 + 1 for a device,
      // 12 in all.
      for (const auto& button : c.shown) {
        SCOPED_TRACE(std::string(pad ? "pad" : "phone") + ", option " + std::to_string(c.option) + ", " +
                     button.title);
        calls.clear();
        show({{"option", c.option}}, kTexts);
        for (const auto& other : c.shown) EXPECT_TRUE(printed(other.title)) << other.title;
        for (const auto* hidden : c.hidden) EXPECT_FALSE(printed(hidden)) << hidden;
        const auto tapped = platform::ui::ScreenDriver().tap(platform::ui::ViewQuery::any(button.title));
        ASSERT_TRUE(tapped.succeeded()) << tapped.failureReason();
        ASSERT_TRUE(pumpUntil([&] { return screenClosed() == button.closes; }));
        // Compares the whole list, so a tap that reports twice or reaches a second handler fails
        // too.
        EXPECT_EQ(calls, std::vector<std::string>{button.handler});
      }
    }
  }
}

TEST_F(AppUpdateAlertTest, TextsFallBackOnTheSdkTextsAndTheDescriptionScrollsAboveTheButtons) {
  // 61 lines of text, to overflow the space between version and buttons on the simulated screen.
  std::string description = "Faster sign-ins.";
  for (int line = 0; line < 60; ++line) description += "\nAnd one thing more.";
  // The title is empty and the update button's text is absent: both must fall back on the SDK's
  // own texts. A missing version has no such text and leaves its label empty.
  const auto alert = show({{"option", 2}}, {{"title", ""}, {"description", description}, {"remindmelater", "Tomorrow"}});
  EXPECT_EQ(alert->titleLabel()->text(), text("kanalytics.appupdates.title"));
  EXPECT_EQ(alert->descriptionLabel()->text(), description);
  EXPECT_EQ(alert->versionLabel()->text(), "");
  EXPECT_EQ(alert->updateNowButton()->title(), text("kanalytics.appupdates.action.update.now"));
  // The long description scrolls in its own view between the version and the buttons, and says so.
  const auto& area = alert->descriptionTextView();
  EXPECT_EQ(area->text(), description);
  EXPECT_FALSE(area->isEditable());
  EXPECT_EQ(area->scrollIndicatorFlashes(), 1);
  EXPECT_GT(area->frame().height(), 0);
  // Content taller than the frame is what makes the view scroll; the comparisons after it check
  // that version, description and buttons follow one another without overlap and end inside the
  // alert.
  EXPECT_GT(area->contentSize().height, area->frame().height());
  EXPECT_LE(alert->versionLabel()->frame().maxY(), area->frame().minY());
  EXPECT_LE(area->frame().maxY(), alert->updateNowButton()->frame().minY());
  EXPECT_LE(alert->reminderButton()->frame().maxY(), alert->bounds().height());
  // No one sets a read-more handler: there is nothing to tap for it.
  EXPECT_FALSE(platform::ui::ScreenDriver().tap(platform::ui::ViewQuery::identifier("readMoreButton")).succeeded());
  ASSERT_TRUE(platform::ui::ScreenDriver().tap(platform::ui::ViewQuery::any("Tomorrow")).succeeded());
  ASSERT_TRUE(pumpUntil([&] { return screenClosed(); }));
  EXPECT_EQ(calls, std::vector<std::string>{"remind"});
}

TEST_F(AppUpdateAlertTest, BannerFollowsTheAppearanceAndAZeroRadiusKeepsTheLayouts) {
  auto theme = std::make_shared<CountingUpdateTheme>();
  // Zero is a chosen value here: it must reach the layer as 0 and not be taken for a radius left
  // unset.
  theme->radius = 0;
  kanalytics::KAThemeManager::setAppUpdateConsentTheme(theme);
  // The version comes with the details, not with the texts, so an empty text object does not
  // remove it.
  const auto alert = show({{"option", 1}, {"version", "Version 3.0"}}, json::object());
  EXPECT_EQ(alert->versionLabel()->text(), "Version 3.0");
  EXPECT_EQ(alert->updateNowButton()->layer().cornerRadius, 0);
  ASSERT_TRUE(alert->bannerImageView()->image());
  EXPECT_EQ(alert->bannerImageView()->image()->name(), "app_update");
  // The screen on show hears of the change from its window.
  platform::ui::Application::shared().setUserInterfaceStyle(platform::ui::UserInterfaceStyle::dark);
  // Exactly one: a change passed on twice would show here.
  EXPECT_EQ(theme->appearanceChanges, 1);
  EXPECT_EQ(alert->bannerImageView()->image()->name(), "app_update_dark");
  // The margin is added to the window's safe area, so the banner stays clear of it; this must
  // still hold after the appearance change.
  EXPECT_EQ(alert->bannerImageTop()->constant(),
            window->safeAreaInsets().top + KAAppUpdateAlert::kBannerTopMargin);
}

}  // namespace
}  // namespace kanalyticstest
