/*
 * Checks the shimmer animation on a plain view and the placeholder cells that are loaded from
 * nibs. Starting a shimmer adds a base layer and a moving gradient band as named sublayers, and
 * the tests read those layers back by name or position. Bar widths, the header's shadow and
 * similar adjustments arrive through the main queue, so drainMain separates the state before from
 * the state after. Device and appearance belong to the shared application object and have to be
 * set before the code that reads them.
 */
#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/Application.h"
#include "platform/ui/Layer.h"
#include "platform/ui/Nib.h"
#include "platform/ui/StackView.h"
#include "search_ui/Views/ShimmerAnimation/KSShimmerAnimation.h"
#include "search_ui/Views/ShimmerCells/ShimmerCells.h"
#include "tests/search_ui/SearchKitFixture.h"

namespace searchkittest {
namespace {

namespace ui = platform::ui;
using searchkit::KSShimmerAnimation;
using searchkit::SectionLoadMoreShimmerCell;
using searchkit::ShimmerTableViewCell;

// savedDevice_ is filled while the fixture is constructed, before a test can change the device.
// The destructor puts it back and returns to the light style, because the application object
// outlives the test.
class ShimmerTest : public SearchKitFixture {
 protected:
  ~ShimmerTest() override {
    ui::Application::shared().setDevice(savedDevice_);
    ui::Application::shared().setUserInterfaceStyle(ui::UserInterfaceStyle::light);
  }

  // Starts from the saved device each time, so repeated calls do not build on each other and just
  // the idiom and version differ.
  void setDevice(ui::UserInterfaceIdiom idiom, const std::string& version) {
    auto device = savedDevice_;
    device.idiom = idiom;
    device.systemVersion = version;
    ui::Application::shared().setDevice(device);
  }

  template <typename View>
  static std::shared_ptr<View> fromNib(const char* name) {
    // at(0) throws on an empty nib, while a view of another class gives null for the caller's
    // assertion.
    const auto views = ui::Nib::named(name)->instantiate();
    return std::dynamic_pointer_cast<View>(views.at(0));
  }

  // The origin is away from zero on purpose of the frame checks: the layers must start at (0, 0)
  // in the bar's own coordinates. The width of 200 is also the distance of the sweep to either
  // side.
  std::shared_ptr<ui::View> bar = std::make_shared<ui::View>(ui::Rect{76, 16, 200, 14});
  KSShimmerAnimation shimmer;

 private:
  ui::DeviceFacts savedDevice_ = ui::Application::shared().device();
};

// Sublayers are listed from back to front, so the result checks the stacking order as well as the
// names.
std::vector<std::string> layerNames(const ui::View& view) {
  std::vector<std::string> names;
  for (const auto& layer : view.layer().sublayers()) names.push_back(layer->name);
  return names;
}

// Null when no sublayer has the name, or when the one that has it is not a gradient.
std::shared_ptr<ui::GradientLayer> band(const ui::View& view) {
  for (const auto& layer : view.layer().sublayers())
    if (layer->name == "loaderLayer") return std::dynamic_pointer_cast<ui::GradientLayer>(layer);
  return nullptr;
}

TEST_F(ShimmerTest, StartingAddsABaseLayerAndABandSweptFromOneWidthLeftToOneWidthRight) {
  shimmer.animate(bar, true);
  ASSERT_EQ(layerNames(*bar), (std::vector<std::string>{"colorLayer", "loaderLayer"}));
  const auto& base = *bar->layer().sublayers()[0];
  EXPECT_EQ(base.frame, (ui::Rect{0, 0, 200, 14}));
  EXPECT_EQ(base.backgroundColor, ui::Color::withWhite(0.9));
  EXPECT_EQ(base.animationCount(), 0U);

  const auto loader = band(*bar);
  ASSERT_TRUE(loader);
  EXPECT_EQ(loader->frame, (ui::Rect{0, 0, 200, 14}));
  EXPECT_EQ(loader->colors,
            (std::vector<ui::Color>{ui::Color::withWhite(0.9), ui::Color::withWhite(0.98), ui::Color::withWhite(0.9)}));
  EXPECT_EQ(loader->locations, (std::vector<double>{0, 0.4, 0.8, 1})) << "four locations for three colours, as given";
  EXPECT_EQ(loader->startPoint, (ui::Point{0, 0.5}));
  EXPECT_EQ(loader->endPoint, (ui::Point{1, 0.5}));
  EXPECT_EQ(loader->animationCount(), 1U);
  const auto* sweep = loader->basicAnimation("smartLoader");
  ASSERT_TRUE(sweep);
  EXPECT_EQ(sweep->keyPath, "transform.translation.x");
  // At -200 the band lies wholly to the left of the 200-point bar and at 200 wholly to the right,
  // so each pass crosses all of it: 400 points in 1.2 seconds.
  EXPECT_EQ(sweep->fromValue, -200);
  EXPECT_EQ(sweep->toValue, 200);
  EXPECT_EQ(sweep->duration, 1.2);
  EXPECT_EQ(sweep->repeatCount, std::numeric_limits<double>::infinity());
  // Without clipping, the band would be drawn over the neighbouring views at both ends of its
  // sweep.
  EXPECT_TRUE(bar->clipsToBounds());
  EXPECT_TRUE(bar->autoresizesSubviews());
}

TEST_F(ShimmerTest, StoppingRemovesOnlyTheTwoNamedLayersAndTheSweepGoesWithThem) {
  // Stands for a layer the view had before the shimmer. Stopping must pick its layers by name,
  // since clearing all sublayers would take this one too.
  auto own = std::make_shared<ui::Layer>();
  own->name = "shadow";
  bar->layer().addSublayer(own);
  shimmer.animate(bar, true);
  // A weak pointer, so the test does not keep the layer alive itself. Its expiry shows that
  // neither the view nor the shimmer object still holds the layer.
  const std::weak_ptr<ui::GradientLayer> loader = band(*bar);
  shimmer.animate(bar, false);
  EXPECT_EQ(layerNames(*bar), (std::vector<std::string>{"shadow"}));
  EXPECT_TRUE(loader.expired()) << "the sweep record lives and dies with its layer";

  auto plain = std::make_shared<ui::View>(ui::Rect{0, 0, 10, 10});
  // Stopping a view that was not started finds no layers to remove and leaves it as it was.
  shimmer.stopShining(plain);
  EXPECT_TRUE(plain->layer().sublayers().empty());
}

// A reused placeholder is started again without a stop in between.
TEST_F(ShimmerTest, StartingTwiceKeepsOnePairOfLayersAndOneSweep) {
  shimmer.animate(bar, true);
  // Starts through the other entry point, so both ways in must replace the existing pair and not
  // add a second one.
  shimmer.startSmartShining(bar);
  EXPECT_EQ(layerNames(*bar), (std::vector<std::string>{"colorLayer", "loaderLayer"}));
  EXPECT_EQ(band(*bar)->animationCount(), 1U);
}

TEST_F(ShimmerTest, AShimmerKeepsTheColoursOfTheAppearanceItStartedIn) {
  const struct {
    ui::UserInterfaceStyle startedIn;
    const char* system;
    double base;
    double band;
  } cases[] = {
      {ui::UserInterfaceStyle::light, "17.0", 0.9, 0.98},
      {ui::UserInterfaceStyle::dark, "17.0", 1.0 / 3.0, 0.5},
      {ui::UserInterfaceStyle::dark, "12.4", 0.9, 0.98},  // before dynamic colours: always light
  };
  for (const auto& c : cases) {
    setDevice(ui::UserInterfaceIdiom::phone, c.system);
    ui::Application::shared().setUserInterfaceStyle(c.startedIn);
    // The same bar is started again in each case without a stop. Going from 0.9 to one third in
    // the second case shows that a restart also takes up new colours.
    shimmer.animate(bar, true);
    // The style is flipped after the start and the colours are resolved in the new one. A shimmer
    // started in dark on "17.0" must still give one third for its base, where a colour that adapts
    // would turn to the light value.
    ui::Application::shared().setUserInterfaceStyle(c.startedIn == ui::UserInterfaceStyle::light
                                                        ? ui::UserInterfaceStyle::dark
                                                        : ui::UserInterfaceStyle::light);
    const auto traits = ui::Application::shared().traitCollection();
    const auto base = bar->layer().sublayers().at(0)->backgroundColor->resolved(traits);
    EXPECT_EQ(base, ui::Color::withWhite(c.base)) << c.system;
    const auto loader = band(*bar);
    ASSERT_TRUE(loader);
    EXPECT_EQ(loader->colors.at(1).resolved(traits), ui::Color::withWhite(c.band)) << c.system;
  }
}

TEST_F(ShimmerTest, RowBarsTakeThreeQuartersAndHalfOfTheirContainerAfterTheFirstLayoutPass) {
  ShimmerTableViewCell::registerNib();
  SectionLoadMoreShimmerCell::registerNib();
  const auto row = fromNib<ShimmerTableViewCell>(ShimmerTableViewCell::kNibName);
  const auto more = fromNib<SectionLoadMoreShimmerCell>(SectionLoadMoreShimmerCell::kNibName);
  ASSERT_TRUE(row && more);
  // Both frames have to be set before the drain, because the queued work takes the widths from the
  // containers at that moment.
  row->resultContainerStackView->setFrame({76, 16, 240, 36});
  more->row2ResultContainerView->setFrame({76, 128, 160, 36});
  // Read ahead of the drain, to show later that the constraint did not have its final value from
  // the beginning.
  const double nibWidth = ui::LayoutConstraint::constantOf(row->titleWidth);
  drainMain();
  const struct {
    std::weak_ptr<ui::LayoutConstraint> constraint;
    // The 240-point container gives 180 and 120, and the 160-point one gives 120 and 80. The first
    // row of the load-more cell is not resized here; its 210 and 140 are three quarters and half
    // of 280.
    double width;
  } cases[] = {
      {row->titleWidth, 180},       {row->subtitleWidth, 120},       {more->row1TitleWidth, 210},
      {more->row1SubTitleWidth, 140}, {more->row2TitleWidth, 120}, {more->row2SubtitleWidth, 80},
  };
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    EXPECT_EQ(ui::LayoutConstraint::constantOf(cases[i].constraint), cases[i].width) << i;
  }
  EXPECT_NE(nibWidth, 180) << "the widths wait for the main queue";
  EXPECT_EQ(row->resultImageView->layer().cornerRadius, 24);
  EXPECT_EQ(more->row2ImageView->layer().cornerRadius, 24);
}

// On a pad, each tried version with major number 11 gives -40, whatever its minor number. Majors
// 10 and 12, a phone on 11.4 and a version that is no number all keep 16.
TEST_F(ShimmerTest, OnlyAnOldPadSystemMovesThePlaceholderRowsLeadingEdge) {
  const struct {
    ui::UserInterfaceIdiom idiom;
    const char* system;
    double leading;
  } cases[] = {
      {ui::UserInterfaceIdiom::pad, "11.4", -40},  {ui::UserInterfaceIdiom::pad, "11.0", -40},
      {ui::UserInterfaceIdiom::pad, "11.9", -40},  {ui::UserInterfaceIdiom::pad, "12.1", 16},
      {ui::UserInterfaceIdiom::pad, "10.3", 16},   {ui::UserInterfaceIdiom::phone, "11.4", 16},
      {ui::UserInterfaceIdiom::pad, "beta", 16},
  };
  ShimmerTableViewCell::registerNib();
  for (const auto& c : cases) {
    // Set before the nib is loaded, so the row sees this device. Each case loads its own row,
    // which keeps a moved edge from reaching the next one.
    setDevice(c.idiom, c.system);
    const auto row = fromNib<ShimmerTableViewCell>(ShimmerTableViewCell::kNibName);
    ASSERT_TRUE(row);
    drainMain();
    EXPECT_EQ(ui::LayoutConstraint::constantOf(row->leadingContraint), c.leading) << c.system;
  }
}

// Collects the first colour of each gradient sublayer and skips other layers. The length of the
// result therefore counts the shadows, and one drawn over another shows up as a second entry.
std::vector<ui::Color> shadowColours(const ui::View& strip) {
  std::vector<ui::Color> colours;
  for (const auto& layer : strip.layer().sublayers()) {
    if (const auto gradient = std::dynamic_pointer_cast<ui::GradientLayer>(layer)) colours.push_back(gradient->colors.at(0));
  }
  return colours;
}

TEST_F(ShimmerTest, TheHeaderStripsShadowWaitsForTheMainQueueAndIsRedrawnOnceInANewAppearance) {
  searchkit::ShimmerHeaderCell::registerNib();
  const auto header = fromNib<searchkit::ShimmerHeaderCell>(searchkit::ShimmerHeaderCell::kNibName);
  ASSERT_TRUE(header);
  EXPECT_TRUE(shadowColours(*header->headerSectionPadding).empty());
  drainMain();
  const auto lightShadow = ui::Color::rgba(205 / 255.0, 205 / 255.0, 205 / 255.0);
  EXPECT_EQ(shadowColours(*header->headerSectionPadding), std::vector<ui::Color>{lightShadow});
  EXPECT_FALSE(header->isUserInteractionEnabled());

  // Taken before the style changes, because traitCollectionDidChange receives the previous traits
  // and the current ones are already those of the application.
  const auto light = ui::Application::shared().traitCollection();
  ui::Application::shared().setUserInterfaceStyle(ui::UserInterfaceStyle::dark);
  header->traitCollectionDidChange(light);
  drainMain();
  EXPECT_EQ(shadowColours(*header->headerSectionPadding), std::vector<ui::Color>{ui::Color::rgba(65 / 255.0, 70 / 255.0, 77 / 255.0)})
      << "the light shadow is gone, not drawn over";

  // The same style again leaves the shadow as it is.
  header->traitCollectionDidChange(ui::Application::shared().traitCollection());
  // The traits passed as previous equal the current ones here, so no redraw is due; the drain
  // would bring out a second shadow if one had been queued.
  drainMain();
  EXPECT_EQ(shadowColours(*header->headerSectionPadding).size(), 1U);
}

TEST_F(ShimmerTest, TheLoadMoreStripsShadowIsDrawnAtOnceAndTheCellIgnoresTouches) {
  SectionLoadMoreShimmerCell::registerNib();
  const auto more = fromNib<SectionLoadMoreShimmerCell>(SectionLoadMoreShimmerCell::kNibName);
  ASSERT_TRUE(more);
  // There is no drain before this check, unlike for the header strip: the shadow must be there
  // when the nib has been loaded.
  EXPECT_EQ(shadowColours(*more->sectionPaddingView).size(), 1U);
  EXPECT_FALSE(more->isUserInteractionEnabled());
  EXPECT_EQ(more->selectionStyle(), ui::TableViewCellSelectionStyle::none);
}

TEST_F(ShimmerTest, TheSeparatorRowsLineKeepsOneFixedGreyInBothAppearances) {
  searchkit::SeparatorLineCell::registerNib();
  const auto grey = ui::Color::rgba(0.9067422, 0.9013522, 0.9108856, 1);
  for (const auto style : {ui::UserInterfaceStyle::light, ui::UserInterfaceStyle::dark}) {
    // The style is switched before the row is loaded, and the colour is resolved in the same
    // traits, so a grey that depends on the appearance would fail in one of the two rounds.
    ui::Application::shared().setUserInterfaceStyle(style);
    const auto row = fromNib<searchkit::SeparatorLineCell>(searchkit::SeparatorLineCell::kNibName);
    ASSERT_TRUE(row);
    EXPECT_EQ(row->separatorLine->backgroundColor()->resolved(ui::Application::shared().traitCollection()), grey);
    EXPECT_EQ(row->selectionStyle(), ui::TableViewCellSelectionStyle::none);
  }
}

TEST_F(ShimmerTest, PlainRowsAndHeadersAreReusedUnderTheirClassNames) {
  searchkit::SeparatorLineCell::registerNib();
  searchkit::SectionHeaderCollectionReusableView::registerNib();
  // The names are written out instead of taken from kNibName, so the test also holds the
  // registered names and the reuse identifiers to these exact strings.
  const auto row = fromNib<searchkit::SeparatorLineCell>("SeparatorLineCell");
  const auto header = fromNib<searchkit::SectionHeaderCollectionReusableView>("SectionHeaderCollectionReusableView");
  ASSERT_TRUE(row && header);
  EXPECT_EQ(row->reuseIdentifier(), "SeparatorLineCell");
  EXPECT_EQ(header->reuseIdentifier(), "SectionHeaderCollectionReusableView");
  // The label must sit in the header's content view and not directly on the header.
  EXPECT_EQ(header->titleLabel->superview(), header->contentView());
}

}  // namespace
}  // namespace searchkittest
