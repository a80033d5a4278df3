/*
 * Checks the view helpers that round corners, drop shadows and pin a view to its superview, by
 * reading the layer, clipping flags and constraints they leave behind. Rounding turns clipping on
 * and a shadow turns it off, so the order of those two calls decides the result. Shadow colours
 * are looked up by asset name, and one test empties the catalogue to reach the fallbacks.
 */
#include <gtest/gtest.h>

#include <memory>

#include "app/UIViewExtension.h"
#include "platform/ui/AssetCatalog.h"
#include "platform/ui/Layer.h"
#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/View.h"
#include "tests/app/helpers/HelpersFixture.h"

namespace {

namespace ui = platform::ui;
using keyvant::RectCorner;
using keyvant::UIViewExtension;

class ViewHelpers : public helperstest::HelpersFixture {};

TEST_F(ViewHelpers, RoundingClipsAndRoundsOnlyTheGivenCorners) {
  auto view = std::make_shared<ui::View>(ui::Rect{0, 0, 100, 50});
  UIViewExtension::roundCorners(*view, RectCorner::topRight, 12);
  EXPECT_TRUE(view->clipsToBounds());
  EXPECT_TRUE(view->layer().masksToBounds);
  EXPECT_EQ(view->layer().cornerRadius, 12);
  EXPECT_EQ(view->layer().maskedCorners, ui::kMaxXMinYCorner);

  // Each call replaces the mask instead of adding to it: the top right corner from the first call
  // is gone. Min X is the left side and min Y the top.
  UIViewExtension::roundCorners(*view, RectCorner::topLeft | RectCorner::bottomLeft | RectCorner::bottomRight,
                                4);
  EXPECT_EQ(view->layer().maskedCorners, ui::kMinXMinYCorner | ui::kMinXMaxYCorner | ui::kMaxXMaxYCorner);
  // An empty set of corners is accepted and clears the mask, although a radius is still passed.
  UIViewExtension::roundCorners(*view, 0, 4);
  EXPECT_EQ(view->layer().maskedCorners, 0U);
}

struct ShadowCase {
  const char* name;
  // A plain function pointer lets the same two test bodies run for both shadow helpers.
  void (*drop)(ui::View&);
  const char* assetName;
  ui::Color fallback;
  double opacity;
  double radius;
};

class Shadows : public ViewHelpers, public testing::WithParamInterface<ShadowCase> {};

TEST_P(Shadows, TurnClippingOffAndUseTheAssetColour) {
  const auto& shadow = GetParam();
  auto view = std::make_shared<ui::View>(ui::Rect{0, 0, 100, 50});
  // Rounding first makes the view clip, so the checks below prove that the shadow helper switched
  // clipping off.
  UIViewExtension::roundCorners(*view, RectCorner::allCorners, 10);
  shadow.drop(*view);
  // The rounded background stays; the view no longer clips, so the shadow shows.
  EXPECT_EQ(view->layer().cornerRadius, 10);
  EXPECT_FALSE(view->clipsToBounds());
  EXPECT_FALSE(view->layer().masksToBounds);
  EXPECT_EQ(view->layer().shadowColor, ui::Color::named(shadow.assetName));
  EXPECT_EQ(view->layer().shadowOpacity, shadow.opacity);
  EXPECT_EQ(view->layer().shadowOffset, (ui::Size{0, 0}));
  EXPECT_EQ(view->layer().shadowRadius, shadow.radius);
}

TEST_P(Shadows, FallBackWhenTheAssetIsMissing) {
  const auto& shadow = GetParam();
  // The catalogue must be emptied before the shadow is dropped, as the colour is looked up during
  // that call.
  ui::AssetCatalog::shared().reset();
  auto view = std::make_shared<ui::View>();
  shadow.drop(*view);
  EXPECT_EQ(view->layer().shadowColor, shadow.fallback);
}

INSTANTIATE_TEST_SUITE_P(Kinds, Shadows,
                         testing::Values(ShadowCase{"Card", &UIViewExtension::dropShadow, "PVShadowColor",
                                                    ui::Color::clear(), 0.5, 12},
                                         ShadowCase{"Violet", &UIViewExtension::dropVioletShadow,
                                                    "PVVioletBG", ui::Color::white(), 0.25, 10}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ViewHelpers, FillingTheSuperviewPinsBothEdgesAndLeavesTheMaskTranslationAlone) {
  auto lonely = std::make_shared<ui::View>();
  // Without a superview there is nothing to pin to, so both helpers add no constraint and do not
  // fail.
  UIViewExtension::fillSuperviewVertically(*lonely);
  UIViewExtension::fillSuperviewHorizontally(*lonely);
  EXPECT_TRUE(lonely->constraints().empty());

  auto parent = std::make_shared<ui::View>();
  auto child = std::make_shared<ui::View>();
  parent->addSubview(child);
  UIViewExtension::fillSuperviewVertically(*child);
  UIViewExtension::fillSuperviewHorizontally(*child);
  // The constraints are kept on the child, in the order of the calls: top and bottom from the
  // vertical helper, then leading and trailing.
  ASSERT_EQ(child->constraints().size(), 4U);
  const ui::LayoutAttribute expected[] = {ui::LayoutAttribute::top, ui::LayoutAttribute::bottom,
                                          ui::LayoutAttribute::leading, ui::LayoutAttribute::trailing};
  for (std::size_t index = 0; index < 4; ++index) {
    const auto& constraint = child->constraints()[index];
    EXPECT_TRUE(constraint->isActive());
    EXPECT_EQ(constraint->firstAttribute(), expected[index]);
    EXPECT_EQ(constraint->secondItem(), parent);
    EXPECT_EQ(constraint->secondAttribute(), expected[index]);
    EXPECT_EQ(constraint->relation(), ui::LayoutRelation::equal);
    EXPECT_EQ(constraint->constant(), 0);
  }
  EXPECT_TRUE(child->translatesAutoresizingMaskIntoConstraints());
}

}  // namespace
