#include <gtest/gtest.h>

#include <set>
#include <string>

#include "app/MultiUserUtil/PVApps.h"
#include "app/MultiUserUtil/PVUser.h"
#include "app/MultiUserUtil/PVUserHandler.h"
#include "app/PVAuthHomeViewController.h"
#include "app/PVDIYContainerViewController.h"
#include "app/PVTabBarController.h"
#include "deviceshell/DeviceShell.h"
#include "deviceshell/ShellServers.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/Button.h"
#include "platform/ui/CoachMarksController.h"
#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/PageControl.h"
#include "tests/app/shell/DemoScriptFixture.h"

namespace shelltest {
namespace {

std::size_t occurrences(const std::string& text, const std::string& piece) {
  std::size_t count = 0;
  for (auto at = text.find(piece); at != std::string::npos; at = text.find(piece, at + piece.size())) ++count;
  return count;
}

class FirstRunRoadTest : public DemoScriptTest {
 protected:
  FirstRunRoadTest() {
    deviceshell::ShellServers::prepareForSignIn(server());
    bindAnalyticsSDK();
  }
};

TEST_F(FirstRunRoadTest, OnboardingGuestSignInAndTheAppsTab) {
  const auto run = runScript("demo-first-run.keyvant");
  ASSERT_EQ(run.status, deviceshell::DeviceShell::kSucceeded) << run.errors << run.output;

  // A page every four seconds of the phone's clock.
  EXPECT_NE(between(run.output, "screen", "clock").find("Go passwordless"), std::string::npos) << run.output;
  const auto turned = between(run.output, "clock +4", "tap \"Continue as guest\"");
  EXPECT_NE(turned.find("One app, all accounts"), std::string::npos) << turned;
  EXPECT_NE(turned.find("Codes for other services"), std::string::npos) << turned;

  EXPECT_NE(between(run.output, "tap Home", "tap \"Sign in\"").find("PVGuestSigninViewController"), std::string::npos);
  const auto signedIn = between(run.output, "tap \"Sign in\"", "tap Apps");
  EXPECT_NE(signedIn.find("PVTabBarController"), std::string::npos) << signedIn;
  EXPECT_NE(signedIn.find("asha@kelo.test"), std::string::npos) << signedIn;

  // The installed sample app is in the drawer, the others are tiles.
  const auto apps = between(run.output, "tap Apps", "wait");
  EXPECT_NE(apps.find("PVLauncherViewController"), std::string::npos) << apps;
  EXPECT_NE(apps.find("Label \"Desk\""), std::string::npos) << apps;
  const auto drawerAt = apps.find("PVAppSearchViewController");
  ASSERT_NE(drawerAt, std::string::npos) << apps;
  const auto drawer = apps.substr(drawerAt);
  EXPECT_NE(drawer.find("Label \"Mail\""), std::string::npos) << apps;
  EXPECT_EQ(drawer.find("Label \"Notes\""), std::string::npos) << apps;
  EXPECT_FALSE(requestsTo("/accounts/mobileapp/details").empty());

  // Once the pictures have come, each tile shows its three and the drawer's row its icon; each
  // address the phone asked for names one file the accounts server serves, none of them a 404.
  const auto pictured = between(run.output, "tap Apps", "tap Notes");
  const auto settled = pictured.substr(pictured.rfind("> wait"));
  EXPECT_EQ(occurrences(settled, "Image (unnamed"), 7u) << settled;
  std::set<std::string> served;
  for (const std::string name : {"kelomail", "kelonotes", "kelodesk"}) {
    const std::string folder = "/images/mobileapps/" + name + "%3F%3F%3F/";
    served.insert(folder + name + "%3F%3F%3F.png");
    for (const char* file :
         {"pvld_small.png", "pvld_big.png", "ld_pvl_small.png", "ld_pvl_big.png", "ld_pvld_big.png"}) {
      served.insert(folder + file);
    }
  }
  std::size_t pictureRequests = 0;
  for (const auto& request : kelo.accounts().requests()) {
    if (!request.path.starts_with("/images/")) continue;
    ++pictureRequests;
    EXPECT_EQ(request.query, "") << request.path;
    EXPECT_TRUE(served.contains(request.path)) << request.path;
  }
  EXPECT_GE(pictureRequests, 7u);

  EXPECT_NE(between(run.output, "tap Notes", "tap Install").find("PVAppDetailViewController"), std::string::npos);
  EXPECT_EQ(run.output.find("???"), std::string::npos) << "the filter's marker shows nowhere";
  EXPECT_NE(between(run.output, "tap Install", "tap Close").find("opens https://apps.kelo.test/"), std::string::npos);
  EXPECT_NE(between(run.output, "tap Mail", "tap Settings").find("opens kelomail://"), std::string::npos)
      << run.output;

  // The tour row: the cards in tour mode, which cannot be minimised; the first card's button takes
  // the user to home and the tour ends.
  const auto tour = between(run.output, "tap \"Take the tour\"", "tap \"Go passwordless\"");
  EXPECT_NE(tour.find("PVDIYContainerViewController"), std::string::npos) << tour;
  EXPECT_EQ(tour.find("Button \"Minimise\""), std::string::npos) << tour;
  const auto taken = between(run.output, "tap \"Go passwordless\"", "wait");
  EXPECT_NE(taken.find("Tab \"Home\" (selected)"), std::string::npos) << taken;
  EXPECT_NE(taken.find("PVEditMFAViewController"), std::string::npos) << taken;
  EXPECT_EQ(taken.find("PVDIYContainerViewController"), std::string::npos) << taken;
  // The cards lay over the tabs and were none of them.
  EXPECT_EQ(run.output.find("Tab \"\""), std::string::npos) << run.output;

  const auto account = keyvant::PVUserHandler::shared()->getCurrentUser();
  ASSERT_TRUE(account);
  ASSERT_EQ(account->installedApps.size(), 1u);
  EXPECT_EQ(account->installedApps.front()->redirectScheme, "kelomail");
}

// An account the previous version signed in, carried over at start-up, meets the feature cards
// once, over home, before home's own tour.
class FirstRunMigratedRoadTest : public AppShellFixture {
 protected:
  std::shared_ptr<keyvant::PVDIYContainerViewController> cardsOver(
      const platform::ui::ViewController& shell) const {
    for (const auto& child : shell.children())
      if (auto cards = std::dynamic_pointer_cast<keyvant::PVDIYContainerViewController>(child)) return cards;
    return nullptr;
  }
};

TEST_F(FirstRunMigratedRoadTest, TheCardsShowOnceOverHomeThenHomesTour) {
  markInstalled();
  leavePreviousVersionAccount("2002");
  launch();
  const auto shell = waitForRoot<keyvant::PVTabBarController>();
  ASSERT_TRUE(shell);
  const auto account = keyvant::PVUserHandler::shared()->getCurrentUser();
  ASSERT_TRUE(account && account->isMigrated.value_or(false));
  const auto stack =
      std::dynamic_pointer_cast<platform::ui::NavigationController>(shell->viewControllers().at(0));
  ASSERT_TRUE(stack && !stack->viewControllers().empty());
  const auto home =
      std::dynamic_pointer_cast<keyvant::PVAuthHomeViewController>(stack->viewControllers().front());
  ASSERT_TRUE(home);

  // Home has appeared and the consent is settled: the cards lie over it, expanded, first card first.
  ASSERT_TRUE(pumpUntil([&] { return cardsOver(*shell) != nullptr; }));
  const auto cards = cardsOver(*shell);
  EXPECT_EQ(home->appearanceState(), platform::ui::AppearanceState::appeared);
  EXPECT_FALSE(cards->isTour);
  EXPECT_FALSE(cards->buttonMinimise.lock()->isHidden());
  EXPECT_TRUE(cards->leadingAnchor->isActive());
  EXPECT_EQ(cards->pageControl.lock()->currentPage(), 0);
  EXPECT_EQ(cards->currentDIYOption, keyvant::DIYOption::UsePasswordless);
  EXPECT_TRUE(defaultsFlag("Coach_Migration_Tour"));
  // Home's own tour waits for the cards.
  EXPECT_FALSE(home->coachMarksController->isStarted());

  cards->close();
  drainMain();
  EXPECT_FALSE(cardsOver(*shell));
  ASSERT_TRUE(pumpUntil([&] { return home->coachMarksController->isStarted(); }));

  // Home again: the cards were seen.
  shell->setSelectedIndex(1);
  drainMain();
  shell->setSelectedIndex(0);
  ASSERT_TRUE(pumpUntil([&] { return home->appearanceState() == platform::ui::AppearanceState::appeared; }));
  drainMain();
  EXPECT_FALSE(cardsOver(*shell));
}

}  // namespace
}  // namespace shelltest
