/*
 * Checks the paging container that holds the home screen, and the support screen. The container is
 * shown either inside a tab shell or on its own, because the shell decides whether the navigation
 * stack gets a delegate and whether a finished page turn is remembered. Paging tests then swap in
 * their own pages and either call the before and after lookups directly or swipe the page view.
 * The support tests register icons, show the screen, and compare tints and visible texts before
 * and after tapping the buttons.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/PVAuthHomeViewController.h"
#include "app/PVPagingController.h"
#include "app/PVSupportViewController.h"
#include "app/PVTabBarController.h"
#include "app/SearchUIUtil.h"
#include "platform/ui/AssetCatalog.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Color.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/PageViewController.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TabBar.h"
#include "search_ui/AppViewControllerInfo.h"
#include "search_ui/KeloSearchKit.h"
#include "search_ui/SearchQueryViewController.h"
#include "tests/app/shells/ShellsFixture.h"
#include "tests/support/ShownView.h"

namespace shellstest {
namespace {

namespace ui = platform::ui;
using keyvant::PVPagingController;

class PagingTest : public ShellsFixture {
 protected:
  // The container in a navigation stack, inside a tab shell or on its own.
  void showContainer(bool inTabShell) {
    // Loaded anew on every call, so a test that loops over both arrangements starts each round
    // with a fresh container.
    paging = scene<PVPagingController>("PVPagingController");
    stack = ui::NavigationController::withRootViewController(paging);
    if (!inTabShell) return showRoot(stack);
    // A shell that is not shown: only its containment counts here.
    shell = std::make_shared<keyvant::PVTabBarController>();
    shell->setViewControllers({stack}, false);
    showRoot(std::make_shared<ui::ViewController>());
    // The container is not in the window in this arrangement, so its view must be loaded by hand
    // before the page view and the stack's delegate can be checked.
    paging->loadViewIfNeeded();
  }
  // Three pages that know their index, then one that does not.
  void usePages() {
    // Called after showContainer, since loading the container fills this list with its own single
    // page.
    paging->vcs = {std::make_shared<keyvant::PVSupportViewController>(),
                   std::make_shared<keyvant::PVAuthHomeViewController>(),
                   std::make_shared<keyvant::PVSupportViewController>(),
                   std::make_shared<ui::ViewController>()};
  }

  std::shared_ptr<PVPagingController> paging;
  std::shared_ptr<ui::NavigationController> stack;
  std::shared_ptr<keyvant::PVTabBarController> shell;
};

TEST_F(PagingTest, HoldsTheHomeScreenInAPageViewThatDoesNotBounce) {
  showContainer(true);
  ASSERT_EQ(paging->vcs.size(), 1u);
  EXPECT_TRUE(std::dynamic_pointer_cast<keyvant::PVAuthHomeViewController>(paging->vcs.front()));
  ASSERT_TRUE(paging->pageViewController);
  EXPECT_EQ(paging->pageViewController->viewControllers(), paging->vcs);
  EXPECT_EQ(paging->pageViewController->parent(), paging);
  EXPECT_EQ(paging->pageViewController->view()->superview(), paging->view());
  EXPECT_FALSE(paging->pageViewController->scrollView()->bounces());
  EXPECT_EQ(paging->getCurrentPageNumber(), 0);
  // The two sides have different pointer types, so the shell is cast to the delegate interface
  // before comparing; a failed cast would give null and not match a delegate that is set.
  EXPECT_EQ(stack->delegate(), std::dynamic_pointer_cast<ui::NavigationControllerDelegate>(shell));
}

TEST_F(PagingTest, OutsideATabShellTheStackHasNoDelegate) {
  showContainer(false);
  EXPECT_FALSE(stack->delegate());
}

TEST_F(PagingTest, PagesAreHandedOutByTheirIndexAndToldIt) {
  showContainer(true);
  usePages();
  auto& pages = *paging->pageViewController;
  const auto first = paging->vcs[0];
  EXPECT_FALSE(paging->viewControllerBefore(pages, first)) << "the first page";
  EXPECT_EQ(paging->viewControllerAfter(pages, first), paging->vcs[1]);
  // The page was created without being told a number; looking it up as the neighbour of page 0 is
  // what gave it index 1.
  EXPECT_EQ(dynamic_cast<keyvant::Paging&>(*paging->vcs[1]).pageNumber(), 1);
  EXPECT_EQ(paging->viewControllerAfter(pages, paging->vcs[1]), paging->vcs[2]);
  EXPECT_EQ(paging->viewControllerBefore(pages, paging->vcs[2]), paging->vcs[1]);
  // The neighbour of index 2 is the plain controller at index 3. It cannot be told its number, so
  // it is not handed out and paging ends there.
  EXPECT_FALSE(paging->viewControllerAfter(pages, paging->vcs[2])) << "a page that cannot know its index";
  EXPECT_FALSE(paging->viewControllerAfter(pages, paging->vcs[3]));
}

TEST_F(PagingTest, ACompletedTurnIsRememberedOnlyInsideTheTabShell) {
  for (const bool inTabShell : {true, false}) {
    showContainer(inTabShell);
    usePages();
    // The page view still shows the page it was loaded with, which is no longer in the list, so
    // the first of the new pages is put in place before swiping.
    paging->pageViewController->setViewControllers({paging->vcs[0]}, ui::PageNavigationDirection::forward,
                                                   false);
    ASSERT_TRUE(paging->pageViewController->swipe(ui::PageNavigationDirection::forward));
    drainMain();
    // Both rounds turn from page 0 to page 1, and the page number read from the container follows
    // in each. The currentPage field changes only inside the shell and stays 0 outside it.
    EXPECT_EQ(paging->getCurrentPageNumber(), 1);
    EXPECT_EQ(paging->currentPage, inTabShell ? 1 : 0) << inTabShell;
  }
}

TEST_F(PagingTest, TheSearchButtonOpensTheSearchOverTheContainer) {
  showContainer(false);
  drainMain();
  const auto& items = paging->navigationItem().rightBarButtonItems();
  ASSERT_EQ(items.size(), 1u);
  EXPECT_EQ(items.front()->accessibilityIdentifier(), "searchButton");

  const auto tapped = testsupport::tapByName(*items.front());
  ASSERT_TRUE(tapped.succeeded()) << tapped.failureReason();
  drainMain();

  // Comparing the whole list also rules out a second event from the same tap.
  EXPECT_EQ(events->events, std::vector<int>{52});
  EXPECT_TRUE(std::dynamic_pointer_cast<searchkit::SearchQueryViewController>(stack->topViewController()));
  const auto info = searchkit::KeloSearchKit::sharedInstance()->appViewControllerInfo();
  ASSERT_TRUE(info);
  EXPECT_EQ(info->storyBoardName, "Main");
  // The search is told which scene it was opened from: the home screen held by the container, not
  // the container itself.
  EXPECT_EQ(info->viewControllerIdentifier, "PVAuthHomeViewController");

  // The scene's own search action opens nothing: the button above is the way in.
  const auto top = stack->topViewController();
  // Emptied so that the check at the end sees only what showSearchScreen itself would log.
  events->events.clear();
  paging->showSearchScreen();
  drainMain();
  EXPECT_EQ(stack->topViewController(), top);
  EXPECT_TRUE(events->events.empty());
}

TEST_F(PagingTest, TheTabBarComesBackWhenTheContainerAppears) {
  const auto container = scene<PVPagingController>("PVPagingController");
  auto tabs = std::make_shared<ui::TabBarController>();
  tabs->setViewControllers({ui::NavigationController::withRootViewController(container)}, false);
  // Hidden before the container is shown, so a visible bar afterwards can only be the result of
  // its appearance.
  tabs->tabBar()->setHidden(true);
  showRoot(tabs);
  drainMain();
  EXPECT_FALSE(tabs->tabBar()->isHidden());
}

// The support screen.

struct SupportCase {
  const char* name;
  bool assets;
  ui::Color tint;
};

class SupportScreenTable : public ShellsFixture, public ::testing::WithParamInterface<SupportCase> {};

TEST_P(SupportScreenTable, TheIconsTakeTheAccentColourAndTheActionsChangeNothing) {
  const auto& row = GetParam();
  // Must come before the icons are registered, because resetting the catalogue afterwards would
  // drop them too.
  if (!row.assets) ui::AssetCatalog::shared().reset();
  for (const auto* name : {"support_add_ticket", "support_live_chat", "support_call"}) {
    // Registered as alwaysOriginal on purpose: finding alwaysTemplate below then proves that the
    // screen changed the mode, without which the tint would not colour the icon.
    ui::AssetCatalog::shared().registerImage(
        ui::Image::make(name, {32, 32})->withRenderingMode(ui::ImageRenderingMode::alwaysOriginal));
  }
  const auto support = scene<keyvant::PVSupportViewController>("PVSupportViewController");
  const auto stack = ui::NavigationController::withRootViewController(support);
  showRoot(stack);

  for (const auto& icon : {support->imageCall(), support->imageAdd(), support->imageChat()}) {
    ASSERT_TRUE(icon && icon->image());
    EXPECT_EQ(icon->image()->renderingMode(), ui::ImageRenderingMode::alwaysTemplate);
    ASSERT_TRUE(icon->tintColor());
    EXPECT_EQ(icon->tintColor()->components(), row.tint.components());
  }

  // Taken before the taps, so any text the three buttons add, remove or change shows up as a
  // difference; the stack size and the presented controller cover navigation.
  const auto before = driver.visibleTexts();
  for (const auto* button : {"buttonAdd", "buttonChat", "buttonCall"}) {
    EXPECT_TRUE(driver.tap(ui::ViewQuery::identifier(button))) << button;
  }
  EXPECT_EQ(driver.visibleTexts(), before);
  EXPECT_EQ(stack->viewControllers().size(), 1u);
  EXPECT_FALSE(stack->presentedViewController());
}

// With the catalogue intact the icons take the app's accent colour, and after a reset they fall
// back to the platform's purple. Dividing by 255.0 keeps the fractions: 0xEE is 238, giving about
// 0.933, where integer division would give 0.
INSTANTIATE_TEST_SUITE_P(SupportScreen, SupportScreenTable,
                         ::testing::Values(SupportCase{"AppAccent", true,
                                                       ui::Color::rgba(0xEE / 255.0, 0x4A / 255.0,
                                                                       0x72 / 255.0)},
                                           SupportCase{"PlatformPurple", false, ui::Color::systemPurple()}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace shellstest
