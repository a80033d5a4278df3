/*
 * Compares two ways of finding the screen a user currently sees: topViewController and the
 * window-based visible lookup. Each case builds a small hierarchy of stacks, tabs, pages or
 * presented screens in the fixture's window and returns the answers it expects as a Scene. The
 * single parameterised test then runs both lookups from the same root, and the visible one also
 * from the window itself. The expected answers are held separately because the lookups disagree on
 * tabs without a selection and on pages.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "app/UIApplicationExtension.h"
#include "app/UIWindowExtension.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/PageViewController.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"
#include "tests/app/helpers/HelpersFixture.h"

namespace {

namespace ui = platform::ui;
using Screen = std::shared_ptr<ui::ViewController>;

// A window root built for one case, and the screens both lookups should answer from it.
struct Scene {
  // The starting point handed to the lookups; it must also be the window's root, because the last
  // check starts from the window.
  Screen root;
  Screen top;
  // Null here means that the visible lookup is expected to find nothing.
  Screen visible;
};

// A function and not a finished Scene, because the cases are created before a test has a fixture
// window to build in.
struct LookupCase {
  const char* name;
  std::function<Scene(ui::Window&)> build;
};

class ScreenLookups : public helperstest::HelpersFixture, public testing::WithParamInterface<LookupCase> {};

Screen screen() { return std::make_shared<ui::ViewController>(); }

TEST_P(ScreenLookups, FindTheScreenOnTop) {
  const auto scene = GetParam().build(*window);
  drainMain();
  EXPECT_EQ(keyvant::UIApplicationExtension::topViewController(scene.root), scene.top);
  EXPECT_EQ(keyvant::UIWindowExtension::getVisibleViewControllerFrom(scene.root), scene.visible);
  // Starting from the window must give the same answer as starting from its root screen.
  EXPECT_EQ(keyvant::UIWindowExtension::visibleViewController(*window), scene.visible);
}

INSTANTIATE_TEST_SUITE_P(
    Hierarchies, ScreenLookups,
    testing::Values(
        LookupCase{"PlainScreen",
                   [](ui::Window& window) {
                     auto plain = screen();
                     window.setRootViewController(plain);
                     return Scene{plain, plain, plain};
                   }},
        LookupCase{"NavigationStack",
                   [](ui::Window& window) {
                     auto bottom = screen();
                     auto top = screen();
                     auto stack = ui::NavigationController::withRootViewController(bottom);
                     // The pushed screen covers bottom, so both lookups have to answer the end of
                     // the stack and not its first screen.
                     stack->pushViewController(top, false);
                     window.setRootViewController(stack);
                     return Scene{stack, top, top};
                   }},
        LookupCase{"SelectedTabHoldingAStackThatPresents",
                   [](ui::Window& window) {
                     auto first = screen();
                     auto inner = screen();
                     auto stack = ui::NavigationController::withRootViewController(inner);
                     auto tabs = std::make_shared<ui::TabBarController>();
                     tabs->setViewControllers({first, stack}, false);
                     // Index 1 selects the stack and not the plain first tab. The lookups then
                     // have to go from the tabs to the stack, on to inner and finally to the
                     // screen inner presents.
                     tabs->setSelectedIndex(1);
                     window.setRootViewController(tabs);
                     auto presented = screen();
                     // Comes after the tabs became the window's root, so that inner already
                     // belongs to the window's hierarchy when it presents.
                     inner->present(presented, false);
                     return Scene{tabs, presented, presented};
                   }},
        LookupCase{"PresentationsOverPresentations",
                   [](ui::Window& window) {
                     auto base = screen();
                     window.setRootViewController(base);
                     auto middle = screen();
                     auto last = screen();
                     // Presented in order, base first, so that middle is already up when it
                     // presents last. A lookup that followed just one step would stop at middle.
                     base->present(middle, false);
                     middle->present(last, false);
                     return Scene{base, last, last};
                   }},
        // Without a selected tab the first lookup follows the presented screen, the second finds nothing.
        LookupCase{"TabsWithoutSelectionThatPresent",
                   [](ui::Window& window) {
                     // The tabs are given no screens, so there is none to select. What they
                     // present is itself a stack, so the first lookup must also look inside it to
                     // reach presentedTop.
                     auto tabs = std::make_shared<ui::TabBarController>();
                     window.setRootViewController(tabs);
                     auto presentedTop = screen();
                     auto presented = ui::NavigationController::withRootViewController(presentedTop);
                     tabs->present(presented, false);
                     return Scene{tabs, presentedTop, nullptr};
                   }},
        // Only the visible lookup looks into pages.
        LookupCase{"PagesWithoutPages",
                   [](ui::Window& window) {
                     auto pages = std::make_shared<ui::PageViewController>();
                     window.setRootViewController(pages);
                     // With no page to look into, the visible lookup falls back to the page
                     // controller itself, unlike the tabs without a selection, where it answers
                     // null.
                     return Scene{pages, pages, pages};
                   }},
        LookupCase{"PagesShowingAPage",
                   [](ui::Window& window) {
                     auto pages = std::make_shared<ui::PageViewController>();
                     auto page = screen();
                     pages->setViewControllers({page}, ui::PageNavigationDirection::forward, false);
                     window.setRootViewController(pages);
                     // The same controller gives two answers here: topViewController stops at
                     // pages, while the visible lookup goes on to the page it shows.
                     return Scene{pages, pages, page};
                   }}),
    [](const auto& info) { return std::string(info.param.name); });

// A plain TEST, as no window or hierarchy is needed: a null start must give a null answer from
// both lookups.
TEST(ScreenLookupsWithoutAScreen, AnswerNothing) {
  EXPECT_EQ(keyvant::UIApplicationExtension::topViewController(nullptr), nullptr);
  EXPECT_EQ(keyvant::UIWindowExtension::getVisibleViewControllerFrom(nullptr), nullptr);
}

}  // namespace
