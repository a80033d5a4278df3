/*
 * Follows a snack bar from request to disappearance in a 375 by 812 window with a bottom safe area
 * of 34. A test asks for a bar, takes it from PreviousInst, runs the queued main-queue work so
 * that the frames settle, and then moves time forward to reach the three-second limit. Other tests
 * bring in long text, the keyboard, a tapped action, a rotation, a missing key window and a root
 * controller that holds bars back. The application, the keyboard listener and the current bar are
 * shared state, so the fixture resets them before and after each test.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/Application.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/ScreenDriver.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"
#include "search_ui/KeloSearchKit.h"
#include "search_ui/SearchKitConfig.h"
#include "search_ui/Utils/KSKeyBoardListener.h"
#include "search_ui/Utils/SnackbarUtils.h"
#include "search_ui/Views/KSSnackBar.h"
#include "tests/search_ui/SearchKitFixture.h"
#include "tests/support/WindowKeeper.h"

namespace searchkittest {
namespace {

namespace ui = platform::ui;
using namespace std::chrono_literals;
using searchkit::KSSnackBar;
using searchkit::SnackbarUtils;

constexpr double kWindowWidth = 375;
constexpr double kWindowHeight = 812;

class SnackbarTest : public SearchKitFixture {
 protected:
  // The shared state is cleared before the window becomes key, because resetting the application
  // leaves no key window and a bar then has nowhere to go. The window member is declared further
  // down but is already built when this body runs.
  SnackbarTest() {
    ui::Application::shared().reset();
    searchkit::KSKeyBoardListener::reset();
    KSSnackBar::reset();
    window->setSafeAreaInsets({0, 0, 34, 0});
    window->setRootViewController(std::make_shared<ui::ViewController>());
    window->makeKeyAndVisible();
    startKit(searchkit::SearchKitBuildType::unspecified);
  }
  // Queued work runs first, while the bars and the application it may touch are still in place.
  // The resets then go in the reverse of the constructor's order.
  ~SnackbarTest() override {
    drainMain();
    KSSnackBar::reset();
    searchkit::KSKeyBoardListener::reset();
    ui::Application::shared().reset();
  }

  // The bars' views in the window, oldest first.
  std::vector<std::shared_ptr<ui::View>> bars() const {
    std::vector<std::shared_ptr<ui::View>> found;
    // Bars are recognised by their dark grey background alone, so another subview of exactly that
    // colour would be counted too.
    for (const auto& view : window->subviews())
      if (view->backgroundColor() == ui::Color::rgba(50 / 255.0, 50 / 255.0, 50 / 255.0)) found.push_back(view);
    return found;
  }

  std::shared_ptr<ui::Window> window = std::make_shared<ui::Window>(ui::Rect{0, 0, kWindowWidth, kWindowHeight});
};

TEST_F(SnackbarTest, DismissMessageSlidesInAboveTheSafeAreaAndGoesAfterThreeSeconds) {
  const auto accent = ui::Color::rgba(0.2, 0.4, 0.6);
  searchkit::KeloSearchKit::sharedInstance()->searchKitConfig()->setSnackBarActionButtonColor(accent);
  SnackbarUtils::showMessageWithDismiss("Please enter a query to search");
  const auto bar = KSSnackBar::PreviousInst();
  ASSERT_TRUE(bar);
  EXPECT_EQ(bar->messageLabel()->text(), "Please enter a query to search");
  EXPECT_EQ(bar->actionButton()->title(), "DISMISS");
  // The accent was set on the configuration before the bar was made, and the bar takes it for the
  // normal state only; the highlighted title is white.
  EXPECT_EQ(bar->actionButton()->titleColor(), accent);
  EXPECT_EQ(bar->actionButton()->titleColor(ui::ControlState::highlighted), ui::Color::white());
  EXPECT_EQ(bar->bottomInsect(), 34);
  ASSERT_EQ(bars().size(), 1U);
  // The bar's view joins the window at once, but its final frame is there only after the queued
  // work has run.
  drainMain();
  const auto frame = bar->snackbarView()->frame();
  EXPECT_EQ(frame.width(), kWindowWidth);
  EXPECT_EQ(frame.maxY(), kWindowHeight);
  // The safe area of 34, a gap of 8 and a content row of 35 make 77, which puts the top edge at
  // 812 - 77 = 735.
  EXPECT_EQ(frame.height(), 34 + 8 + 35);
  // Counting the matches guards against a loop that finds no such constraint and so checks
  // nothing.
  int bottoms = 0;
  for (const auto& constraint : bar->snackbarView()->constraints()) {
    if (constraint->identifier() != "KSSnackBarBottomConstraint") continue;
    ++bottoms;
    EXPECT_EQ(constraint->constant(), -34);
  }
  EXPECT_EQ(bottoms, 1);

  // The two steps close in on the limit: still visible at 2.9 seconds, gone at 3.0.
  advance(2900ms);
  EXPECT_FALSE(bar->snackbarView()->isHidden());
  advance(100ms);
  drainMain();
  EXPECT_TRUE(bar->snackbarView()->isHidden());
  // A hidden bar rests just below the window, its top edge on the window's bottom edge.
  EXPECT_EQ(bar->snackbarView()->frame().minY(), kWindowHeight);
  EXPECT_EQ(bars().size(), 1U) << "hidden bars stay in the window";
}

TEST_F(SnackbarTest, SecondMessageHidesTheFirstAndKeepsItsOwnThreeSeconds) {
  SnackbarUtils::showMessageWithDismiss("first");
  const auto first = KSSnackBar::PreviousInst();
  drainMain();
  // On one time line the first bar starts at 0 and the second at 2 seconds. The check after 1.5
  // more falls at 3.5, past the first bar's end at 3 but before the second's at 5.
  advance(2000ms);
  SnackbarUtils::showMessageWithAction("second", "retry", [] {});
  const auto second = KSSnackBar::PreviousInst();
  ASSERT_NE(first, second);
  // The button shows its title in capitals, whatever case the caller used.
  EXPECT_EQ(second->actionButton()->title(), "RETRY");
  drainMain();
  // The first bar goes as soon as the second one comes, a second before its own time is up.
  EXPECT_TRUE(first->snackbarView()->isHidden());
  EXPECT_FALSE(second->snackbarView()->isHidden());
  advance(1500ms);
  EXPECT_FALSE(second->snackbarView()->isHidden()) << "the first bar's timer does not hide the second";
  advance(1500ms);
  drainMain();
  EXPECT_TRUE(second->snackbarView()->isHidden());
}

TEST_F(SnackbarTest, MessageTooWideForTheWindowGrowsByLinesOfTheTallerElement) {
  const std::string message(100, 'x');
  SnackbarUtils::showMessageWithDismiss(message);
  const auto bar = KSSnackBar::PreviousInst();
  // Label 100 × 7.5 wide, button 7 × 7.5 in bold 15: 750 + 52.5 + 8 + 36 = 846.5 needs 3 lines of 18.
  EXPECT_EQ(bar->stackView()->frame().height(), 3 * 18);
  // 846.5 / 375 is about 2.26, rounded up to 3 lines, so 54 points of text take the place of the
  // usual 35-point row.
  EXPECT_EQ(bar->snackbarView()->frame().height(), 34 + 8 + 54);
}

TEST_F(SnackbarTest, WithTheKeyboardUpTheBarSitsOnItAndItsTimerStartsAtOnce) {
  // The keyboard is announced before the bar exists, so the bar has to learn its height when it is
  // made and not from a later notification.
  ui::Keyboard::postWillShow(window.get(), window->bounds());
  SnackbarUtils::showMessageWithDismiss("Please enter a query to search");
  const auto bar = KSSnackBar::PreviousInst();
  drainMain();
  // The inset shrinks by the safe area above 8: g = min(34, |34 - 26|) = 8.
  const double expectedTop = kWindowHeight - (8 + 35 + ui::Keyboard::kHeight + 8);
  // With a height of 8 + 35 + 8 = 51, this top puts the bar's lower edge exactly on the keyboard's
  // upper edge.
  EXPECT_EQ(bar->snackbarView()->frame().minY(), expectedTop);
  EXPECT_EQ(bar->snackbarView()->frame().height(), 8 + 35 + 8);

  ui::Keyboard::postWillHide(window.get(), window->bounds());
  drainMain();
  // Once the keyboard goes, the bar drops to the bottom of the window but stays on its original
  // timer.
  EXPECT_EQ(bar->snackbarView()->frame().maxY(), kWindowHeight);
  advance(3000ms);
  drainMain();
  EXPECT_TRUE(bar->snackbarView()->isHidden());
}

TEST_F(SnackbarTest, ActionRunsThenTheBarHidesAndTheLaterTimerChangesNothing) {
  int ran = 0;
  SnackbarUtils::showMessageWithAction("Saved", "undo", [&] { ++ran; });
  const auto bar = KSSnackBar::PreviousInst();
  drainMain();
  // A finger finds the button at the bar's end.
  ASSERT_TRUE(ui::ScreenDriver().tap(ui::ViewQuery::title("UNDO")));
  EXPECT_EQ(ran, 1);
  drainMain();
  EXPECT_TRUE(bar->snackbarView()->isHidden());
  // This passes the moment the bar's own timer would have ended. The bar must stay hidden and the
  // action must not run a second time.
  advance(3000ms);
  drainMain();
  EXPECT_TRUE(bar->snackbarView()->isHidden());
  EXPECT_EQ(ran, 1);
}

TEST_F(SnackbarTest, TextOnlyBarAndRotationAndNoKeyWindow) {
  // The callback receives the new bar and has to both fill it and start its animation;
  // showWhenFree decides only whether and when that happens.
  KSSnackBar::showWhenFree([](KSSnackBar& shown) {
    shown.createWithText("Copied");
    shown.animateSnackBar(searchkit::rawValue(shown.animationDuration));
  });
  const auto bar = KSSnackBar::PreviousInst();
  ASSERT_TRUE(bar);
  drainMain();
  EXPECT_EQ(bar->stackView()->axis(), ui::View::Axis::vertical);
  EXPECT_TRUE(bar->snackbarView()->constraints().empty());
  EXPECT_EQ(bar->snackbarView()->frame().maxY(), kWindowHeight);

  // The window gets its new size before the notification is posted, because the bar lays itself
  // out from that size while the post is running; no queued work is drained before the frames are
  // checked.
  window->setFrame({0, 0, 812, 375});
  platform::NotificationCenter::defaultCenter().post(ui::Application::kDeviceOrientationDidChangeNotification);
  // A text-only bar is 42 high after the turn, so it starts at 375 - 42 = 333. The button begins
  // at 73% of the width and takes 25%, which leaves 2% free at the end.
  EXPECT_EQ(bar->snackbarView()->frame(), (ui::Rect{0, 375 - 42, 812, 42}));
  EXPECT_EQ(bar->actionButton()->frame(), (ui::Rect{812 * 0.73, 0, 812 * 0.25, 42}));
  EXPECT_EQ(searchkit::snackBarAnimationDurationFromRawValue(5), searchkit::KSSnackBarAnimationDuration::Long);
  // A raw value with no matching duration gives an empty result and not the nearest one.
  EXPECT_FALSE(searchkit::snackBarAnimationDurationFromRawValue(4));

  // The reset takes the key window away. The callback must then not run at all, and the message
  // call below only has to return quietly.
  ui::Application::shared().reset();
  bool made = false;
  KSSnackBar::showWhenFree([&made](KSSnackBar&) { made = true; });
  EXPECT_FALSE(made);
  SnackbarUtils::showMessageWithDismiss("nowhere to show");
}

// A bar asked while the window's root keeps the window (a lock) waits, and then shows for its own
// three seconds once the root lets go.
TEST_F(SnackbarTest, ABarAskedWhileTheRootKeepsTheWindowShowsOnceItLetsGo) {
  const auto lock = std::make_shared<testsupport::WindowKeeper>();
  window->setRootViewController(lock);
  SnackbarUtils::showMessageWithDismiss("Failed to save, please try again later");
  // A full display time passes while the bar waits, which shows that waiting does not use up its
  // three seconds.
  advance(3000ms);
  EXPECT_FALSE(KSSnackBar::PreviousInst());
  EXPECT_TRUE(bars().empty());

  lock->keeping = false;
  // Clearing the flag shows nothing by itself; this call lets the waiting bar through.
  window->showWaiting();
  const auto bar = KSSnackBar::PreviousInst();
  ASSERT_TRUE(bar);
  EXPECT_EQ(bar->messageLabel()->text(), "Failed to save, please try again later");
  drainMain();
  advance(2900ms);
  EXPECT_FALSE(bar->snackbarView()->isHidden());
  advance(100ms);
  drainMain();
  EXPECT_TRUE(bar->snackbarView()->isHidden());
}

}  // namespace
}  // namespace searchkittest
