/*
 * Checks a four-dot activity indicator placed on a 320 × 600 container: its place and hidden state
 * before it starts, the pulse of its dots while it runs, and how it ends. The tests share a
 * fixture that builds a fresh container and indicator, and read the dots back from the indicator's
 * sublayers. Starting takes effect at once, while stopping waits in the main queue, so a test that
 * stops has to drain that queue before it looks.
 */
#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <vector>

#include "platform/ui/Layer.h"
#include "search_ui/Utils/ColorExtensions.h"
#include "search_ui/Views/KOSActivityIndicatorView.h"
#include "tests/search_ui/SearchKitFixture.h"

namespace searchkittest {
namespace {

namespace ui = platform::ui;
using searchkit::KOSActivityIndicatorView;

class ActivityIndicatorTest : public SearchKitFixture {
 protected:
  std::shared_ptr<ui::View> container = std::make_shared<ui::View>(ui::Rect{0, 0, 320, 600});
  std::shared_ptr<KOSActivityIndicatorView> indicator = KOSActivityIndicatorView::make({0, 0, 10, 10}, container);

  // Keeps the order of the sublayers, on which the tests rely when they match a dot's index to its
  // place, colour and delay. Layers of other kinds are skipped.
  std::vector<std::shared_ptr<ui::ShapeLayer>> dots() const {
    std::vector<std::shared_ptr<ui::ShapeLayer>> found;
    for (const auto& layer : indicator->layer().sublayers())
      if (auto dot = std::dynamic_pointer_cast<ui::ShapeLayer>(layer)) found.push_back(dot);
    return found;
  }
};

TEST_F(ActivityIndicatorTest, SitsHiddenOnTheContainersCentreAboveItsSiblings) {
  // The 10 × 10 frame asked for has no say: 320 / 2 - 30 = 130 and 600 / 2 - 30 = 270.
  EXPECT_EQ(indicator->frame(), (ui::Rect{130, 270, 60, 60}));
  EXPECT_TRUE(indicator->isHidden());
  EXPECT_FALSE(indicator->isAnimating());
  EXPECT_EQ(indicator->superview(), container);
  EXPECT_EQ(indicator->layer().zPosition, std::numeric_limits<double>::max());
  EXPECT_EQ(indicator->intrinsicContentSize(), (ui::Size{60, 60}));
}

TEST_F(ActivityIndicatorTest, FourDotsPulseInTurnAndStartingTwiceKeepsFour) {
  indicator->startAnimating();
  // The begin times below are measured from this reading: the first dot is due 0.1 s after it, the
  // fourth 0.4 s.
  const double started = ui::mediaTime();
  indicator->startAnimating();
  EXPECT_FALSE(indicator->isHidden());
  EXPECT_TRUE(indicator->animating());
  const auto shown = dots();
  ASSERT_EQ(shown.size(), 4U);
  const std::vector<std::uint32_t> colours = {0xDE5347, 0x4E9D53, 0x2F75B0, 0xFBE44D};
  // Neighbouring dots start 18 apart, a dot of 16 and a gap of 2, and y is (60 - 16) / 2 = 22.
  for (std::size_t i = 0; i < shown.size(); ++i) {
    // s = 60 - 2 × 4 = 52, d = (52 - 4) / 3 = 16, the row from x = 4, centred vertically.
    EXPECT_EQ(shown[i]->frame, (ui::Rect{4 + i * 18.0, 22, 16, 16})) << i;
    EXPECT_EQ(shown[i]->fillColor, searchkit::colorFromRGB(colours[i])) << i;
    const auto* pulse = shown[i]->animation("animation");
    ASSERT_TRUE(pulse) << i;
    EXPECT_EQ(pulse->keyPath, "transform.scale");
    EXPECT_EQ(pulse->values, (std::vector<double>{1, 0.3, 1}));
    EXPECT_EQ(pulse->keyTimes, (std::vector<double>{0, 0.3, 1}));
    // Three values make two segments, and each segment takes a curve of its own.
    EXPECT_EQ(pulse->timingFunctions.size(), 2U);
    EXPECT_EQ(pulse->timingFunctions[0], (ui::MediaTimingFunction{{0.2, 0.68}, {0.18, 1.08}}));
    EXPECT_EQ(pulse->duration, 0.75);
    EXPECT_FALSE(pulse->isRemovedOnCompletion);
    EXPECT_NEAR(pulse->beginTime - started, 0.1 * (i + 1), 1e-6) << "red, green, blue, yellow in turn";
  }
}

TEST_F(ActivityIndicatorTest, NewBoundsRebuildTheDotsWhileAnimating) {
  indicator->startAnimating();
  indicator->setBounds({0, 0, 100, 100});
  const auto shown = dots();
  ASSERT_EQ(shown.size(), 4U);
  // The same rule for a side of 100: 100 - 2 × 4 = 92, and (92 - 4) / 3 gives 29.33.
  const double dot = (92.0 - 4) / 3;
  EXPECT_NEAR(shown[0]->frame.width(), 29.33, 0.01);
  EXPECT_NEAR(shown[1]->frame.minX() - shown[0]->frame.minX(), dot + 2, 1e-9);
  EXPECT_NEAR(shown[0]->frame.minX(), 4, 1e-9);
}

TEST_F(ActivityIndicatorTest, StopThenStartInOneTurnEndsHiddenWithoutDots) {
  indicator->startAnimating();
  drainMain();
  indicator->stopAnimating();
  EXPECT_EQ(dots().size(), 4U) << "the stop waits for the main queue";
  // This start comes while the stop is still queued. The drain then runs the stop last, so the
  // indicator ends hidden in spite of the later start.
  indicator->startAnimating();
  drainMain();
  EXPECT_TRUE(indicator->isHidden());
  EXPECT_TRUE(dots().empty());
  EXPECT_FALSE(indicator->isAnimating());
}

TEST_F(ActivityIndicatorTest, ShortColourArrayRepeatsFromItsStart) {
  indicator->color = {ui::Color::red(), ui::Color::blue()};
  indicator->startAnimating();
  const auto shown = dots();
  ASSERT_EQ(shown.size(), 4U);
  EXPECT_EQ(shown[2]->fillColor, ui::Color::red());
  EXPECT_EQ(shown[3]->fillColor, ui::Color::blue());
}

}  // namespace
}  // namespace searchkittest
