/*
 * Checks the guest shell's opening tab and styling, and how the tab bar treats its middle button.
 * The guest shell is loaded from its scene, wrapped in a navigation stack and read once it is the
 * window's root. The bar is built bare, without the installed app, and its hit testing and action
 * are called directly.
 */
#include <gtest/gtest.h>

#include <string>

#include "app/PVGuestTabBarController.h"
#include "app/PVTabBar.h"
#include "platform/ui/Button.h"
#include "platform/ui/Color.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TabBar.h"
#include "tests/app/shells/ShellsFixture.h"

namespace shellstest {
namespace {

namespace ui = platform::ui;

TEST_F(ShellsFixture, TheGuestShellOpensOnTheAuthenticatorTabInTheAppsStyle) {
  const auto shell = scene<keyvant::PVGuestTabBarController>("PVGuestTabBarController");
  const auto stack = ui::NavigationController::withRootViewController(shell);
  showRoot(stack);

  EXPECT_EQ(shell->selectedIndex(), 1u);
  ASSERT_TRUE(shell->tabBar()->unselectedItemTintColor());
  EXPECT_EQ(shell->tabBar()->unselectedItemTintColor()->components(),
            ui::Color::named("PVTabUnselectedColor")->components());
  const auto& title = stack->navigationBar()->titleTextAttributes();
  ASSERT_TRUE(title.font && title.foregroundColor);
  EXPECT_EQ(title.font->fontName(), "NunitoSans-ExtraBold");
  EXPECT_EQ(title.font->pointSize(), 19);
  EXPECT_EQ(title.foregroundColor->components(), ui::Color::named("PVDarkTitle")->components());
}

// Touches near the middle button.

struct HitCase {
  const char* name;
  bool buttonOnBar;
  bool buttonHidden;
  bool barHidden;
  double distance;  // straight up from the button's centre
  bool hitsButton;
};

class MiddleButtonHitTable : public ::testing::TestWithParam<HitCase> {};

TEST_P(MiddleButtonHitTable, ReachesTheMiddleButtonOnlyWhileItIsShowingOnTheBar) {
  const auto& row = GetParam();
  const auto bar = std::make_shared<keyvant::PVTabBar>();
  bar->setFrame({0, 600, 375, ui::TabBar::kHeight});
  // This frame puts the centre at (187.5, 20) in the bar's coordinates, so the 39-point row
  // touches (187.5, -19), above the bar's own top edge.
  bar->middleButton->setFrame({157.5, -10, 60, 60});
  if (row.buttonOnBar) bar->addSubview(bar->middleButton);
  bar->middleButton->setHidden(row.buttonHidden);
  bar->setHidden(row.barHidden);

  const auto centre = bar->middleButton->center();
  const auto hit = bar->hitTest({centre.x, centre.y - row.distance});
  // A miss may still land on some other view, so only the comparison with the button counts; a
  // hidden bar alone has to return nothing.
  EXPECT_EQ(hit == bar->middleButton, row.hitsButton);
  if (row.barHidden) {
    EXPECT_FALSE(hit);
  }
}

// The first two rows put the end of the reach between 39 and 40 points. The last three touch the
// exact centre, so only a hidden or absent view explains their miss.
INSTANTIATE_TEST_SUITE_P(PVTabBar, MiddleButtonHitTable,
                         ::testing::Values(HitCase{"Within39Points", true, false, false, 39, true},
                                           HitCase{"At40Points", true, false, false, 40, false},
                                           HitCase{"AtTheCentre", true, false, false, 0, true},
                                           HitCase{"BarHidden", true, false, true, 0, false},
                                           HitCase{"ButtonHidden", true, true, false, 0, false},
                                           HitCase{"ButtonNotOnTheBar", false, false, false, 0, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PVTabBar, TheMiddleButtonsActionRunsWhenSet) {
  keyvant::PVTabBar bar;
  // Without an action the call must simply return.
  bar.test();
  int runs = 0;
  bar.middleButtonAction = [&runs] { ++runs; };
  bar.test();
  EXPECT_EQ(runs, 1);
}

}  // namespace
}  // namespace shellstest
