/*
 * Exercises the kit's small helper functions for views, controllers, fonts, images, labels and
 * buttons. Each test builds the few objects it needs, calls a helper and reads back the state it
 * changed, such as a layer, a constraint list or the pixels of an image. Where a helper depends on
 * a window, a presentation or a transition, the test shows a key window first and runs drainMain
 * before it reads results that are queued. Device, appearance and delegate live in the shared
 * application, so the fixture resets it before and after each test.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/images/RGBAPixels.h"
#include "platform/ui/AlertController.h"
#include "platform/ui/Application.h"
#include "platform/ui/ApplicationDelegate.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/Layer.h"
#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Nib.h"
#include "platform/ui/NibRegistry.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Window.h"
#include "search_ui/Constants/ColorConstants.h"
#include "search_ui/Utils/AlertControllerExtensions.h"
#include "search_ui/Utils/ApplicationExtensions.h"
#include "search_ui/Utils/ButtonExtensions.h"
#include "search_ui/Utils/FontExtensions.h"
#include "search_ui/Utils/ImageExtensions.h"
#include "search_ui/Utils/LabelExtensions.h"
#include "search_ui/Utils/NavigationControllerExtensions.h"
#include "search_ui/Utils/ResponderExtensions.h"
#include "search_ui/Utils/ViewControllerExtensions.h"
#include "search_ui/Utils/ViewExtensions.h"
#include "tests/search_ui/SearchKitFixture.h"
#include "tests/search_ui/SystemVersion.h"

namespace searchkittest {
namespace {

namespace ui = platform::ui;

// The badge colours are dynamic, so the actual and the expected one are both resolved with these
// traits before they are compared.
const ui::TraitCollection kExtensionsLight{ui::UserInterfaceStyle::light};

class InterfaceExtensionsTest : public SearchKitFixture {
 protected:
  // A delegate, screen scale or dark style set by one test would otherwise change the outcome of
  // the next.
  InterfaceExtensionsTest() { ui::Application::shared().reset(); }
  ~InterfaceExtensionsTest() override { ui::Application::shared().reset(); }
};

// A delegate whose window a test sets directly. window_ starts null, so window() returns null
// until then.
class DelegateWithWindow : public ui::ApplicationDelegate {
 public:
  std::shared_ptr<ui::Window> window() const override { return window_; }
  std::shared_ptr<ui::Window> window_;
};

TEST_F(InterfaceExtensionsTest, KeyboardAndSharedScreenFollowTheWindows) {
  auto root = std::make_shared<ui::ViewController>();
  auto window = showInKeyWindow(root);
  auto field = std::make_shared<ui::TextField>();
  root->view()->addSubview(field);
  EXPECT_FALSE(searchkit::isKeyboardPresented());
  // Focus alone drives the answer: the same field gives true while it is first responder and false
  // once it resigns.
  field->becomeFirstResponder();
  EXPECT_TRUE(searchkit::isKeyboardPresented());
  field->resignFirstResponder();
  EXPECT_FALSE(searchkit::isKeyboardPresented());

  EXPECT_FALSE(searchkit::isSplitOrSlideOver()) << "no delegate window";
  auto delegate = std::make_shared<DelegateWithWindow>();
  delegate->window_ = window;
  ui::Application::shared().setDelegate(delegate);
  EXPECT_FALSE(searchkit::isSplitOrSlideOver());
  // The height is carried over and only the width changes, so the width is what turns the answer
  // from false to true.
  window->setFrame({0, 0, 320, window->frame().height()});
  EXPECT_TRUE(searchkit::isSplitOrSlideOver());
}

TEST_F(InterfaceExtensionsTest, TintingAButtonSetsItsTitleOrTemplateImageForTheState) {
  ui::Button titled;
  titled.setTitle("Save");
  // The title was set without naming a state; after tinting for the highlighted state, that state
  // must still read "Save".
  searchkit::changeTintColor(titled, ui::Color::red(), ui::ControlState::highlighted);
  EXPECT_EQ(titled.title(ui::ControlState::highlighted), "Save");
  EXPECT_EQ(titled.tintColor(), ui::Color::red());

  ui::Button pictured;
  pictured.setImage(ui::Image::make("searchsdk-mic", {20, 20}));
  searchkit::changeTintColor(pictured, ui::Color::blue(), ui::ControlState::normal);
  ASSERT_TRUE(pictured.currentImage());
  // A template image is drawn in the tint colour; with its original rendering the new tint would
  // not show on the picture.
  EXPECT_EQ(pictured.currentImage()->renderingMode(), ui::ImageRenderingMode::alwaysTemplate);
  EXPECT_EQ(pictured.tintColor(), ui::Color::blue());
}

TEST_F(InterfaceExtensionsTest, BoldGoesFromAFontAndNothingElse) {
  EXPECT_EQ(searchkit::removeBold(ui::Font::boldSystemFont(17)), ui::Font::systemFont(17));
  EXPECT_EQ(searchkit::removeBold(ui::Font::systemFont(12)), ui::Font::systemFont(12));
  // A light font must come back light: the helper takes off bold and does not reset other weights
  // to regular.
  EXPECT_EQ(searchkit::removeBold(ui::Font::systemFont(12, ui::FontWeight::light)),
            ui::Font::systemFont(12, ui::FontWeight::light));
}

TEST_F(InterfaceExtensionsTest, LoaderFramesComeInOrderAndMissingOnesAreSkipped) {
  // Five frames are asked for and four exist, so the missing one is left out and takes no empty
  // slot in the result.
  const auto frames = searchkit::createImageArray(5, "searchsdk-loader");
  ASSERT_EQ(frames.size(), 4U) << "the kit ships four frames";
  for (std::size_t n = 0; n < frames.size(); ++n) {
    // Frame names count from 1 while the vector counts from 0, so index 0 must hold
    // searchsdk-loader-1.
    EXPECT_EQ(frames[n]->name(), "searchsdk-loader-" + std::to_string(n + 1));
  }
  EXPECT_TRUE(searchkit::createImageArray(2, "searchsdk-none").empty());
}

TEST_F(InterfaceExtensionsTest, ScalingStretchesOrCoversTheNewBitmapAtTheScreenScale) {
  // A 4 × 2 image: left half red, right half blue.
  platform::images::RGBAPixels wide{4, 2, {}};
  // Pixels are appended row by row from the top, four bytes each in the order red, green, blue,
  // alpha. This order must match the index sum in pixelAt.
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 4; ++x) {
      const bool left = x < 2;
      wide.bytes.insert(wide.bytes.end(),
                        {std::uint8_t(left ? 255 : 0), 0, std::uint8_t(left ? 0 : 255), 255});
    }
  const auto image = ui::Image::fromData(wide.encodePNG());
  ASSERT_TRUE(image);
  auto device = ui::Application::shared().device();
  // At scale 1 a point is one pixel, so a size of 2 × 2 gives a bitmap of 2 × 2. At a higher scale
  // the coordinates passed to pixelAt would hit other places.
  device.screenScale = 1;
  ui::Application::shared().setDevice(device);
  // Returns the red, green and blue bytes of one pixel and leaves alpha out. The coordinates must
  // lie inside the bitmap, as they are not checked. In a bitmap 2 wide, pixel (1, 1) starts at
  // byte (1 × 2 + 1) × 4 = 12.
  const auto pixelAt = [](const ui::Image& drawn, std::uint32_t x, std::uint32_t y) {
    const auto pixels = platform::images::RGBAPixels::decodePNG(drawn.data());
    const auto offset = (static_cast<std::size_t>(y) * pixels->width + x) * 4;
    return std::vector<std::uint8_t>(pixels->bytes.begin() + offset, pixels->bytes.begin() + offset + 3);
  };
  const std::vector<std::uint8_t> red{255, 0, 0}, blue{0, 0, 255};

  // Stretching scales the axes separately: the width is halved and the height kept, so the red
  // half fills column 0 and the blue half column 1.
  const auto stretched = searchkit::scaleImageToSize(*image, {2, 2});
  EXPECT_EQ(stretched->size(), (ui::Size{2, 2}));
  EXPECT_EQ(pixelAt(*stretched, 0, 1), red);
  EXPECT_EQ(pixelAt(*stretched, 1, 1), blue);

  // Covering a square: scaled by the height (factor 1) and centred, the outer columns cut off.
  const auto covered = searchkit::scaleImageToAspectFill(*image, {2, 2});
  EXPECT_EQ(covered->size(), (ui::Size{2, 2}));
  // Of the four source columns, (4 - 2) / 2 = 1 is cut off on either side. Columns 1 and 2 remain,
  // the last red one and the first blue one.
  EXPECT_EQ(pixelAt(*covered, 0, 0), red);
  EXPECT_EQ(pixelAt(*covered, 1, 0), blue);
  // Covering a tall 1 × 4 target: height rules, 8 × 4 drawn centred, only the middle shows.
  const auto tall = searchkit::scaleImageToAspectFill(*image, {1, 4});
  // The factor is the larger of 1 / 4 and 4 / 2, so 2. The 8-wide drawing starts at (1 - 8) / 2 =
  // -3.5, which puts the centre of the only column at 0.5 + 3.5 = 4, where blue begins.
  EXPECT_EQ(tall->size(), (ui::Size{1, 4}));
  EXPECT_EQ(pixelAt(*tall, 0, 0), blue) << "the pixel right of the centre line";

  EXPECT_FALSE(searchkit::imageFromSystemItem(ui::BarButtonSystemItem::done))
      << "a system item draws no button";
}

TEST_F(InterfaceExtensionsTest, LabelsBecomeRoundBadgesAndTakeParagraphSpacing) {
  ui::Label badge(ui::Rect{0, 0, 40, 30});
  // Without colours of its own the badge falls back to the result cell's image colours, which the
  // next checks expect.
  searchkit::createCircularView(badge, std::nullopt, std::nullopt);
  using ImageColors = searchkit::ColorConstants::ResultVC::ResultCell::ImageView;
  EXPECT_EQ(badge.backgroundColor()->resolved(kExtensionsLight),
            ImageColors::BackgroundColor().resolved(kExtensionsLight));
  EXPECT_EQ(badge.layer().borderColor->resolved(kExtensionsLight),
            ImageColors::BorderColor().resolved(kExtensionsLight));
  EXPECT_EQ(badge.layer().borderWidth, 1);
  // Half the height of 30, which rounds the short sides of the 40 × 30 label completely.
  EXPECT_EQ(badge.layer().cornerRadius, 15);
  EXPECT_TRUE(badge.clipsToBounds());
  // The border colour comes first and the background second; both are plain colours here, so
  // swapping them would still compile.
  searchkit::createCircularView(badge, ui::Color::red(), ui::Color::blue());
  EXPECT_EQ(badge.backgroundColor(), ui::Color::blue());
  EXPECT_EQ(badge.layer().borderColor, ui::Color::red());

  ui::Label spaced;
  // The spacing is applied to text already in the label, so a call before setText has no effect
  // and must be repeated afterwards.
  searchkit::setLineSpacing(spaced, 4, 1.2);
  EXPECT_FALSE(spaced.attributedText()) << "nothing without text";
  spaced.setText("two\nlines");
  searchkit::setLineSpacing(spaced, 4, 1.2);
  const auto text = spaced.attributedText();
  ASSERT_TRUE(text);
  // A single run means that the spacing covers the whole text, including both sides of the line
  // break.
  ASSERT_EQ(text->runs().size(), 1U);
  EXPECT_EQ(text->runs()[0].attributes.extraLineSpacing, 4);
  EXPECT_EQ(text->runs()[0].attributes.lineSpacing, 1.2);
  EXPECT_EQ(text->string(), "two\nlines");
}

TEST_F(InterfaceExtensionsTest, APushWithCompletionWaitsForAnAnimatedTransition) {
  auto navigation = ui::NavigationController::withRootViewController(std::make_shared<ui::ViewController>());
  auto window = showInKeyWindow(navigation);
  int completions = 0;
  searchkit::pushViewController(*navigation, std::make_shared<ui::ViewController>(), false,
                                [&] { ++completions; });
  EXPECT_EQ(completions, 1) << "at once without animation";
  // The lambda holds a reference to completions and runs later, so the counter must still exist
  // when the transition ends; drainMain below makes that happen inside the test.
  searchkit::pushViewController(*navigation, std::make_shared<ui::ViewController>(), true,
                                [&] { ++completions; });
  EXPECT_EQ(completions, 1);
  drainMain();
  EXPECT_EQ(completions, 2);
}

TEST_F(InterfaceExtensionsTest, LayoutShortcutsMakeTheirConstraints) {
  auto container = std::make_shared<ui::View>();
  auto first = std::make_shared<ui::View>();
  auto second = std::make_shared<ui::View>();
  container->addSubview(first);
  container->addSubview(second);
  // v0 and v1 stand for the views by their position in the list. The format yields three
  // constraints in reading order: 12 from the left edge to first, the gap between the two, and
  // second to the right edge.
  searchkit::addConstraintwithFormate(*container, "H:|-12-[v0]-[v1]|", {first, second});
  ASSERT_EQ(container->constraints().size(), 3U);
  EXPECT_EQ(container->constraints()[0]->firstItem(), first);
  EXPECT_EQ(container->constraints()[0]->constant(), 12);
  EXPECT_EQ(container->constraints()[1]->secondItem(), first);
  // At the trailing edge the container is the first item and the view the second, the reverse of
  // the leading constraint.
  EXPECT_EQ(container->constraints()[2]->firstItem(), container);

  searchkit::pin(*first, *container);
  int active = 0;
  for (const auto& constraint : first->constraints()) {
    // Counts only active constraints tied to the container, one for each edge. They are looked up
    // on first, while those made from the format were found on the container.
    if (constraint->isActive() && constraint->secondItem() == container) ++active;
  }
  EXPECT_EQ(active, 4);
}

// Needed only for its name: the nib is looked up under the class name without its namespaces.
class NibNamedView : public ui::View {};

TEST_F(InterfaceExtensionsTest, AViewLoadsTheNibNamedAfterItsClass) {
  std::shared_ptr<ui::Responder> owner;
  // Stands in for a nib file: it records the owner it is given and returns one label, so the test
  // can check both the view that comes back and who loaded it.
  ui::NibRegistry::shared().registerNib("NibNamedView", [&](const std::shared_ptr<ui::Responder>& given) {
    owner = given;
    return std::vector<std::shared_ptr<ui::View>>{std::make_shared<ui::Label>()};
  });
  const auto view = std::make_shared<NibNamedView>();
  const auto loaded = searchkit::loadNib(view);
  EXPECT_TRUE(std::dynamic_pointer_cast<ui::Label>(loaded));
  EXPECT_EQ(owner, view);
  // In this style the death test runs in a freshly started copy of the test program instead of a
  // bare fork, which is more reliable when threads exist. It must be set before the death check.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // No nib is registered for the plain view class, so loading ends the process. That happens in a
  // child process, and the test itself goes on.
  EXPECT_DEATH(searchkit::loadNib(std::make_shared<ui::View>()), "Could not load view from nib file.");
}

TEST_F(InterfaceExtensionsTest, ShadowsAndSublayersAreLayerData) {
  ui::View card(ui::Rect{0, 0, 200, 100});
  // One layer is added per edge, in the order of the list, so the indexes below follow it.
  searchkit::addInnerShadow(
      card, {searchkit::ShadowEdge::top, searchkit::ShadowEdge::right, searchkit::ShadowEdge::none}, 6);
  const auto& layers = card.layer().sublayers();
  ASSERT_EQ(layers.size(), 3U);
  const auto top = std::dynamic_pointer_cast<ui::GradientLayer>(layers[0]);
  const auto right = std::dynamic_pointer_cast<ui::GradientLayer>(layers[1]);
  ASSERT_TRUE(top && right);
  EXPECT_EQ(top->frame, ui::Rect(0, 0, 200, 6));
  EXPECT_EQ(top->colors.front(), ui::Color::rgba(205 / 255.0, 205 / 255.0, 205 / 255.0));
  EXPECT_EQ(top->shadowRadius, 6);
  // The right shadow starts at 200 - 6 = 194 and takes the full height of 100.
  EXPECT_EQ(right->frame, ui::Rect(194, 0, 6, 100));
  // Gradient points are fractions of the layer, so this is the middle of its right side, and the
  // shadow begins at the card's edge.
  EXPECT_EQ(right->startPoint, (ui::Point{1, 0.5}));
  EXPECT_EQ(layers[2]->frame, ui::Rect()) << "an unknown edge has no frame";

  setSystemVersion("13.0");
  // Version and style are set before the shadow is added, since the helper picks a fixed grey for
  // the gradient by the appearance it finds.
  ui::Application::shared().setUserInterfaceStyle(ui::UserInterfaceStyle::dark);
  ui::View darkCard(ui::Rect{0, 0, 50, 50});
  searchkit::addInnerShadow(darkCard, {searchkit::ShadowEdge::bottom}, 4);
  const auto bottom = std::dynamic_pointer_cast<ui::GradientLayer>(darkCard.layer().sublayers().front());
  EXPECT_EQ(bottom->colors.front(), ui::Color::rgba(65 / 255.0, 70 / 255.0, 77 / 255.0));
  // The bottom shadow starts at 50 - 4 = 46 and spans the full width.
  EXPECT_EQ(bottom->frame, ui::Rect(0, 46, 50, 4));

  searchkit::removeAllSublayers(card);
  EXPECT_TRUE(card.layer().sublayers().empty());

  searchkit::shadow(card, true);
  // A layer that masks to its bounds would cut off a shadow that falls outside them.
  EXPECT_FALSE(card.layer().masksToBounds);
  EXPECT_EQ(card.layer().shadowColor, ui::Color::darkGray());
  EXPECT_EQ(card.layer().shadowOpacity, 0.3);
  EXPECT_EQ(card.layer().shadowOffset, (ui::Size{2, 2}));
  EXPECT_EQ(card.layer().shadowRadius, 2);
}

TEST_F(InterfaceExtensionsTest, ScreensAreFoundUpTheChainAndChildrenAddedWhole) {
  auto parent = std::make_shared<ui::ViewController>();
  auto window = showInKeyWindow(parent);
  auto inner = std::make_shared<ui::View>();
  auto deeper = std::make_shared<ui::View>();
  parent->view()->addSubview(inner);
  inner->addSubview(deeper);
  // The search starts at the deepest view and passes inner and the root view before it reaches the
  // controller.
  EXPECT_EQ(searchkit::getParentViewController(*deeper), parent);
  EXPECT_EQ(searchkit::getParentViewController(*parent->view()), parent);
  // A view outside a hierarchy has no controller to find, so callers must allow for null.
  EXPECT_EQ(searchkit::getParentViewController(ui::View()), nullptr);

  auto child = std::make_shared<ui::ViewController>();
  searchkit::add(*parent, child);
  EXPECT_EQ(child->parent(), parent);
  EXPECT_EQ(child->view()->superview(), parent->view());
  // The child counts as appeared because its parent is already on screen in the key window.
  EXPECT_EQ(child->appearanceState(), ui::AppearanceState::appeared);
}

TEST_F(InterfaceExtensionsTest, ATapBesideTheAlertDismissesIt) {
  auto home = std::make_shared<ui::ViewController>();
  auto window = showInKeyWindow(home);
  auto alert = ui::AlertController::make("Title", std::nullopt, ui::AlertControllerStyle::alert);
  // Before it is presented the alert has no surrounding view to attach to, so this call does
  // nothing and has to be made again once the alert shows.
  searchkit::addTapOnOutSideToDismiss(alert);
  EXPECT_TRUE(home->view()->gestureRecognizers().empty()) << "not shown yet: nothing to tap";
  home->present(alert, false);
  drainMain();
  searchkit::addTapOnOutSideToDismiss(alert);
  const auto holder = alert->view()->superview();
  ASSERT_TRUE(holder);
  // The recognizer sits on the view around the alert, not on the alert's own view. The last one in
  // the list is the one just added.
  const auto tap = std::dynamic_pointer_cast<ui::TapGestureRecognizer>(holder->gestureRecognizers().back());
  ASSERT_TRUE(tap);
  tap->recognizeTap(holder, {1, 1});
  drainMain();
  EXPECT_FALSE(home->presentedViewController());
}

}  // namespace
}  // namespace searchkittest
