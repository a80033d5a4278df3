/*
 * Exercises the SDK's alert screens over a host window: which view each alert type carries, how
 * large it is on phone and pad, where its links lead, and how a consent request presents it. All
 * tests but the last go through present(), which wraps an alert in the SDK's navigation container
 * and waits until it is up; the last lets KAPIIManager do the presenting. The window must be shown
 * first, because presentation starts at its root controller. Tests pump or drain the main queue
 * where a presentation or dismissal needs time to settle before the next step.
 */
#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>
#include <nlohmann/json.hpp>

#include "KAnalytics/Theme/KASettingsTheme.h"
#include "KAnalytics/Theme/KAThemeManager.h"
#include "KAnalytics/common/KACustomHandlerManager.h"
#include "KAnalytics/common/KAFileManager.h"
#include "KAnalytics/common/KAPIIManager.h"
#include "KAnalytics/common/KAnalyticsUIApplication.h"
#include "KAnalytics/iOS/Alerts/KAAppUpdateAlert.h"
#include "KAnalytics/iOS/Alerts/KACustomAlertController.h"
#include "KAnalytics/iOS/Alerts/KACustomNavigationController.h"
#include "KAnalytics/iOS/Alerts/KAUserConsentAlert.h"
#include "KAnalytics/iOS/Alerts/KAUserConsentAlertV2.h"
#include "KAnalytics/iOS/KAnalyticsPIIManagerController.h"
#include "KAnalytics/common/KAnalytics.h"
#include "platform/ui/Application.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/ScreenDriver.h"
#include "platform/ui/Window.h"
#include "platform/web/BrowserViewController.h"
#include "tests/kanalytics/SdkScreenFixture.h"
#include "tests/kanalytics/SdkScreens.h"

namespace {

using kanalytics::KACustomAlertController;
using platform::ui::Rect;
using platform::ui::Size;

class KACustomAlertControllerTest : public kanalyticstest::SdkScreenFixture {
 protected:
  // An alert controller of `type` presented in the SDK's navigation container over the host.
  std::shared_ptr<KACustomAlertController> present(std::int64_t type) {
    // Type and info go in before the controller is handed to the container, so they are in place
    // whenever its view comes to be built.
    auto alert = std::make_shared<KACustomAlertController>();
    alert->setType(type);
    alert->setInfo({{"version", "2.0"}});
    alert->setLocaleInfo({{"title", "New version"}});
    auto navigation = kanalytics::KACustomNavigationController::withRootViewController(alert);
    navigation->setNavigationBarHidden(true, false);
    window->rootViewController()->present(navigation, true);
    // EXPECT rather than ASSERT, because ASSERT returns from a void function and this one returns
    // the alert. If the alert never comes up, the failure is recorded and the test still runs on.
    EXPECT_TRUE(pumpUntil([] { return kanalyticstest::SdkScreens::presentedAlert() != nullptr; }));
    // Forces a layout now, so that the frames the tests read straight afterwards are up to date.
    alert->view()->layoutIfNeeded();
    return alert;
  }
  // True only while the alert itself is the topmost screen. A screen presented above it makes this
  // false just as a dismissal does.
  static bool isUp(const std::shared_ptr<KACustomAlertController>& alert) {
    return platform::ui::ScreenDriver().topMostScreen() == alert;
  }

  // Initialised with the fixture, so the host window is up before a test body runs. A test may
  // swap its root controller, but must do so before calling present().
  std::shared_ptr<platform::ui::Window> window = kanalyticstest::SdkScreens::showHostWindow();
};

// Runs the types one after another on the same window, so each alert must have left the top before
// the next is presented.
TEST_F(KACustomAlertControllerTest, EachTypeCarriesItsViewOverTheWholeScreen) {
  const auto screen = window->bounds();
  {
    const auto dialog = present(KACustomAlertController::kConsentDialog);
    ASSERT_TRUE(dialog->userConsentAlert());
    EXPECT_FALSE(dialog->userConsentAlertV2());
    EXPECT_FALSE(dialog->appUpdateAlert());
    EXPECT_EQ(dialog->userConsentAlert()->frame(), screen);
    EXPECT_TRUE(kanalytics::KAnalyticsUIApplication::getInstance().analyticsScreenIsActive());
    dialog->userConsentAlert()->closeAlert();
    ASSERT_TRUE(pumpUntil([&] { return !isUp(dialog); }));
  }
  // Waited for separately: the dialog no longer being on top does not by itself show that the
  // application-wide active flag has been cleared.
  ASSERT_TRUE(pumpUntil(
      [] { return !kanalytics::KAnalyticsUIApplication::getInstance().analyticsScreenIsActive(); }));

  const auto update = present(KACustomAlertController::kUpdateAlert);
  ASSERT_TRUE(update->appUpdateAlert());
  // The values are those present() put in, so this shows the controller passing its info on to the
  // view. The extra parentheses keep the macro from splitting the braced JSON at its comma.
  EXPECT_EQ(update->appUpdateAlert()->updateInfo(), (nlohmann::json{{"version", "2.0"}}));
  EXPECT_EQ(update->appUpdateAlert()->localeInfo(), (nlohmann::json{{"title", "New version"}}));
  EXPECT_EQ(update->appUpdateAlert()->frame(), screen);
  update->appUpdateAlert()->closeAlert();
  ASSERT_TRUE(pumpUntil([&] { return !isUp(update); }));

  // Type 7 is still presented but gets no alert view, so the controller's view has no subviews.
  const auto other = present(7);
  EXPECT_TRUE(other->view()->subviews().empty());
  EXPECT_FALSE(other->shouldAutorotate());
  // Through the platform's own hook, as the system asks any screen, container and content alike.
  const auto plain = std::make_shared<platform::ui::ViewController>();
  const std::shared_ptr<platform::ui::ViewController> container =
      kanalytics::KACustomNavigationController::withRootViewController(plain);
  // Inside the loop `screen` is a controller and hides the rectangle of the same name above. The
  // plain controller is the control case: it allows all orientations, so the portrait limit on the
  // other two comes from the SDK's classes.
  for (const auto& [screen, mask] : std::vector<
           std::pair<std::shared_ptr<platform::ui::ViewController>, platform::ui::InterfaceOrientationMask>>{
           {other, platform::ui::InterfaceOrientationMask::portrait},
           {container, platform::ui::InterfaceOrientationMask::portrait},
           {plain, platform::ui::InterfaceOrientationMask::all}}) {
    EXPECT_EQ(screen->supportedInterfaceOrientations(), mask);
  }
}

TEST_F(KACustomAlertControllerTest, OnAPadTheAlertTakesAtMostTheSettingsThemesSizeCentred) {
  // Has to come before the first presentation, since the sizes checked below are those for a pad.
  setPad();
  // A host settings theme without a preferred size: the whole screen.
  kanalytics::KAThemeManager::setSettingsTheme(std::make_shared<kanalytics::KASettingsTheme>());
  const auto whole = present(KACustomAlertController::kConsentDialog);
  EXPECT_EQ(whole->userConsentAlert()->frame(), window->bounds());
  // Takes the alert down without animation, then drains, so that the next present() starts from a
  // root controller with nothing above it.
  whole->dismiss(false);
  drainMain();

  // Drops the theme set above. Left in place, its lack of a preferred size would make the next
  // alert fill the screen again.
  kanalytics::KAThemeManager::setSettingsTheme(nullptr);
  kanalytics::KAThemeManager::reset();  // the default settings theme: 414 x 740
  const auto update = present(KACustomAlertController::kUpdateAlert);
  const auto bounds = update->view()->bounds();
  // Width and height are capped independently. A 1024 x 700 view, for example, would give 414 x
  // 700, while one larger both ways gives the full 414 x 740.
  const Size expected{std::min(bounds.size.width, 414.0), std::min(bounds.size.height, 740.0)};
  EXPECT_EQ(update->appUpdateAlert()->frame().size, expected);
  EXPECT_EQ(update->appUpdateAlert()->center(), (platform::ui::Point{bounds.midX(), bounds.midY()}));
  update->dismiss(false);
  drainMain();

  // The notice keeps the frame it was made with through layouts.
  const auto notice = present(KACustomAlertController::kConsentNotice);
  const auto made = notice->userConsentAlertV2()->frame();
  EXPECT_EQ(made.size, (Size{414, 740}));
  // Smaller than the notice both ways, so a layout that fitted the notice to its parent would
  // shrink it to 300 x 500 and fail the comparison below.
  notice->view()->setFrame(Rect{{0, 0}, {300, 500}});
  notice->view()->layoutIfNeeded();
  EXPECT_EQ(notice->userConsentAlertV2()->frame(), made);
}

TEST_F(KACustomAlertControllerTest, ThePrivacyLinkOpensThePolicyOverTheDialogWhichStays) {
  const auto dialog = present(KACustomAlertController::kConsentDialog);
  ASSERT_TRUE(kanalyticstest::SdkScreens::tap("Privacy Policy"));
  // The browser is looked up on the dialog, which must be its presenter. The cast gives null both
  // when nothing is presented and when it is another kind of screen, and the assertion then stops
  // before the pointer is used.
  const auto browser =
      std::dynamic_pointer_cast<platform::web::BrowserViewController>(dialog->presentedViewController());
  ASSERT_TRUE(browser);
  // Gone before it appears, so that it loads nothing.
  browser->dismiss(false);
  drainMain();
  // Dismissing the browser must uncover the dialog and not take it along; isUp() could not hold
  // while the browser was still on top.
  EXPECT_TRUE(isUp(dialog));
}

TEST_F(KACustomAlertControllerTest, TheNoticeLeavesForThePrivacySettingsOnTheAppsOwnNavigation) {
  // The app shows its home in a navigation of its own inside a tab.
  const auto home = std::make_shared<platform::ui::ViewController>();
  // Nested one level below the tab bar controller, so the SDK cannot simply use the window's root
  // but has to find the navigation inside it.
  const auto navigation = platform::ui::NavigationController::withRootViewController(home);
  const auto tabs = std::make_shared<platform::ui::TabBarController>();
  tabs->setViewControllers({navigation}, false);
  // Replaces the root before present() is called, because present() starts from whatever root the
  // window has at that moment.
  window->setRootViewController(tabs);
  drainMain();
  const auto notice = present(KACustomAlertController::kConsentNotice);
  notice->userConsentAlertV2()->openPrivacySettings();
  ASSERT_TRUE(pumpUntil([&] {
    return std::dynamic_pointer_cast<kanalytics::KAnalyticsPIIManagerController>(navigation->topViewController()) !=
           nullptr;
  }));
  EXPECT_FALSE(isUp(notice));
  // Two controllers, home and the settings screen: the settings were pushed on top of home and did
  // not replace it.
  EXPECT_EQ(navigation->viewControllers().size(), 2u);
  EXPECT_EQ(platform::ui::ScreenDriver().topMostScreen(), navigation->topViewController());

  // In the background the app's navigation is not to be found: nothing is pushed.
  navigation->popToRootViewController(false);
  drainMain();
  platform::ui::Application::shared().enterBackground();
  kanalytics::KAnalytics::openAnalyticSettingsController();
  drainMain();
  EXPECT_EQ(navigation->viewControllers().size(), 1u);
}

TEST_F(KACustomAlertControllerTest, AConsentRequestPresentsItsTypeInTheSDKsContainerOverTheTopScreen) {
  using platform::ui::ModalPresentationStyle;
  using platform::ui::ModalTransitionStyle;
  struct Case {
    bool pad;
    std::int64_t type;
    ModalPresentationStyle style;
    ModalTransitionStyle transition;
    Size preferredSize;
  };
  // The pad case stays last because setPad() is not undone inside the loop; a phone case placed
  // after it would run as a pad. The phone cases leave the preferred size at its default.
  const Case cases[] = {
      {false, KACustomAlertController::kConsentDialog, ModalPresentationStyle::overFullScreen,
       ModalTransitionStyle::coverVertical, {}},
      {false, KACustomAlertController::kConsentNotice, ModalPresentationStyle::overCurrentContext,
       ModalTransitionStyle::crossDissolve, {}},
      {true, KACustomAlertController::kConsentDialog, ModalPresentationStyle::formSheet,
       ModalTransitionStyle::crossDissolve, {414, 740}},
  };
  // The host's custom handler hears each presentation.
  struct PresentHandler : kanalytics::KACustomHandler {
    bool respondsTo(Method method) const override { return method == Method::userConsentPresent; }
    void userConsentPresent(bool presented, const std::optional<platform::Error>&) override {
      // The bool counts as 0 or 1, so `shown` grows only for presentations reported as successful.
      shown += presented;
    }
    int shown = 0;
  };
  const auto handler = std::make_shared<PresentHandler>();
  kanalytics::KACustomHandlerManager::setCustomHandler(handler);
  auto& identity = kanalytics::KAPIIManager::getInstance();
  identity.initializer();  // nobody yet: the consent is unanswered
  for (const auto& c : cases) {
    if (c.pad) setPad();
    kanalytics::KAFileManager::sharedInstance().setPrivacyConsentType(c.type);
    identity.requestForPIIAuthorization();
    const auto navigation = std::dynamic_pointer_cast<kanalytics::KACustomNavigationController>(
        window->rootViewController()->presentedViewController());
    ASSERT_TRUE(navigation);
    EXPECT_TRUE(navigation->isNavigationBarHidden());
    EXPECT_EQ(navigation->modalPresentationStyle(), c.style);
    EXPECT_EQ(navigation->modalTransitionStyle(), c.transition);
    EXPECT_EQ(navigation->preferredContentSize(), c.preferredSize);
    const auto alert = std::dynamic_pointer_cast<KACustomAlertController>(navigation->topViewController());
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->type(), c.type);
    // Clears the container before the next round, which reads the root's presented controller and
    // must not find the old one there.
    navigation->dismiss(false);
    drainMain();
  }
  // One successful presentation for each of the three cases, counted once the loop has drained the
  // main queue for the last time.
  EXPECT_EQ(handler->shown, 3);
}

}  // namespace
