/*
 * Loads the settings rows from their nibs and builds the circular progress bar directly, then
 * checks what their setters, taps and layout passes leave on the views. Work that the views put on
 * the main queue stays pending until drainMain, and several tests check the state on both sides of
 * that call. Colours are compared by their components, and the ring's geometry is checked by one
 * shared helper.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <numbers>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/ui/ActivityIndicatorView.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Layer.h"
#include "platform/ui/Nib.h"
#include "platform/ui/Switch.h"
#include "search_ui/Constants/ColorConstants.h"
#include "search_ui/Settings/CircularProgressBar.h"
#include "search_ui/Settings/DataSyncingCell.h"
#include "search_ui/Settings/DrillDownSettingsTableViewCell.h"
#include "search_ui/Settings/SearchSettingsViewController.h"
#include "search_ui/Settings/ToggleSettingsTableViewCell.h"
#include "search_ui/Settings/ToggleSettingsTableViewCellDelegate.h"
#include "search_ui/ThemeService.h"
#include "tests/search_ui/SearchKitFixture.h"
#include "tests/support/ShownView.h"

namespace searchkittest {
namespace {

namespace ui = platform::ui;
using searchkit::CircularProgressBar;
using searchkit::DataSyncingCell;
using searchkit::DrillDownSettingsTableViewCell;
using searchkit::ToggleSettingsTableViewCell;

// The settings rows as their nibs make them.
class SettingsRowsTest : public SearchKitFixture {
 protected:
  // Runs ahead of each test body, so the registration is in place before fromNib asks for a nib by
  // name.
  SettingsRowsTest() { searchkit::SearchSettingsViewController::registerStoryboard(); }

  // Takes the nib's first top-level view. An empty nib or a view of another class gives null,
  // which the tests assert on before they use the row.
  template <class Row>
  static std::shared_ptr<Row> fromNib() {
    const auto views = ui::Nib::named(Row::kNibName)->instantiate();
    return views.empty() ? nullptr : std::dynamic_pointer_cast<Row>(views.front());
  }
};

// Dynamic colours are compared by what they show in the light appearance.
bool sameColour(const std::optional<ui::Color>& shown, const ui::Color& expected) {
  // A view without a colour compares as different, so callers can pass an optional straight from a
  // getter.
  return shown && shown->components() == expected.components();
}

// Records the cells by address, in the order of the calls. The pointers do not own anything and
// serve for identity checks while the test holds the row.
class RecordingToggleDelegate final : public searchkit::ToggleSettingsTableViewCellDelegate {
 public:
  void valueChanged(ToggleSettingsTableViewCell& cell) override { changed.push_back(&cell); }
  std::vector<ToggleSettingsTableViewCell*> changed;
};

TEST_F(SettingsRowsTest, IconsGetAFifteenPointMarginAsTintedTemplatesAndAnUnknownNameChangesNothing) {
  const auto drillDown = fromNib<DrillDownSettingsTableViewCell>();
  const auto syncRow = fromNib<DataSyncingCell>();
  ASSERT_TRUE(drillDown && syncRow);
  drillDown->setImageName("searchsdk-sync");
  syncRow->setImageName("searchsdk-sync");
  for (const auto& icon : {drillDown->settingsImageView(), syncRow->settingsIV()}) {
    const auto image = icon->image();
    ASSERT_TRUE(image);
    EXPECT_EQ(image->size(), (ui::Size{54, 54})) << "24 × 24 and 15 points on every side";
    // A template image is drawn in the view's tint colour, which is why the tint is checked along
    // with the mode.
    EXPECT_EQ(image->renderingMode(), ui::ImageRenderingMode::alwaysTemplate);
    EXPECT_TRUE(
        sameColour(icon->tintColor(), searchkit::ColorConstants::Components::IconTintColor::tintColor()));
  }

  const auto kept = drillDown->settingsImageView()->image();
  drillDown->setImageName("searchsdk-no-such-icon");
  drillDown->setImageName(std::nullopt);
  // One comparison after both calls covers the unknown name and the absent one: either of them
  // replacing or clearing the image would fail it.
  EXPECT_EQ(drillDown->settingsImageView()->image(), kept);
  EXPECT_EQ(drillDown->accessoryType(), ui::TableViewCellAccessoryType::disclosureIndicator);
}

TEST_F(SettingsRowsTest, TheSwitchTakesItsTintOnlyWhenSetAndAChangeReachesTheDelegateIfAny) {
  const auto row = fromNib<ToggleSettingsTableViewCell>();
  ASSERT_TRUE(row);
  const auto toggle = row->settingsSwitch();
  EXPECT_FALSE(row->switchedOn());
  EXPECT_FALSE(row->type);
  EXPECT_FALSE(toggle->onTintColor()) << "never set: as the nib left it";
  EXPECT_FALSE(toggle->isOn());

  row->setSwitchedOn(true);
  EXPECT_TRUE(toggle->isOn());
  EXPECT_TRUE(
      sameColour(toggle->onTintColor(), searchkit::ColorConstants::Components::buttonTintColor::tintColor()));
  row->setSwitchedOn(std::nullopt);
  // The switch has to be on here for the taps that follow: the first turns it off with no delegate
  // set, the second turns it on again.
  EXPECT_TRUE(toggle->isOn()) << "none changes nothing";

  // Without a delegate only the switch moves. The switch is named by the row's text beside it: it
  // is tapped where it shows.
  const testsupport::ShownView shown(row);
  ui::ScreenDriver driver;
  ASSERT_TRUE(driver.tap(toggle).succeeded());
  EXPECT_FALSE(toggle->isOn());
  const auto delegate = std::make_shared<RecordingToggleDelegate>();
  row->setDelegate(delegate);
  ASSERT_TRUE(driver.tap(toggle).succeeded());
  // Exactly one entry, from the second tap. The delegate was set after the first tap, so nothing
  // earlier is reported late.
  EXPECT_EQ(delegate->changed, (std::vector<ToggleSettingsTableViewCell*>{row.get()}));
  EXPECT_TRUE(toggle->isOn());
}

TEST_F(SettingsRowsTest, TheSyncRowsSpinnerStopsOnTheMainQueueWhenStoppedFromAnotherThread) {
  const auto row = fromNib<DataSyncingCell>();
  ASSERT_TRUE(row);
  const auto spinner = row->activityLoadingView();
  EXPECT_TRUE(spinner->isHidden());
  EXPECT_TRUE(sameColour(spinner->color(), searchkit::ThemeService::sharedInstance().theme()->titleColor()));
  row->startActivityIndicator();
  EXPECT_TRUE(spinner->isAnimating());
  EXPECT_FALSE(spinner->isHidden());

  // The lambda copies the shared pointer, which keeps the row alive on the other thread.
  std::thread network([row] { row->stopActivityIndicator(); });
  network.join();
  // The join means the stop call has already returned, so a spinner still turning is due to the
  // pending main queue block and not to timing. drainMain then runs that block.
  EXPECT_TRUE(spinner->isAnimating()) << "nothing touched off the main queue";
  drainMain();
  EXPECT_FALSE(spinner->isAnimating());
  EXPECT_TRUE(spinner->isHidden());
}

// The ring in a 100 × 60 view, as the download screen shows one.
void expectGeometryOf100By60(const CircularProgressBar& bar, const std::string& what) {
  const auto& ring = bar.backgroundLayer();
  const auto& arc = bar.spinnerLayer();
  // A failed ASSERT leaves this helper but not the test that called it; it guards the dereferences
  // of both paths below.
  ASSERT_TRUE(ring.path && arc.path) << what;
  EXPECT_EQ(ring.path->center, (ui::Point{50, 30})) << what;
  // The radius plus half of the arc's 8-point line is 26 + 4 = 30, half the view's height, so the
  // stroke reaches the top and bottom edges without crossing them.
  EXPECT_DOUBLE_EQ(ring.path->radius, 26) << what;
  EXPECT_DOUBLE_EQ(ring.path->startAngle, 0) << what;
  EXPECT_DOUBLE_EQ(ring.path->endAngle, 2 * std::numbers::pi) << what;
  // Both strokes share one radius, so the 8-point arc covers the 6.4-point ring and stands out by
  // 0.8 on each side.
  EXPECT_DOUBLE_EQ(ring.lineWidth, 6.4) << what;
  EXPECT_DOUBLE_EQ(arc.path->radius, 26) << what;
  // The arc spans 0.3 radians, about 17 degrees. Just the difference is checked, so the starting
  // angle is free to change.
  EXPECT_DOUBLE_EQ(arc.path->endAngle - arc.path->startAngle, 0.3) << what;
  EXPECT_TRUE(arc.path->clockwise) << what;
  EXPECT_DOUBLE_EQ(arc.lineWidth, 8) << what;
  EXPECT_EQ(arc.lineCap, ui::LineCap::round) << what;
  // The rotation turns a layer about its position, so this must be the ring's centre for the arc
  // to run along the ring.
  EXPECT_EQ(arc.position(), (ui::Point{50, 30})) << what;
  // The image is 50 points on each side, so the origin is (100 - 50) / 2 = 25 across and (60 - 50)
  // / 2 = 5 down.
  EXPECT_EQ(bar.downloadImageView()->frame(), (ui::Rect{25, 5, 50, 50}))
      << what << ": half the width, centred";
  ASSERT_EQ(bar.layer().sublayers().size(), 2U) << what << ": each drawing starts afresh";
  EXPECT_EQ(bar.layer().sublayers().front().get(), &ring) << what << ": the ring under the arc";
  EXPECT_EQ(bar.layer().sublayers().back().get(), &arc) << what;
}

TEST_F(SettingsRowsTest, TheRingAndArcFollowTheFirstLayoutOnlyAndTurnForever) {
  const auto drawn = CircularProgressBar::make({0, 0, 100, 60});
  expectGeometryOf100By60(*drawn, "made at its size");
  // The geometry is there as soon as the bar is made, while the rotation is added from the main
  // queue and is missing until the drain.
  EXPECT_FALSE(drawn->spinnerLayer().basicAnimation(CircularProgressBar::kRotationKey)) << "next turn";
  drainMain();
  const auto* turn = drawn->spinnerLayer().basicAnimation("lineRotation");
  ASSERT_TRUE(turn);
  EXPECT_EQ(turn->keyPath, "transform.rotation");
  // A full turn ends at the angle it began with, so the endless repeat shows no jump.
  EXPECT_EQ(turn->byValue, 2 * std::numbers::pi);
  EXPECT_EQ(turn->duration, 2.0);
  // Speed scales the duration: 2.0 / 1.2 makes one turn take about 1.67 seconds.
  EXPECT_EQ(turn->speed, 1.2);
  EXPECT_EQ(turn->repeatCount, std::numeric_limits<double>::infinity());
  EXPECT_EQ(drawn->spinnerLayer().animationCount(), 1U) << "added again, the turn replaces the running one";

  // Made without a size, this bar has nothing to measure until it is given a frame and laid out.
  const auto zero = CircularProgressBar::make();
  zero->setFrame({0, 0, 100, 60});
  zero->layoutIfNeeded();
  expectGeometryOf100By60(*zero, "measured at its first layout");
  // Following this size would move the centre to (150, 150); the helper still expects (50, 30), as
  // fixed by the first layout.
  zero->setFrame({0, 0, 300, 300});
  zero->layoutIfNeeded();
  expectGeometryOf100By60(*zero, "a later size is not followed");
  EXPECT_TRUE(sameColour(zero->backgroundColor(),
                         searchkit::ThemeService::sharedInstance().theme()->viewBackGroundColor()));
}

}  // namespace
}  // namespace searchkittest
