#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "app/MultiUserUtil/PVAuthenticatorSecret.h"
#include "app/MultiUserUtil/PVUser.h"
#include "app/PVDIYContainerViewController.h"
#include "app/PVEditMFAViewController.h"
#include "app/PVPWPrefController.h"
#include "app/PVPrivacyViewController.h"
#include "app/PVSecurityPolicyViewController.h"
#include "app/PVSettingsRecoveryController.h"
#include "app/PVSettingsViewController.h"
#include "app/PVTabBarController.h"
#include "app/UIStoryboardExtension.h"
#include "app/Utils/Localized.h"
#include "platform/ui/Application.h"
#include "platform/ui/CoachMarksController.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ScreenRenderer.h"
#include "platform/ui/Window.h"
#include "tests/app/settings/SettingsFixture.h"

namespace settingstest {
namespace {

namespace ui = platform::ui;
using keyvant::Localized;

// How the person came to the cards: the settings tab's tour row, or home's showing of them to an
// account carried over from the previous version (which leaves them minimised after a button).
enum class CardsRoad { tour, fromHome };

// The feature cards over the real signed-in tab shell: each card's button lands where its feature
// is set up, as the settings rows and home would take the person there.
class FeatureCardRoadsTest : public SettingsFixture, public ::testing::WithParamInterface<CardsRoad> {
 protected:
  FeatureCardRoadsTest() { signInAccount("1001"); }
  ~FeatureCardRoadsTest() override { useIdiom(ui::UserInterfaceIdiom::phone); }

  void openShell() {
    shell = keyvant::UIStoryboardExtension::instantiate<keyvant::PVTabBarController>("PVTabBarController");
    ASSERT_TRUE(shell);
    showRoot(shell);
    waitUntilIdle();
    closeHomeHints();
    analytics->events.clear();
  }
  // Cards whose features the account uses go last: the card under test comes first. Set once the
  // shell's start-up sync has run, which writes the server's view of the account.
  void useFeatures(bool passwordlessAndCodes, bool passphrase) {
    editAccount("1001", [&](keyvant::PVUser& user) {
      user.isPasswordless = passwordlessAndCodes;
      if (passwordlessAndCodes)
        user.tpAuthenticatorSecrets = std::vector{std::make_shared<keyvant::PVAuthenticatorSecret>()};
      user.hasPassphrase = passphrase;
    });
  }
  void openCards() {
    if (GetParam() == CardsRoad::tour) {
      tapTab("Tab_settings");
      const auto tour = screen.tap(ui::ViewQuery::text(Localized::string("PVSettings_table_tour")));
      ASSERT_TRUE(tour) << tour.failureReason() << ui::ScreenRenderer::renderKeyWindow();
    } else {
      keyvant::PVDIYContainerViewController::show(shell, false, {});
    }
    drainMain();
  }
  void tapTab(const char* titleKey) {
    ASSERT_TRUE(screen.tapTab(Localized::string(titleKey)));
    drainMain();
    closeHomeHints();
  }
  // Home's tour hints, as a person taps them away: they would cover the tabs and the cards.
  void closeHomeHints() {
    while (screen.tap(ui::ViewQuery::identifier(ui::CoachMarksController::kHintIdentifier))) drainMain();
  }
  void tapCardButton(const std::string& title) {
    const auto tapped = screen.tap(ui::ViewQuery::title(title));
    ASSERT_TRUE(tapped) << tapped.failureReason() << ui::ScreenRenderer::renderKeyWindow();
    settle();
  }
  std::shared_ptr<ui::NavigationController> stackOf(std::size_t tab) const {
    return std::dynamic_pointer_cast<ui::NavigationController>(shell->viewControllers().at(tab));
  }
  std::shared_ptr<keyvant::PVSettingsViewController> settingsHome() const {
    return std::dynamic_pointer_cast<keyvant::PVSettingsViewController>(stackOf(3)->viewControllers().front());
  }
  bool cardsShown() const {
    return std::any_of(shell->children().begin(), shell->children().end(), [](const auto& child) {
      return std::dynamic_pointer_cast<keyvant::PVDIYContainerViewController>(child) != nullptr;
    });
  }
  // The recovery settings as the settings row opens them: pushed on a phone, beside the rows on a pad.
  void expectRecoverySettings(bool pad) const {
    EXPECT_EQ(shell->selectedIndex(), 3u);
    const auto settings = settingsHome();
    ASSERT_TRUE(settings);
    if (pad) {
      EXPECT_EQ(stackOf(3)->topViewController(), settings);
      EXPECT_TRUE(std::dynamic_pointer_cast<keyvant::PVSettingsRecoveryController>(settings->embeddedChild()));
    } else {
      EXPECT_TRUE(std::dynamic_pointer_cast<keyvant::PVSettingsRecoveryController>(stackOf(3)->topViewController()));
    }
    EXPECT_EQ(std::count(analytics->events.begin(), analytics->events.end(), 22), 1) << "SETTINGS_RECOVERY_TAB_CLICKED";
  }
  // "Go passwordless" from another tab: the screen on top afterwards.
  std::shared_ptr<ui::ViewController> goPasswordless() {
    openShell();
    useFeatures(false, false);
    tapTab("Tab_authenticator");
    openCards();
    tapCardButton("Go passwordless");
    EXPECT_EQ(shell->selectedIndex(), 0u);
    return screen.topMostScreen();
  }
  static std::string nameOf(const std::shared_ptr<ui::ViewController>& shown) {
    return shown ? shown->displayName() : "no screen";
  }
  // A pad's window is a pad's size, so that its rows and the child beside them both show.
  void useIdiom(ui::UserInterfaceIdiom idiom) {
    auto device = ui::Application::shared().device();
    device.idiom = idiom;
    device.screenSize = idiom == ui::UserInterfaceIdiom::pad ? ui::Size{820, 1180} : ui::DeviceFacts().screenSize;
    ui::Application::shared().setDevice(device);
    appWindow->setFrame(ui::Application::shared().screenBounds());
  }

  std::shared_ptr<keyvant::PVTabBarController> shell;
};

TEST_P(FeatureCardRoadsTest, EnableNowOpensTheRecoverySettingsAsTheirRowDoes) {
  for (const bool pad : {false, true}) {
    SCOPED_TRACE(pad ? "pad" : "phone");
    useIdiom(pad ? ui::UserInterfaceIdiom::pad : ui::UserInterfaceIdiom::phone);
    openShell();
    useFeatures(true, false);
    openCards();
    tapCardButton("Enable now");
    expectRecoverySettings(pad);
    EXPECT_EQ(cardsShown(), GetParam() == CardsRoad::fromHome) << "from home the cards stay, minimised";

    if (!pad) {
      ASSERT_TRUE(screen.goBack());
    }
    analytics->events.clear();
    ASSERT_TRUE(screen.tap(ui::ViewQuery::text(Localized::string("PVSettings_table_Recovery"))));
    settle();
    expectRecoverySettings(pad);
  }
}

TEST_P(FeatureCardRoadsTest, GoPasswordlessOpensThePasswordlessPreference) {
  const auto shown = goPasswordless();
  EXPECT_TRUE(std::dynamic_pointer_cast<keyvant::PVPWPrefController>(shown)) << nameOf(shown);
}

TEST_P(FeatureCardRoadsTest, GoPasswordlessOpensTheMFAEditOfAnAccountWithMFA) {
  signInAccount("1001", {.mfa = true});
  const auto shown = goPasswordless();
  EXPECT_TRUE(std::dynamic_pointer_cast<keyvant::PVEditMFAViewController>(shown)) << nameOf(shown);
}

TEST_P(FeatureCardRoadsTest, AddAccountTakesTheSettingsTabBackToItsHome) {
  openShell();
  useFeatures(true, true);
  tapTab("Tab_settings");
  ASSERT_TRUE(screen.tap(ui::ViewQuery::text(Localized::string("PVSettings_table_Privacy"))));
  settle();
  ASSERT_TRUE(std::dynamic_pointer_cast<keyvant::PVPrivacyViewController>(stackOf(3)->topViewController()));
  // The tour row lies on the settings home.
  if (GetParam() == CardsRoad::tour) {
    ASSERT_TRUE(screen.goBack());
  }
  tapTab("Tab_home");
  openCards();
  tapCardButton("Add account");
  EXPECT_EQ(shell->selectedIndex(), 3u);
  EXPECT_EQ(stackOf(3)->topViewController(), settingsHome());
}

// On a pad the settings show the screen a row opens beside their rows: home's drawer switch takes
// it away with the former account, and the settings show the new one.
using PadSettingsAtASwitchTest = FeatureCardRoadsTest;

TEST_F(PadSettingsAtASwitchTest, TheEmbeddedScreenGoesWithTheFormerAccount) {
  signInAccount("1002", {}, false);
  useIdiom(ui::UserInterfaceIdiom::pad);
  openShell();
  tapTab("Tab_settings");
  ASSERT_TRUE(screen.tap(ui::ViewQuery::text(Localized::string("PVSettings_table_Security"))));
  settle();
  ASSERT_TRUE(std::dynamic_pointer_cast<keyvant::PVSecurityPolicyViewController>(settingsHome()->embeddedChild()));

  tapTab("Tab_home");
  const auto drawer = screen.tap(ui::ViewQuery::outlet("viewMultiAccount"));
  ASSERT_TRUE(drawer) << drawer.failureReason() << ui::ScreenRenderer::renderKeyWindow();
  settle();
  const auto ticked = screen.tapInRow(ui::ViewQuery::identifier("buttonTick"), "1002@kelo.test");
  ASSERT_TRUE(ticked) << ticked.failureReason() << ui::ScreenRenderer::renderKeyWindow();
  ASSERT_TRUE(tapPopUp(Localized::string("Common_ok")));
  settle();
  tapTab("Tab_settings");

  EXPECT_FALSE(settingsHome()->embeddedChild());
  EXPECT_TRUE(settingsHome()->containerView.lock()->subviews().empty());
  const auto shown = ui::ScreenRenderer::renderKeyWindow();
  EXPECT_EQ(shown.find("PVSecurityPolicyViewController"), std::string::npos) << shown;
  EXPECT_NE(shown.find("1002@kelo.test"), std::string::npos) << shown;
}

INSTANTIATE_TEST_SUITE_P(Roads, FeatureCardRoadsTest, ::testing::Values(CardsRoad::tour, CardsRoad::fromHome),
                         [](const auto& info) { return info.param == CardsRoad::tour ? "Tour" : "FromHome"; });

}  // namespace
}  // namespace settingstest
