/*
 * Checks the feature cards that lie over the tab shell: their order, paging, buttons, the tab each
 * one leads to, and how they minimise and close. The fixture signs in an account and shows the
 * shell; showCards() then adds the card container as a child of the shell, and the container in
 * turn holds the pager with the single cards. Tests therefore find both by searching children, and
 * a null result means the cards are not shown. An account has to be edited before the cards are
 * shown, since order and buttons follow from it. Tests that show the cards repeatedly close them
 * between rounds unless the cards have already gone by themselves.
 */
#include <gtest/gtest.h>

#include <vector>

#include "app/DIYOption.h"
#include "app/MultiUserUtil/PVAuthenticatorSecret.h"
#include "app/MultiUserUtil/PVUser.h"
#include "app/PVDIYAnimationViewController.h"
#include "app/PVDIYContainerViewController.h"
#include "app/PVDIYEmbedViewController.h"
#include "app/PVTabBarController.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/AnimationView.h"
#include "platform/ui/Button.h"
#include "platform/ui/CoachMarksController.h"
#include "platform/ui/Layer.h"
#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/StoryboardRegistry.h"
#include "platform/ui/TabBar.h"
#include "tests/app/shells/ShellsFixture.h"
#include "tests/support/ShownView.h"

namespace shellstest {
namespace {

namespace ui = platform::ui;
using keyvant::DIYOption;
using keyvant::PVDIYContainerViewController;
using keyvant::PVDIYEmbedViewController;

class FeatureCardsTest : public ShellsFixture {
 protected:
  // The order matters: the account has to exist before the shell is built, and the shell has to be
  // on screen before its sync can be waited for. The loop at the end taps the tour's hints away
  // until none is left to tap.
  FeatureCardsTest() {
    signIn("1001");
    shell = scene<keyvant::PVTabBarController>("PVTabBarController");
    showRoot(shell);
    // Home's sync of the account has ended before a test edits the account.
    waitUntilIdle();
    // Home's first-run tour would cover the cards.
    while (driver.tap(ui::ViewQuery::identifier(ui::CoachMarksController::kHintIdentifier))) drainMain();
  }

  // Returns null when show() adds no cards. The closing action is optional.
  std::shared_ptr<PVDIYContainerViewController> showCards(bool tour, std::function<void()> onClosing = {}) {
    PVDIYContainerViewController::show(shell, tour, std::move(onClosing));
    drainMain();
    return cards();
  }
  // Searches the shell afresh on each call, so it tells whether the cards are there now, even
  // while a test still holds the old container.
  std::shared_ptr<PVDIYContainerViewController> cards() const {
    for (const auto& child : shell->children())
      if (auto found = std::dynamic_pointer_cast<PVDIYContainerViewController>(child)) return found;
    return nullptr;
  }
  static std::shared_ptr<PVDIYEmbedViewController> pagerOf(const PVDIYContainerViewController& container) {
    for (const auto& child : container.children())
      if (auto found = std::dynamic_pointer_cast<PVDIYEmbedViewController>(child)) return found;
    return nullptr;
  }
  // A constraint that was never created counts as a failure whichever state is asked for, so
  // checking for inactive ones cannot pass on null.
  static bool allActive(std::initializer_list<std::shared_ptr<ui::LayoutConstraint>> constraints, bool active) {
    for (const auto& constraint : constraints)
      if (!constraint || constraint->isActive() != active) return false;
    return true;
  }
  // Swipes to the card of `option` and taps its button.
  void tapActionOf(PVDIYContainerViewController& container, DIYOption option) {
    const auto pager = pagerOf(container);
    while (container.currentDIYOption != option && pager->swipe(ui::PageNavigationDirection::forward)) drainMain();
    // The loop also ends when a swipe is refused at the last card, so this tells finding the card
    // from running out of cards. It swipes only forward, so the wanted card must not lie behind
    // the current one. A failed assertion leaves just this helper, and the calling test goes on.
    ASSERT_EQ(container.currentDIYOption, option);
    const auto tapped = testsupport::tapByName(*container.buttonAction.lock());
    ASSERT_TRUE(tapped) << tapped.failureReason();
    drainMain();
  }

  std::shared_ptr<keyvant::PVTabBarController> shell;
};

TEST_F(FeatureCardsTest, CardsInUseGoLastAndShowNoButton) {
  // The rows share one fixture and what they change carries over. Each edit therefore overwrites
  // the fields an earlier row has set, and the row with the second account has to stay last
  // because nothing signs that account out again.
  struct Case {
    const char* name;
    std::function<void(keyvant::PVUser&)> account;
    bool secondAccount;
    std::vector<DIYOption> order;
    std::vector<bool> buttonShown;
  };
  const Case cases[] = {
      {"NothingInUse", [](keyvant::PVUser&) {}, false,
       {DIYOption::UsePasswordless, DIYOption::UseOTPAuthenticator, DIYOption::UsePassphrase, DIYOption::UseMultiAccount},
       {true, true, true, true}},
      {"PasswordlessWithASecret",
       [](keyvant::PVUser& user) {
         // The first two features are in use, so they move behind the other two, and each pair
         // keeps its own order. A passphrase state that is not known counts as not in use.
         user.isPasswordless = true;
         user.tpAuthenticatorSecrets = std::vector{std::make_shared<keyvant::PVAuthenticatorSecret>()};
         user.hasPassphrase = std::nullopt;
       },
       false,
       {DIYOption::UsePassphrase, DIYOption::UseMultiAccount, DIYOption::UsePasswordless, DIYOption::UseOTPAuthenticator},
       {true, true, false, false}},
      {"TwoAccountsAndAPassphrase",
       [](keyvant::PVUser& user) {
         // The two features in use already stand last in the default order, so the order stays as
         // in the first row and only the buttons differ.
         user.isPasswordless = false;
         user.tpAuthenticatorSecrets = std::nullopt;
         user.hasPassphrase = true;
       },
       true,
       {DIYOption::UsePasswordless, DIYOption::UseOTPAuthenticator, DIYOption::UsePassphrase, DIYOption::UseMultiAccount},
       {true, true, false, false}},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    if (row.secondAccount) signIn("1002", false);
    editAccount("1001", row.account);
    const auto container = showCards(false);
    ASSERT_TRUE(container);
    const auto pager = pagerOf(*container);
    ASSERT_TRUE(pager);
    EXPECT_EQ(pager->DIYOptions, row.order);
    // Walks the pager card by card, and the page indicator, current option, button and animation
    // have to agree at each step.
    for (std::size_t i = 0; i < row.order.size(); ++i) {
      EXPECT_EQ(container->pageControl.lock()->currentPage(), static_cast<int>(i));
      EXPECT_EQ(container->currentDIYOption, row.order[i]);
      EXPECT_EQ(!container->buttonAction.lock()->isHidden(), row.buttonShown[i]) << i;
      const auto card = std::dynamic_pointer_cast<keyvant::PVDIYAnimationViewController>(pager->viewControllers().front());
      EXPECT_EQ(card->animJson, keyvant::DIYOptionInfo::animationName(row.order[i]));
      if (row.buttonShown[i]) {
        EXPECT_EQ(container->buttonAction.lock()->title(), std::string(keyvant::DIYOptionInfo::actionTitle(row.order[i])));
      }
      // No swipe after the last card; the refused one is checked once the loop is done.
      if (i + 1 < row.order.size()) {
        ASSERT_TRUE(pager->swipe(ui::PageNavigationDirection::forward));
        drainMain();
      }
    }
    EXPECT_FALSE(pager->swipe(ui::PageNavigationDirection::forward)) << "no wrap past the last card";
    // Without this the next row's search would find these cards first.
    container->close();
  }
}

TEST_F(FeatureCardsTest, TheEndsDoNotWrapAndOnlyCompletedSwipesMoveTheIndicator) {
  const auto container = showCards(false);
  const auto pager = pagerOf(*container);
  EXPECT_FALSE(pager->swipe(ui::PageNavigationDirection::reverse));
  ASSERT_TRUE(pager->swipe(ui::PageNavigationDirection::forward));
  drainMain();
  EXPECT_EQ(container->pageControl.lock()->currentPage(), 1);
  // Imitates a swipe the user lets go of halfway: the card is replaced, but the callback reports
  // the transition as not completed. Indicator and current option have to stay at page 1.
  pager->setViewController(pager->getControllerForIndex(2));
  pager->didFinishAnimating(*pager, true, {}, false);
  drainMain();
  EXPECT_EQ(container->pageControl.lock()->currentPage(), 1);
  EXPECT_EQ(container->currentDIYOption, DIYOption::UseOTPAuthenticator);
  // Four cards have the indexes 0 to 3, so 4 and -1 are the first ones outside at either end.
  EXPECT_FALSE(pager->getControllerForIndex(4));
  EXPECT_FALSE(pager->getControllerForIndex(-1));
}

TEST_F(FeatureCardsTest, EachCardTakesTheUserToItsTab) {
  for (const bool tour : {true, false}) {
    for (const auto& [option, tab] : {std::pair{DIYOption::UsePasswordless, 0u}, std::pair{DIYOption::UseOTPAuthenticator, 1u},
                                      std::pair{DIYOption::UsePassphrase, 3u}, std::pair{DIYOption::UseMultiAccount, 3u}}) {
      SCOPED_TRACE(std::to_string(static_cast<int>(option)) + (tour ? " tour" : " from home"));
      // Tab 2 is not the goal of any card, so ending on the expected tab proves that the button
      // moved the selection.
      shell->setSelectedIndex(2);
      // Counts for one round only; the closing action holds it by reference, so it is declared
      // before the cards are shown.
      int closings = 0;
      const auto container = showCards(tour, [&] { ++closings; });
      tapActionOf(*container, option);
      EXPECT_EQ(shell->selectedIndex(), tab);
      // The screen a feature opens over the tabs is closed before the next card.
      if (shell->presentedViewController()) shell->dismiss(false);
      drainMain();
      // A tour ends with the tap: the cards are gone and the closing action has run once. From
      // home the same tap only minimises them, so the action must not have run yet.
      if (tour) {
        EXPECT_FALSE(cards()) << "the tour goes once the user is taken to the feature";
        EXPECT_EQ(closings, 1);
        continue;
      }
      ASSERT_EQ(cards(), container) << "from home the cards stay, minimised";
      EXPECT_EQ(closings, 0);
      // The two sets of constraints exclude each other: minimised cards are held by size and by
      // the bottom and trailing edges, and the expanded layout's edges have to be off.
      EXPECT_TRUE(allActive({container->minBottomAnchor, container->minTrailingAnchor, container->widthAnchor,
                             container->heightAnchor},
                            true));
      EXPECT_TRUE(allActive({container->leadingAnchor, container->expTrailingAnchor, container->topAnchor,
                             container->expBottomAnchor},
                            false));
      container->close();
    }
  }
}

TEST_F(FeatureCardsTest, MinimisedCardsSitAboveTheTabBarAndATapExpandsThem) {
  const auto container = showCards(false);
  EXPECT_FALSE(container->buttonMinimise.lock()->isHidden());
  EXPECT_EQ(container->widthAnchor->multiplier(), 0.44);
  EXPECT_EQ(container->heightAnchor->multiplier(), 0.3);
  EXPECT_EQ(container->minTrailingAnchor->constant(), -10);
  // Ten points above the tab bar, negative because it is measured upwards; a bar 50 high would
  // give -60.
  EXPECT_EQ(container->minBottomAnchor->constant(), -(shell->tabBar()->frame().height() + 10));
  EXPECT_EQ(container->viewContainer.lock()->layer().cornerRadius, 6);
  const auto area = container->viewDIY.lock();
  // A tenth of the width, so an area 300 wide would get a radius of 30.
  EXPECT_DOUBLE_EQ(area->layer().cornerRadius, 0.1 * area->bounds().width());

  ASSERT_TRUE(driver.tap(ui::ViewQuery::title("Minimise")));
  drainMain();
  const auto face = container->viewDummyContainer.lock();
  EXPECT_FALSE(face->isHidden());
  EXPECT_TRUE(area->isHidden());
  EXPECT_FALSE(driver.find(ui::ViewQuery::title("Minimise"))) << "the expanded cards' controls go with them";
  // Minimising again while already minimised must not add another animation, which the count below
  // would show as more than one.
  container->minimise();
  container->minimise();
  drainMain();
  std::size_t animations = 0;
  for (const auto& view : face->subviews()) {
    if (const auto animation = std::dynamic_pointer_cast<ui::AnimationView>(view)) {
      ++animations;
      // No card was swiped, so the small view plays the animation of the first card.
      EXPECT_EQ(animation->animationName(), "onboarding_passwordless");
      EXPECT_TRUE(animation->isAnimationPlaying());
    }
  }
  EXPECT_EQ(animations, 1u);

  const auto tapped = driver.tap(face);
  ASSERT_TRUE(tapped) << tapped.failureReason();
  drainMain();
  EXPECT_TRUE(face->isHidden());
  EXPECT_FALSE(area->isHidden());
  // One constraint from each set is enough to see that the tap has switched the layout back.
  EXPECT_TRUE(container->leadingAnchor->isActive());
  EXPECT_FALSE(container->widthAnchor->isActive());
}

TEST_F(FeatureCardsTest, TheTourHidesMinimiseAndEveryShowMarksTheMigrationTour) {
  for (const bool tour : {true, false}) {
    // Cleared in every round, otherwise the flag left by the first one would let the second pass
    // unearned.
    platform::UserDefaults::standard().removeObject("Coach_Migration_Tour");
    const auto container = showCards(tour);
    EXPECT_TRUE(defaultsFlag("Coach_Migration_Tour"));
    EXPECT_EQ(container->buttonMinimise.lock()->isHidden(), tour);
    EXPECT_EQ(container->isTour, tour);
    container->close();
  }
}

TEST_F(FeatureCardsTest, ClosingRunsTheClosingActionBeforeTheCardsGo) {
  bool wasStillShown = false;
  // Looks for the cards from inside the closing action, the one moment that shows whether it runs
  // before or after their removal.
  const auto container = showCards(false, [&] { wasStillShown = cards() != nullptr; });
  ASSERT_TRUE(driver.tap(ui::ViewQuery::title("Close")));
  EXPECT_TRUE(wasStillShown);
  EXPECT_FALSE(cards());
  // The test's own pointer keeps the container alive, so its view can be checked after it has left
  // the shell.
  EXPECT_FALSE(container->view()->superview());
}

TEST_F(FeatureCardsTest, ASceneThatIsNotTheCardsShowsNothingAndMarksNothing) {
  for (const auto* storyboard : {"Main", "PVIPad"}) {
    // Puts a plain view controller under the cards' identifier in both storyboards, so whichever
    // is used, the scene has the wrong type. show() then has to leave without adding a child or
    // setting the flag.
    ui::StoryboardRegistry::shared().registerScene(storyboard, PVDIYContainerViewController::kSceneIdentifier,
                                                   [](const ui::Storyboard&) { return std::make_shared<ui::ViewController>(); });
  }
  PVDIYContainerViewController::show(shell, false, {});
  EXPECT_FALSE(cards());
  EXPECT_FALSE(defaultsFlag("Coach_Migration_Tour"));
}

}  // namespace
}  // namespace shellstest
