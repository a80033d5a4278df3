/*
 * Checks how the SDK finds its way around the host app's screens: the key window, the navigation
 * controller in use, the app's main colour, and whether an SDK screen is on top. Each test builds
 * a small controller hierarchy in the host window, drains the main queue where a change needs to
 * settle, and then asks the static lookups. The answers depend on process-wide state, namely the
 * application's foreground or background state, the bar appearances and the active flag on the
 * shared instance.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "KAnalytics/common/KAnalyticsUIApplication.h"
#include "KAnalytics/iOS/Alerts/KACustomAlertController.h"
#include "KAnalytics/iOS/Alerts/KACustomNavigationController.h"
#include "KAnalytics/iOS/KAnalyticsPIIManagerController.h"
#include "platform/ui/Application.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/SplitViewController.h"
#include "platform/ui/TabBar.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"
#include "tests/kanalytics/SdkScreenFixture.h"
#include "tests/kanalytics/SdkScreens.h"

namespace {

using kanalytics::KAnalyticsUIApplication;
using platform::ui::NavigationController;
using platform::ui::ViewController;

class HostHome : public ViewController {};
// Derives from HostHome so that a search for the base class can be shown to match a subclass as
// well.
class HostSettings : public HostHome {};

class KAnalyticsUIApplicationTest : public kanalyticstest::SdkScreenFixture {
 protected:
  std::shared_ptr<platform::ui::Window> window = kanalyticstest::SdkScreens::showHostWindow();
};

TEST_F(KAnalyticsUIApplicationTest, TheAppsNavigationIsFoundThroughColumnsTabsAndPresentedScreens) {
  // A pad's screen, wide enough for the split view to show both its columns.
  setPad();
  auto facts = platform::ui::Application::shared().device();
  facts.screenSize = {1024, 768};
  platform::ui::Application::shared().setDevice(facts);
  // The member window was created before the device facts changed, so a new one is shown to take
  // up the 1024 by 768 screen.
  window = kanalyticstest::SdkScreens::showHostWindow();
  using Navigation = std::shared_ptr<NavigationController>;
  // One hierarchy to search: make builds the window's root around the given navigation, presents
  // says whether the root then presents it, and found says whether the lookup should return it.
  struct Case {
    const char* root;
    std::function<std::shared_ptr<ViewController>(Navigation)> make;
    bool presents;
    bool found;
  };
  const Case cases[] = {
      {"the navigation itself", [](Navigation navigation) -> std::shared_ptr<ViewController> { return navigation; },
       false, true},
      {"the last column of a split view",
       [](Navigation navigation) -> std::shared_ptr<ViewController> {
         auto split = std::make_shared<platform::ui::SplitViewController>();
         // The navigation goes second, behind a plain controller, so a lookup that stopped at the
         // first column would fail this row.
         split->setViewControllers({std::make_shared<ViewController>(), navigation});
         return split;
       },
       false, true},
      {"the selected tab",
       [](Navigation navigation) -> std::shared_ptr<ViewController> {
         auto tabs = std::make_shared<platform::ui::TabBarController>();
         tabs->setViewControllers({std::make_shared<ViewController>(), navigation}, false);
         // Tab 0 is a plain controller; selecting index 1 makes the navigation the visible one.
         tabs->setSelectedIndex(1);
         return tabs;
       },
       false, true},
      {"a screen presenting the navigation", [](Navigation) { return std::make_shared<ViewController>(); }, true,
       true},
      {"a plain screen without one", [](Navigation) { return std::make_shared<ViewController>(); }, false, false},
  };
  for (const auto& row : cases) {
    // Every row gets its own navigation, so a match with one left over from an earlier row can't
    // pass. In the last row it is attached to nothing, and the expected answer is null.
    const auto navigation = NavigationController::withRootViewController(std::make_shared<HostHome>());
    window->setRootViewController(row.make(navigation));
    if (row.presents) window->rootViewController()->present(navigation, false);
    drainMain();
    const auto found = KAnalyticsUIApplication::navigationController();
    EXPECT_EQ(found, row.found ? navigation : nullptr) << row.root;
    // Both entry points have to agree: the one that starts from the app's state and the one that
    // is handed a root.
    EXPECT_EQ(KAnalyticsUIApplication::topViewControllerWithRootViewController(window->rootViewController()), found)
        << row.root;
  }
  // A screen inside a navigation answers that navigation.
  const auto home = std::make_shared<HostHome>();
  const auto navigation = NavigationController::withRootViewController(home);
  // This navigation is in no window yet, so the answer can only come from the screen's own
  // container.
  EXPECT_EQ(KAnalyticsUIApplication::topViewControllerWithRootViewController(home), navigation);
  window->setRootViewController(navigation);
  // The navigation is still the window's root here; going to the background is all that turns the
  // answer to null.
  platform::ui::Application::shared().enterBackground();
  EXPECT_EQ(KAnalyticsUIApplication::navigationController(), nullptr);
}

// The app's scene has a key window only in the foreground, active or not.
TEST_F(KAnalyticsUIApplicationTest, TheKeyWindowIsNoneWhileTheAppIsInTheBackground) {
  auto& application = platform::ui::Application::shared();
  ASSERT_NE(application.applicationState(), platform::ui::ApplicationState::background);
  EXPECT_EQ(KAnalyticsUIApplication::keyWindow(), window);
  application.enterBackground();
  EXPECT_EQ(KAnalyticsUIApplication::keyWindow(), nullptr);
  application.enterForeground();
  EXPECT_EQ(KAnalyticsUIApplication::keyWindow(), window);
}

TEST_F(KAnalyticsUIApplicationTest, ThePrimaryColourIsTheAppsBarTintElseTheBarsAppearances) {
  using platform::ui::Color;
  EXPECT_FALSE(KAnalyticsUIApplication::primaryColor());
  // The sources are set from weakest to strongest and none is cleared, so each new answer proves
  // precedence. Red comes from the tab bar's appearance, green from the navigation bar's
  // appearance overrides it, and blue from the app's actual bar overrides both.
  platform::ui::TabBar::appearance().barTintColor = Color::red();
  EXPECT_EQ(KAnalyticsUIApplication::primaryColor(), Color::red());
  platform::ui::NavigationBar::appearance().barTintColor = Color::green();
  EXPECT_EQ(KAnalyticsUIApplication::primaryColor(), Color::green());
  const auto navigation = NavigationController::withRootViewController(std::make_shared<HostHome>());
  navigation->navigationBar()->setBarTintColor(Color::blue());
  window->setRootViewController(navigation);
  drainMain();
  EXPECT_EQ(KAnalyticsUIApplication::primaryColor(), Color::blue());
}

TEST_F(KAnalyticsUIApplicationTest, AScreenClassIsFoundOnTheStackWithItsSubclasses) {
  const auto navigation = NavigationController::withRootViewController(std::make_shared<ViewController>());
  EXPECT_FALSE(KAnalyticsUIApplication::checkIfViewControllerClass<HostHome>(navigation));
  navigation->pushViewController(std::make_shared<HostSettings>(), false);
  EXPECT_TRUE(KAnalyticsUIApplication::checkIfViewControllerClass<HostHome>(navigation));
  EXPECT_TRUE(KAnalyticsUIApplication::checkIfViewControllerClass<HostSettings>(navigation));
  EXPECT_FALSE(KAnalyticsUIApplication::checkIfViewControllerClass<kanalytics::KAnalyticsPIIManagerController>(navigation));
  // A null navigation counts as a stack without the class, so callers need no check of their own.
  EXPECT_FALSE(KAnalyticsUIApplication::checkIfViewControllerClass<HostHome>(nullptr));
}

TEST_F(KAnalyticsUIApplicationTest, AnSDKScreenIsActiveWhenItsContainerOrAlertIsOnTop) {
  auto& application = KAnalyticsUIApplication::getInstance();
  EXPECT_FALSE(KAnalyticsUIApplication::isAnalyticsScreenActive());
  // The root inside is an ordinary host screen, so it is the SDK's container alone that makes the
  // screen count as active.
  const auto sdkNavigation = kanalytics::KACustomNavigationController::withRootViewController(std::make_shared<HostHome>());
  window->rootViewController()->present(sdkNavigation, false);
  drainMain();
  EXPECT_TRUE(KAnalyticsUIApplication::isAnalyticsScreenActive());
  window->rootViewController()->dismiss(false);
  drainMain();
  EXPECT_FALSE(KAnalyticsUIApplication::isAnalyticsScreenActive());
  // Here the alert is the window's root with no SDK container around it, which covers the second
  // way to be active.
  window->setRootViewController(std::make_shared<kanalytics::KACustomAlertController>());
  EXPECT_TRUE(KAnalyticsUIApplication::isAnalyticsScreenActive());
  // In the background only what the SDK's screens last said counts.
  platform::ui::Application::shared().enterBackground();
  // The alert is still the window's root, yet the answer turns false, so the hierarchy is no
  // longer consulted.
  application.setAnalyticsScreenIsActive(false);
  EXPECT_FALSE(KAnalyticsUIApplication::isAnalyticsScreenActive());
  application.setAnalyticsScreenIsActive(true);
  EXPECT_TRUE(KAnalyticsUIApplication::isAnalyticsScreenActive());
  // The flag lives on the shared instance, so it is put back to false and not left set for
  // whatever runs next.
  application.setAnalyticsScreenIsActive(false);
}

}  // namespace
