/*
 * Checks the colours the app hands to the analytics SDK, first on the theme objects alone and then
 * on the SDK's own screens. A parameterised test runs one body over a table of colour members:
 * each must return the asset colour when the catalogue has it and a system colour otherwise.
 * Separate tests cover the members that give no answer and the colour that depends on the system
 * version. The last group sets the themes through the facade and looks at the consent dialog, the
 * privacy settings and the feedback form. Asset catalogue, themes and engine are shared by the
 * whole process, so the fixtures clear state around the tests.
 */
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "KAnalytics/BugSquashKit/KBugSquashKit.h"
#include "KAnalytics/BugSquashKit/NewBugViewController.h"
#include "KAnalytics/Theme/KAThemeManager.h"
#include "KAnalytics/common/KAEngine.h"
#include "KAnalytics/iOS/KAPIIMTableViewCell.h"
#include "KAnalytics/iOS/KAnalyticsPIIManagerController.h"
#include "KAnalytics/common/KAProcessState.h"
#include "KAnalytics/iOS/Alerts/KAUserConsentAlert.h"
#include "app/AnalyticsSDKFacade.h"
#include "app/PVAnalyticsFeedbackTheme.h"
#include "app/PVAnalyticsSettingsTheme.h"
#include "app/PVAnalyticsTheme.h"
#include "app/PVAnalyticsUserConsentScreenTheme.h"
#include "platform/ui/AssetCatalog.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/Environment.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Switch.h"
#include "platform/ui/TableView.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"
#include "tests/support/PlatformFixture.h"

namespace settingstest {
namespace {

using platform::ui::Color;

// One row of the table: a name for the test, the call to make, the asset it must look up and the
// system colour expected without that asset.
struct AnalyticsThemeCase {
  const char* member;
  // A call and not a ready colour, because the answer depends on what the catalogue holds when the
  // test body asks.
  std::function<kanalytics::KAThemeAnswer<Color>()> answer;
  const char* asset;
  Color fallback;
};

// GoogleTest finds this overload by the type's namespace and prints the member name on a failure,
// where it would otherwise dump the bytes of the struct.
void PrintTo(const AnalyticsThemeCase& each, std::ostream* out) { *out << each.member; }

// Reduces text attributes to their foreground colour, so that they fit the same table as the plain
// colours. An unanswered member stays unanswered and then fails the comparison with its fallback.
// It also checks that the theme leaves the font to the SDK.
kanalytics::KAThemeAnswer<Color> attributesColor(
    const kanalytics::KAThemeAnswer<platform::ui::TextAttributes>& answer) {
  const auto attributes = kanalytics::answeredValue(answer);
  if (!attributes) return std::nullopt;
  EXPECT_FALSE(attributes->font);
  return attributes->foregroundColor;
}

// Objects at namespace scope, so the lambdas in the table can use them without a capture. They are
// const and live for the whole run, which means that a theme that cached a colour would carry it
// from one case to the next.
const keyvant::PVAnalyticsTheme kBars;
const keyvant::PVAnalyticsSettingsTheme kSettings;
const keyvant::PVAnalyticsFeedbackTheme kFeedback;
const keyvant::PVAnalyticsUserConsentScreenTheme kConsent;

class AnalyticsThemeTest : public testsupport::PlatformFixture,
                           public ::testing::WithParamInterface<AnalyticsThemeCase> {
 protected:
  // The catalogue is shared by the whole process, so the colour registered by one case must be
  // gone before the next test, even after a failure.
  ~AnalyticsThemeTest() override { platform::ui::AssetCatalog::shared().reset(); }
};

// The asset colour answers while the catalogue has it, the system colour once it has not, and
// the lookup is made again on each call.
TEST_P(AnalyticsThemeTest, AnswersTheAssetElseTheSystemColour) {
  const auto& each = GetParam();
  platform::ui::AssetCatalog::shared().reset();
  // The fallback is asked for first, on the same object that must then return the asset. A theme
  // that kept its first answer would fail the second check.
  EXPECT_EQ(each.answer(), each.fallback);
  const auto asset = Color::rgba(0.1, 0.2, 0.3);
  platform::ui::AssetCatalog::shared().registerColor(each.asset, asset);
  EXPECT_EQ(each.answer(), asset);
}

// Several members share an asset, for example PVPink for the settings switch and the primary
// consent colour, yet each has its own row, so a wrong lookup is reported by member. The last
// argument turns the member names into test names, which must therefore be unique and contain only
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Members, AnalyticsThemeTest,
    ::testing::Values(
        AnalyticsThemeCase{"BarsTint", [] { return kBars.tintColor(); }, "PVDarkTitle", Color::darkText()},
        AnalyticsThemeCase{"BarsBarTint", [] { return kBars.barTintColor(); }, "PVDefaultBG", Color::white()},
        AnalyticsThemeCase{"SettingsView", [] { return kSettings.viewBGColor(); }, "PVDefaultBG", Color::white()},
        AnalyticsThemeCase{"SettingsFooter", [] { return kSettings.footerTextColor(); }, "PVLightTextColor",
                           Color::lightText()},
        AnalyticsThemeCase{"SettingsSwitch", [] { return kSettings.switchOnTintColor(); }, "PVPink",
                           Color::systemPurple()},
        AnalyticsThemeCase{"FeedbackView", [] { return kFeedback.viewBGColor(); }, "PVLightBG", Color::white()},
        AnalyticsThemeCase{"FeedbackContent", [] { return kFeedback.contentBGColor(); }, "PVLightBG",
                           Color::white()},
        AnalyticsThemeCase{"FeedbackFieldText", [] { return kFeedback.textFieldTextColor(); }, "PVDarkTitle",
                           Color::darkText()},
        AnalyticsThemeCase{"FeedbackViewText", [] { return kFeedback.textViewTextColor(); }, "PVDarkTitle",
                           Color::darkText()},
        AnalyticsThemeCase{"FeedbackFieldPlaceholder", [] { return kFeedback.textFieldPlaceholderColor(); },
                           "PVLightTextColor", Color::lightText()},
        AnalyticsThemeCase{"FeedbackViewPlaceholder", [] { return kFeedback.textViewPlaceholderColor(); },
                           "PVLightTextColor", Color::lightText()},
        AnalyticsThemeCase{"FeedbackSizeLabel",
                           [] { return kFeedback.attachmentTableCellSizeLabelTextColor(); }, "PVLightTextColor",
                           Color::lightText()},
        AnalyticsThemeCase{"FeedbackSwitch", [] { return kFeedback.switchOnTintColor(); }, "PVGreen",
                           Color::systemGreen()},
        AnalyticsThemeCase{"ConsentView", [] { return kConsent.viewBGColor(); }, "PVDefaultBG", Color::white()},
        AnalyticsThemeCase{"ConsentPrimary", [] { return kConsent.primaryColor(); }, "PVPink",
                           Color::systemPurple()},
        AnalyticsThemeCase{"ConsentTitle", [] { return attributesColor(kConsent.titleTextAttributes()); },
                           "PVDarkTitle", Color::darkText()},
        AnalyticsThemeCase{"ConsentDescription",
                           [] { return attributesColor(kConsent.descriptionTextAttributes()); },
                           "PVLightTextColor", Color::lightText()}),
    [](const auto& info) { return std::string(info.param.member); });

// No answer is different from an answer of false: translucent really answers false and is compared
// with that value, while the members below it return nothing and leave the choice to the SDK. An
// added override would make its line here fail.
TEST(AnalyticsThemeMembers, TheUnlistedMembersAreNotAnswered) {
  EXPECT_EQ(kBars.translucent(), false);
  EXPECT_FALSE(kBars.titleTextAttributes());
  EXPECT_FALSE(kSettings.cellBGColor());
  EXPECT_FALSE(kSettings.tableViewSeparatorColor());
  EXPECT_FALSE(kSettings.switchOffTintColor());
  EXPECT_FALSE(kFeedback.attachmentTableCellFileNameTextColor());
  EXPECT_FALSE(kFeedback.separatorColor());
  EXPECT_FALSE(kFeedback.switchOffTintColor());
  EXPECT_FALSE(kConsent.buttonTitleTextAttributes());
  EXPECT_FALSE(kConsent.buttonCornerRadius());
  EXPECT_FALSE(kConsent.logoImage());
  EXPECT_FALSE(kConsent.privacyTextAttributes());
}

class AnalyticsThemeSecondaryTest : public testsupport::PlatformFixture {};

TEST_F(AnalyticsThemeSecondaryTest, TheConsentSecondaryColourFollowsTheSystemVersion) {
  // The fixture's default device counts as a system that has the background colour; only the
  // change to 12.4 below brings out the older choice.
  EXPECT_EQ(kConsent.secondaryColor(), Color::systemBackground());
  auto device = platform::ui::Application::shared().device();
  device.systemVersion = "12.4";
  platform::ui::Application::shared().setDevice(device);
  EXPECT_EQ(kConsent.secondaryColor(), Color::darkText());
}

// The app's themes handed to the SDK through its facade reach the SDK's own screens: the consent
// dialog takes the app's asset colours while the catalogue has them, the system colours after.
class AnalyticsThemeOnSDKScreensTest : public testsupport::PlatformFixture {
 protected:
  // Themes, engine state and the user interface environment outlive a test. They are cleared
  // before it, in case an earlier test left some behind, and again afterwards for the tests that
  // follow.
  AnalyticsThemeOnSDKScreensTest() {
    kanalytics::forgetProcessState();
    platform::ui::Environment::reset();
  }
  ~AnalyticsThemeOnSDKScreensTest() override {
    kanalytics::forgetProcessState();
    platform::ui::Environment::reset();
  }

  // Builds a new dialog on each call, inside a window of its own. The window ends with this
  // function and the returned pointer keeps the alert alive, so callers may read its colours but
  // should not count on its window.
  static std::shared_ptr<kanalytics::KAUserConsentAlert> dialog() {
    auto window = std::make_shared<platform::ui::Window>();
    window->setRootViewController(std::make_shared<platform::ui::ViewController>());
    auto alert = kanalytics::KAUserConsentAlert::make(window->bounds());
    window->rootViewController()->view()->addSubview(alert);
    return alert;
  }
};

TEST_F(AnalyticsThemeOnSDKScreensTest, TheConsentDialogTakesTheAppsColoursWithOrWithoutItsAssets) {
  keyvant::AnalyticsSDKFacade facade;
  facade.setTheme(std::make_shared<keyvant::PVAnalyticsTheme>());
  facade.setSettingsTheme(std::make_shared<keyvant::PVAnalyticsSettingsTheme>());
  facade.setFeedbackTheme(std::make_shared<keyvant::PVAnalyticsFeedbackTheme>());
  facade.setUserConsentTheme(std::make_shared<keyvant::PVAnalyticsUserConsentScreenTheme>());
  // Checks that the SDK now hands out the app's own classes. The consent theme has no such check
  // here; the colours of the dialog show that it has arrived.
  EXPECT_TRUE(
      std::dynamic_pointer_cast<keyvant::PVAnalyticsTheme>(kanalytics::KAThemeManager::sharedThemeManager()));
  EXPECT_TRUE(std::dynamic_pointer_cast<keyvant::PVAnalyticsSettingsTheme>(
      kanalytics::KAThemeManager::sharedSettingsThemeManager()));
  EXPECT_TRUE(std::dynamic_pointer_cast<keyvant::PVAnalyticsFeedbackTheme>(
      kanalytics::KAThemeManager::sharedFeedbackThemeManager()));

  // PVPink and PVDefaultBG are not registered at this point, so the dialog must show their
  // fallbacks, purple and white.
  const auto fallback = dialog();
  EXPECT_EQ(fallback->withEmailLabel()->backgroundColor(), Color::systemPurple());
  EXPECT_EQ(fallback->view()->backgroundColor(), Color::white());

  const auto pink = Color::rgba(0.9, 0.2, 0.5);
  platform::ui::AssetCatalog::shared().registerColor("PVPink", pink);
  // A second dialog is built because the first one was set up before the asset existed. Nothing is
  // set on the facade again: the theme already in place must find the new colour by itself.
  const auto themed = dialog();
  EXPECT_EQ(themed->withEmailLabel()->backgroundColor(), pink);
  EXPECT_EQ(themed->anonymousLabel()->titleColor(platform::ui::ControlState::normal), pink);
}

TEST_F(AnalyticsThemeOnSDKScreensTest, TheSDKsPrivacySettingsScreenRunsOnTheAppsNavigationAndReachesTheEngine) {
  keyvant::AnalyticsSDKFacade facade;
  facade.setSettingsTheme(std::make_shared<keyvant::PVAnalyticsSettingsTheme>());
  auto window = std::make_shared<platform::ui::Window>();
  const auto navigation =
      platform::ui::NavigationController::withRootViewController(std::make_shared<platform::ui::ViewController>());
  window->setRootViewController(navigation);
  window->makeKeyAndVisible();
  // Pushed without animation, so that the screen is already on top when the next statement asks
  // for it.
  navigation->pushViewController(facade.getAnalyticSettingsController(), false);
  const auto screen =
      std::dynamic_pointer_cast<kanalytics::KAnalyticsPIIManagerController>(navigation->topViewController());
  ASSERT_TRUE(screen);
  // The table creates its cells during layout, so without this step the first row might not be
  // there to fetch.
  screen->tableView()->layoutIfNeeded();
  const auto tracking =
      std::dynamic_pointer_cast<kanalytics::KAPIIMTableViewCell>(screen->tableView()->cellForRow({0, 0}));
  ASSERT_TRUE(tracking);
  // The starting value is read and not assumed, so the test holds whether collection is on or off
  // by default.
  const bool before = kanalytics::KAEngine::getInstance().shouldCollectData();
  tracking->status_switch()->setOn(!tracking->status_switch()->isOn());
  // Stands for the switch's action: it passes the new position on from the cell, and the check
  // that follows reads the engine and not the switch, which proves that the whole path works.
  tracking->statusUpdated();
  EXPECT_NE(kanalytics::KAEngine::getInstance().shouldCollectData(), before);
}

TEST_F(AnalyticsThemeOnSDKScreensTest, TheAppsFeedbackEntryOpensTheSDKsFeedbackForm) {
  // The address is set before the form opens, and the form is later expected not to be anonymous.
  kanalytics::KBugSquashKit::listener().setEmailAddress("asha@kelo.test");
  auto window = std::make_shared<platform::ui::Window>();
  const auto root = std::make_shared<platform::ui::ViewController>();
  window->setRootViewController(root);
  // showFeedback receives no controller to present on. Making this window the key one lets the
  // test expect the form on its root.
  window->makeKeyAndVisible();
  platform::ui::Application::shared().launch(nlohmann::json::object());
  drainMain();
  keyvant::AnalyticsSDKFacade().showFeedback();
  // The form does not have to be there when showFeedback returns, so the test waits for it to be
  // presented.
  ASSERT_TRUE(pumpUntil([&] { return root->presentedViewController() != nullptr; }));
  // The form comes wrapped in a navigation controller of its own, so it has to be looked up as the
  // top controller of that stack.
  const auto navigation = std::dynamic_pointer_cast<platform::ui::NavigationController>(root->presentedViewController());
  ASSERT_TRUE(navigation);
  const auto form = std::dynamic_pointer_cast<kanalytics::NewBugViewController>(navigation->topViewController());
  ASSERT_TRUE(form);
  EXPECT_EQ(form->feedbackType(), 1);
  EXPECT_FALSE(form->isAnonymouse());
  // Going back from the first screen of that stack must dismiss the whole presentation, which
  // leaves the app's root with nothing over it.
  form->goBack();
  drainMain();
  EXPECT_FALSE(root->presentedViewController());
}

}  // namespace
}  // namespace settingstest
