/*
 * Checks the onboarding pager, the start screen that embeds it and the screen shown while
 * updating. The fixture shows a pager at the root, and the tests move time on with advance(),
 * swipe or press, and then read the page number, the timer and the labels. Work queued by a swipe
 * or press has to run through drainMain() before the result is read. Times are cut at 3900 ms and
 * 100 ms, so that a turn is pinned to the four second mark from both sides.
 */
#include <gtest/gtest.h>

#include "app/PVOnboardingContainerViewController.h"
#include "app/PVOnboardingViewController.h"
#include "app/PVUpgradeAnimationController.h"
#include "app/ViewController.h"
#include "platform/foundation/Timer.h"
#include "platform/ui/AnimationView.h"
#include "platform/ui/Label.h"
#include "platform/ui/LongPressGestureRecognizer.h"
#include "tests/app/shells/ShellsFixture.h"

namespace shellstest {
namespace {

namespace ui = platform::ui;
using keyvant::PVOnboardingContainerViewController;
using keyvant::PVOnboardingViewController;
using namespace std::chrono_literals;

class OnboardingPagerTest : public ShellsFixture {
 protected:
  // The pager is on page 0 with its four second count already begun when a test body starts, so
  // advance() in a test counts from here.
  OnboardingPagerTest() {
    pager = scene<PVOnboardingContainerViewController>("PVOnboardingContainerViewController");
    showRoot(pager);
    drainMain();
  }

  // Null when the pager holds no controller or one of another type; pageNumber() turns that into
  // -1, which equals no page, so a comparison fails instead of crashing.
  std::shared_ptr<PVOnboardingViewController> page() const {
    return pager->viewControllers().empty()
               ? nullptr
               : std::dynamic_pointer_cast<PVOnboardingViewController>(pager->viewControllers().front());
  }
  int pageNumber() const { return page() ? page()->pageNumber() : -1; }
  // A pager without a timer and one whose timer was invalidated both count as paused.
  bool running() const { return pager->timer && pager->timer->isValid(); }
  // Sets the recognizer's state directly, so no touch has to be simulated.
  void press(ui::GestureRecognizerState state) {
    pager->tapGesture->setState(state);
    drainMain();
  }

  std::shared_ptr<PVOnboardingContainerViewController> pager;
};

TEST_F(OnboardingPagerTest, LeftAloneItTurnsForwardEveryFourSecondsAndWraps) {
  ASSERT_EQ(pageNumber(), 0);
  const auto first = page();
  EXPECT_EQ(first->animJson, "onboarding_passwordless");
  EXPECT_EQ(first->labelTitle.lock()->text(), "Go passwordless");
  EXPECT_EQ(first->labelTitle.lock()->alpha(), 1);
  // The step from 3 to 0 is the wrap, and the last 1 shows that turning goes on after it.
  for (const int expected : {1, 2, 3, 0, 1}) {
    advance(3900ms);
    EXPECT_NE(pageNumber(), expected);
    advance(100ms);
    ASSERT_EQ(pageNumber(), expected);
    const auto animation = page()->viewAnimation.lock()->subviews();
    // One subview exactly; this also guards the front() below.
    ASSERT_EQ(animation.size(), 1u);
    EXPECT_EQ(std::dynamic_pointer_cast<ui::AnimationView>(animation.front())->animationName(),
              pager->animJsonString.at(static_cast<std::size_t>(expected)));
  }
}

TEST_F(OnboardingPagerTest, SwipesWrapBothWaysAndRestartTheCount) {
  ASSERT_TRUE(pager->swipe(ui::PageNavigationDirection::reverse));
  drainMain();
  EXPECT_EQ(pageNumber(), 3);
  advance(3900ms);
  // Only 100 ms of the old count are left here. Had the swipe not restarted it, the page would
  // turn during the next 3900 ms.
  ASSERT_TRUE(pager->swipe(ui::PageNavigationDirection::forward));
  drainMain();
  EXPECT_EQ(pageNumber(), 0);
  advance(3900ms);
  EXPECT_EQ(pageNumber(), 0) << "the next turn comes four seconds after the swipe";
  advance(100ms);
  EXPECT_EQ(pageNumber(), 1);
}

TEST_F(OnboardingPagerTest, ACompletedSwipeShowsTheNewLabelsAndHidesTheOldOnes) {
  // Held on to, because page() returns the new page after the swipe.
  const auto left = page();
  ASSERT_TRUE(pager->swipe(ui::PageNavigationDirection::forward));
  drainMain();
  EXPECT_TRUE(left->labelTitle.lock()->isHidden());
  EXPECT_EQ(left->labelSubTitle.lock()->alpha(), 0);
  EXPECT_FALSE(page()->labelTitle.lock()->isHidden());
  EXPECT_EQ(page()->labelSubTitle.lock()->alpha(), 1);
}

TEST_F(OnboardingPagerTest, AnUnfinishedSwipeChangesNothing) {
  advance(2000ms);
  const auto timer = pager->timer;
  const auto shown = page();
  // The animation finished (true) but the transition was not completed (last argument false), as
  // when a page is dragged and let go back.
  pager->didFinishAnimating(*pager, true, {shown}, false);
  EXPECT_EQ(pager->timer, timer);
  EXPECT_FALSE(shown->labelTitle.lock()->isHidden());
  // 2 s before the call and 2 s after it make up one full count.
  advance(2000ms);
  EXPECT_EQ(pageNumber(), 1) << "the count was not restarted";
}

TEST_F(OnboardingPagerTest, AHeldFingerPausesUntilItLifts) {
  press(ui::GestureRecognizerState::began);
  EXPECT_FALSE(running());
  // Long enough for two turns if the timer still ran.
  advance(9000ms);
  EXPECT_EQ(pageNumber(), 0);
  press(ui::GestureRecognizerState::ended);
  EXPECT_TRUE(running());
  advance(4000ms);
  EXPECT_EQ(pageNumber(), 1);
}

TEST_F(OnboardingPagerTest, ACancelledPressOrLeavingTheScreenPausesUntilTheNextSwipe) {
  press(ui::GestureRecognizerState::began);
  // Unlike ended, cancelled does not start the timer again.
  press(ui::GestureRecognizerState::cancelled);
  advance(8000ms);
  EXPECT_EQ(pageNumber(), 0);
  ASSERT_TRUE(pager->swipe(ui::PageNavigationDirection::forward));
  drainMain();
  EXPECT_TRUE(running());

  pager->beginAppearanceTransition(false, false);
  pager->endAppearanceTransition();
  EXPECT_FALSE(running());
  pager->beginAppearanceTransition(true, false);
  pager->endAppearanceTransition();
  advance(8000ms);
  EXPECT_EQ(pageNumber(), 1) << "coming back leaves it paused";
}

TEST_F(OnboardingPagerTest, AReleasedPagersTimerStopsAtTheNextTick) {
  // Released without leaving the screen first, which would pause it.
  auto loose = scene<PVOnboardingContainerViewController>("PVOnboardingContainerViewController");
  loose->loadViewIfNeeded();
  // This copy keeps the timer object alive after the pager is gone.
  const auto timer = loose->timer;
  loose.reset();
  drainMain();
  // Releasing the pager does not invalidate the timer by itself; the tick at 4 s does.
  ASSERT_TRUE(timer->isValid());
  advance(4000ms);
  EXPECT_FALSE(timer->isValid());
}

TEST_F(OnboardingPagerTest, TheStartScreenShowsThePagerBehindItsButtons) {
  auto start = scene<keyvant::ViewController>("ViewController");
  showRoot(start);
  drainMain();
  const auto shown = std::find_if(start->children().begin(), start->children().end(), [](const auto& child) {
    return std::dynamic_pointer_cast<PVOnboardingContainerViewController>(child) != nullptr;
  });
  ASSERT_NE(shown, start->children().end());
  // The first subview is drawn lowest, so the pager lies behind the buttons.
  EXPECT_EQ(start->containerView()->subviews().front(), (*shown)->view());
  EXPECT_TRUE(driver.find(ui::ViewQuery::title("Sign in")));
}

TEST_F(OnboardingPagerTest, TheUpdatingScreenHasItsFixedTitleAndAnimation) {
  const auto updating = scene<keyvant::PVUpgradeAnimationController>("PVUpgradeAnimationController");
  showRoot(updating);
  EXPECT_EQ(updating->labelTitle.lock()->text(), "Updating");
  const auto host = updating->viewLottieAnimation.lock();
  ASSERT_EQ(host->subviews().size(), 1u);
  const auto animation = std::dynamic_pointer_cast<ui::AnimationView>(host->subviews().front());
  ASSERT_TRUE(animation);
  EXPECT_EQ(animation->animationName(), "Migration");
  EXPECT_TRUE(animation->isAnimationPlaying());
  EXPECT_EQ(animation->loopMode(), ui::AnimationLoopMode::loop);
  EXPECT_EQ(animation->contentMode(), ui::ContentMode::scaleAspectFit);
}

}  // namespace
}  // namespace shellstest
