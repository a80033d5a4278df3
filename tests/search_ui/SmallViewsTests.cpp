/*
 * Exercises four small pieces of view code: a view whose content comes from a registered nib, a
 * label that pads its text, the table row shown while more results load, and the helpers that make
 * image views round. The tests build each view directly, give it a size or an image, and read back
 * frames, constraints, colours and layer values. Colours that may be dynamic go through one helper
 * before they are compared. The nib registry is shared by the whole process, so the fixture
 * empties it after each test.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/ActivityIndicatorView.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Layer.h"
#include "platform/ui/Nib.h"
#include "platform/ui/NibRegistry.h"
#include "search_ui/Constants/ColorConstants.h"
#include "search_ui/ThemeService.h"
#include "search_ui/Utils/CircularImageView.h"
#include "search_ui/Views/LoadingViewTableViewCell.h"
#include "search_ui/Views/NibView.h"
#include "search_ui/Views/PaddedLabel.h"
#include "tests/search_ui/SearchKitFixture.h"

namespace searchkittest {
namespace {

namespace ui = platform::ui;

// Dynamic colours compare by what they resolve to.
std::optional<ui::Color> light(const std::optional<ui::Color>& color) {
  // A missing colour stays missing, so it equals only another missing colour and never a resolved
  // one.
  if (!color) return std::nullopt;
  return color->resolved(ui::TraitCollection{});
}

// Adds nothing but its name, which is also the name the test registers the nib under.
class GreetingNibView : public searchkit::NibView {
 public:
  using NibView::NibView;
};

class SmallViewsTest : public SearchKitFixture {
 protected:
  // Without this, a nib registered by one test would still be found by the next.
  ~SmallViewsTest() override { ui::NibRegistry::shared().reset(); }
};

TEST_F(SmallViewsTest, ANibViewsContentFillsItAlsoAfterAResize) {
  ui::NibRegistry::shared().registerNib("GreetingNibView", [](const std::shared_ptr<ui::Responder>&) {
    // The content starts at 320 by 44, a size that differs from every frame expected below, so a
    // frame left over from the nib would show up.
    return std::vector<std::shared_ptr<ui::View>>{std::make_shared<ui::View>(ui::Rect(0, 0, 320, 44))};
  });
  const auto view = searchkit::NibView::make<GreetingNibView>();
  ASSERT_TRUE(view->view());
  EXPECT_EQ(view->backgroundColor(), ui::Color::clear());
  EXPECT_EQ(view->subviews(), (std::vector<std::shared_ptr<ui::View>>{view->view()}));
  EXPECT_FALSE(view->view()->translatesAutoresizingMaskIntoConstraints());
  EXPECT_EQ(view->constraints().size(), 4U) << "leading, trailing, top and bottom";
  // The host view has no size yet, and the four constraints have already pulled the content from
  // 320 by 44 down to nothing.
  EXPECT_EQ(view->view()->frame(), (ui::Rect(0, 0, 0, 0)));
  view->setFrame(ui::Rect(10, 20, 200, 80));
  view->layoutIfNeeded();
  // The content's frame is in the host's coordinates: the new size is passed on, but the host's
  // origin of 10, 20 is not.
  EXPECT_EQ(view->view()->frame(), (ui::Rect(0, 0, 200, 80)));
}

TEST_F(SmallViewsTest, APaddedLabelIsSixteenWiderAndSixTallerAndDrawsInTheLargeSubtitleFont) {
  const auto font = searchkit::ThemeService::sharedInstance().theme()->largeSubTitleFont();
  searchkit::PaddedLabel padded(ui::Rect(0, 0, 120, 30));
  ui::Label plain;
  for (auto* label : std::vector<ui::Label*>{&padded, &plain}) {
    label->setFont(font);
    label->setText("Load more");
  }
  // Both labels still share one font here, so the differences are padding alone: 8 on the left and
  // right make 16, and 3 above and below make 6.
  const auto size = padded.intrinsicContentSize();
  EXPECT_EQ(size.width, plain.intrinsicContentSize().width + 16);
  EXPECT_EQ(size.height, plain.intrinsicContentSize().height + 6);

  // A font of 9 is set so that a change can be seen: drawing must put the theme's large subtitle
  // font back, both in what is drawn and in the label's own property.
  padded.setFont(ui::Font::systemFont(9));
  padded.display();
  ASSERT_TRUE(padded.textDrawing());
  // The text area is the bounds less the padding: it starts at 8, 3 and measures 120 - 16 = 104 by
  // 30 - 6 = 24.
  EXPECT_EQ(padded.textDrawing()->rect, (ui::Rect(8, 3, 104, 24)));
  EXPECT_EQ(padded.textDrawing()->font, font);
  EXPECT_EQ(padded.font(), font);
}

TEST_F(SmallViewsTest, TheLoadMoreRowHidesItsHeaderAndEnlargesItsSpinner) {
  // Registration has to come first, because the nib is then looked up by name.
  searchkit::LoadingViewTableViewCell::registerNib();
  const auto nib = ui::Nib::named(searchkit::LoadingViewTableViewCell::kNibName);
  ASSERT_TRUE(nib);
  const auto views = nib->instantiate();
  ASSERT_EQ(views.size(), 1U);
  const auto cell = std::dynamic_pointer_cast<searchkit::LoadingViewTableViewCell>(views[0]);
  ASSERT_TRUE(cell);
  EXPECT_EQ(cell->reuseIdentifier(), "LoadingViewTableViewCell");
  // The cell holds these subviews weakly. Locking them gives owning pointers for the checks, and
  // an empty one would mean the nib did not connect it.
  const auto header = cell->sectionHeaderView.lock();
  const auto indicator = cell->activityIndicator.lock();
  ASSERT_TRUE(header && indicator);
  EXPECT_TRUE(header->isHidden());
  EXPECT_EQ(light(header->backgroundColor()), light(searchkit::ColorConstants::ResultVC::ResultCell::CardViewbackgroundColor()));
  EXPECT_EQ(indicator->transform(), ui::AffineTransform::scale(1.5, 1.5));
}

// A 20 by 20 icon with an inset of 10 in a 40 by 40 view fills the circle with a 10-point margin.
TEST_F(SmallViewsTest, RoundImageViewsDrawTheirIconOnAnInsetCanvas) {
  using ImageColors = searchkit::ColorConstants::ResultVC::ResultCell::ImageView;
  const auto icon = ui::Image::make("searchsdk-history", {20, 20}, 2);
  const auto red = ui::Color::rgba(1, 0, 0);
  // Each helper is asked for 40.4 by 40 and must give whole points, 40 by 40, with a corner radius
  // of half that. Only the bordered variant falls back to the default background and a border one
  // point wide.
  const struct {
    std::string what;
    std::shared_ptr<ui::ImageView> view;
    std::optional<ui::Color> background;
    double borderWidth;
  } cases[] = {
      {"bordered", searchkit::createCircularImageViewWithInset(icon, std::nullopt, std::nullopt, 10, 40.4, 40),
       ImageColors::BackgroundColor(), 1},
      {"without border", searchkit::createCircularImageViewWithInsetWithoutBorder(icon, red, 10, 40.4, 40),
       std::nullopt, 0},
      {"for a gradient", searchkit::createCircularImageViewWithInsetForGradient(icon, 10, 40.4, 40), std::nullopt,
       0},
  };
  for (const auto& c : cases) {
    const auto& view = *c.view;
    EXPECT_EQ(view.frame(), (ui::Rect(0, 0, 40, 40))) << c.what;
    ASSERT_TRUE(view.image()) << c.what;
    EXPECT_EQ(view.image()->size(), (ui::Size{40, 40})) << c.what;
    EXPECT_EQ(view.image()->scale(), 2) << c.what;
    EXPECT_EQ(view.image()->insetSource(), icon) << c.what;
    EXPECT_EQ(view.image()->inset(), 10) << c.what;
    EXPECT_EQ(view.layer().cornerRadius, 20) << c.what;
    EXPECT_TRUE(view.clipsToBounds()) << c.what;
    // The view's clipping flag and the layer's masking flag are separate values here, and only the
    // first is expected to be set.
    EXPECT_FALSE(view.layer().masksToBounds) << c.what;
    EXPECT_EQ(light(view.backgroundColor()), light(c.background)) << c.what;
    EXPECT_EQ(view.layer().borderWidth, c.borderWidth) << c.what;
  }

  // An existing view is restyled in place: 30.6 rounds up to 31, the origin moves from 5, 5 to 0,
  // 0, and the radius becomes 31 / 2 = 15.5.
  ui::ImageView existing(ui::Rect(5, 5, 30.6, 30.6));
  existing.setImage(icon);
  searchkit::loadImageViewWithCircular(existing, nullptr, red, std::nullopt, 4);
  EXPECT_FALSE(existing.image()) << "no image clears the view's";
  EXPECT_EQ(existing.frame(), (ui::Rect(0, 0, 31, 31)));
  EXPECT_EQ(existing.backgroundColor(), red);
  // No border colour was passed, so the default one is used, whereas the red background given
  // above is taken as it is.
  EXPECT_EQ(light(existing.layer().borderColor), light(ImageColors::BorderColor()));
  EXPECT_EQ(existing.layer().cornerRadius, 15.5);
  EXPECT_EQ(existing.contentMode(), ui::ContentMode::scaleAspectFill);
  searchkit::loadImageViewWithCircular(existing, icon, std::nullopt, std::nullopt, 4);
  // The canvas follows the icon and the inset, 20 + 2 × 4 = 28, and not the view's 31 points.
  EXPECT_EQ(existing.image()->size(), (ui::Size{28, 28}));
}

}  // namespace
}  // namespace searchkittest
