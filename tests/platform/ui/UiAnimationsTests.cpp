/*
 * Exercises view animations, haptic feedback and the pasteboard through the logs and values they
 * leave behind, since nothing is drawn. An animation's block runs inside the call, so the view's
 * new values can be read at once, while completions wait for drainMain(). The animation log keeps
 * two lists, the animations and the frame changes, and each frame change points to its animation
 * by index. The log is shared by the whole process, so the tests that fill it clear it before they
 * end.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/ui/AnimationLog.h"
#include "platform/ui/HapticLog.h"
#include "platform/ui/ImpactFeedbackGenerator.h"
#include "platform/ui/Pasteboard.h"
#include "platform/ui/View.h"
#include "tests/platform/ui/UiFixture.h"

namespace ui = platform::ui;

namespace {

class UiAnimations : public uitest::UiFixture {};

TEST_F(UiAnimations, ChangesHappenAtOnceAndCompletionsFollowOnTheNextTurnInOrder) {
  auto view = std::make_shared<ui::View>();
  std::vector<std::string> completed;
  // The finished flag is folded into the label, so an animation reported as cut short would show
  // up as "fade cut" in the final comparison.
  ui::View::animate(
      0.3, 0.1, ui::AnimationOptions::curveEaseIn, [&] { view->setAlpha(0); },
      [&](bool finished) { completed.push_back(finished ? "fade" : "fade cut"); });
  ui::View::animateWithSpring(
      0.5, 0, 0.7, 0.2, ui::AnimationOptions::none,
      [&] {
        view->setCenter({10, 10});
      },
      [&](bool) { completed.push_back("spring"); });
  ui::View::transition(
      view, 0.5, ui::AnimationOptions::transitionFlipFromLeft, [] {},
      [&](bool) { completed.push_back("flip"); });
  // Has no completion, so it adds a fourth record below but no fourth label.
  ui::View::animate(0.2, [] {});

  EXPECT_EQ(view->alpha(), 0);
  EXPECT_EQ(view->center(), (ui::Point{10, 10}));
  // Checked before the queue is drained: a completion run inside its animate call would already be
  // in the list.
  EXPECT_TRUE(completed.empty());
  drainMain();
  EXPECT_EQ(completed, (std::vector<std::string>{"fade", "spring", "flip"}));

  const auto& records = ui::AnimationLog::shared().records();
  ASSERT_EQ(records.size(), 4U);
  EXPECT_EQ(records[0],
            (ui::AnimationRecord{ui::AnimationKind::standard, 0.3, 0.1, ui::AnimationOptions::curveEaseIn}));
  EXPECT_EQ(records[1].kind, ui::AnimationKind::spring);
  EXPECT_EQ(records[1].dampingRatio, 0.7);
  EXPECT_EQ(records[1].initialVelocity, 0.2);
  EXPECT_EQ(records[2].kind, ui::AnimationKind::transition);
  EXPECT_EQ(records[2].options, ui::AnimationOptions::transitionFlipFromLeft);
  ui::AnimationLog::shared().clear();
  EXPECT_TRUE(ui::AnimationLog::shared().records().empty());
}

// Each frame set inside a block belongs to the innermost animation running on that thread.
TEST_F(UiAnimations, FramesSetInsideABlockAreLoggedFromWhereTheViewStood) {
  auto view = std::make_shared<ui::View>(ui::Rect(0, 0, 10, 10));
  auto elsewhere = std::make_shared<ui::View>(ui::Rect(0, 0, 10, 10));
  // Set outside any block, so it is not logged itself; it only fixes the starting point of the
  // first expected entry.
  view->setFrame({0, 100, 10, 10});
  ui::View::animate(0.3, [&] {
    view->setFrame({0, 50, 10, 10});
    // The nested animation gets index 1, and its frame starts at y = 50, where the outer block has
    // just put the view.
    ui::View::animate(0.1, [&] { view->setFrame({5, 50, 10, 10}); });
    // The outer block is still open, but on another thread, so this change must leave no entry.
    std::thread([&] { elsewhere->setFrame({1, 1, 10, 10}); }).join();
    // The view already has this frame, so nothing moves and no third entry is expected.
    view->setFrame({5, 50, 10, 10});
  });
  view->setFrame({0, 0, 10, 10});

  const std::vector<ui::AnimatedFrame> expected = {{0, view.get(), {0, 100, 10, 10}, {0, 50, 10, 10}},
                                                   {1, view.get(), {0, 50, 10, 10}, {5, 50, 10, 10}}};
  EXPECT_EQ(ui::AnimationLog::shared().frames(), expected);
  ui::AnimationLog::shared().clear();
  EXPECT_TRUE(ui::AnimationLog::shared().frames().empty());
}

// A long session keeps a bounded log: the latest animations, each frame still with its own.
TEST_F(UiAnimations, ALongSessionKeepsTheLatestAnimationsWithTheirFrames) {
  constexpr auto kKept = ui::AnimationLog::kKeptRecords;
  const auto& log = ui::AnimationLog::shared();
  // Starts at x = -1 so that even run 0, which moves it to x = 0, changes the frame.
  auto view = std::make_shared<ui::View>(ui::Rect(-1, 0, 10, 10));
  // Each animation's duration is where it moves the view to.
  const auto moveTo = [&view](double x) { view->setFrame({x, 0, 10, 10}); };
  // Three times the kept number forces old records out; the log may then hold anything from kKept
  // to twice that.
  for (std::size_t run = 0; run < 3 * kKept; ++run) {
    const auto at = static_cast<double>(run);
    ui::View::animate(at, [&] { moveTo(at); });
  }
  ASSERT_GE(log.records().size(), kKept);
  EXPECT_LE(log.records().size(), 2 * kKept);
  EXPECT_EQ(log.records().back().duration, static_cast<double>(3 * kKept - 1));
  // Run 5 lasts 5 and moves the view to x = 5, so a frame and its record can be matched by value.
  // If old records were dropped without shifting the frames' indexes, the two would differ, or
  // at() would throw.
  std::size_t misplaced = 0;
  for (const auto& frame : log.frames())
    misplaced += log.records().at(frame.animation).duration != frame.to.minX();
  EXPECT_EQ(misplaced, 0U);

  // A frame set after many animations ran inside the block still belongs to the block's own.
  ui::View::animate(-2, [&] {
    // Enough inner animations to push out the outer record if age alone decided. The duration -2
    // occurs nowhere else, so finding it proves the frame still leads to its own block.
    for (std::size_t inner = 0; inner < 2 * kKept; ++inner) ui::View::animate(0, [] {});
    moveTo(-2);
  });
  ASSERT_LT(log.frames().back().animation, log.records().size());
  EXPECT_EQ(log.records()[log.frames().back().animation].duration, -2);
  ui::View::animate(-3, [&] { moveTo(-3); });
  EXPECT_LE(log.records().size(), 2 * kKept + 1);
  ui::AnimationLog::shared().clear();
}

TEST_F(UiAnimations, HapticsAreRecordedWithTheirStyle) {
  ui::ImpactFeedbackGenerator heavy(ui::ImpactFeedbackStyle::heavy);
  heavy.prepare();
  heavy.impactOccurred();
  // Compares the whole list, so the shared haptic log must hold nothing from before this test.
  EXPECT_EQ(
      ui::HapticLog::shared().records(),
      (std::vector<ui::HapticLog::Record>{{ui::ImpactFeedbackStyle::heavy, ui::HapticLog::Event::prepared},
                                          {ui::ImpactFeedbackStyle::heavy, ui::HapticLog::Event::impact}}));
}

TEST_F(UiAnimations, ThePasteboardHoldsOneStringUntilCleared) {
  auto& pasteboard = ui::Pasteboard::general();
  EXPECT_FALSE(pasteboard.hasStrings());
  // Joined before the read below, so the string is fully written by then.
  std::thread writer([&] { pasteboard.setString("123 456"); });
  writer.join();
  EXPECT_EQ(pasteboard.string(), "123 456");
  pasteboard.setString(std::nullopt);
  // Tests for the absence of a value, which is not the same as holding an empty string.
  EXPECT_FALSE(pasteboard.string());
}

}  // namespace
