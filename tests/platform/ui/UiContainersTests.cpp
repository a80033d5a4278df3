/*
 * Exercises the containers that show other screens: the navigation stack with its bar, the tabs
 * and the pager. Screens and delegates write to one shared journal, so a test can check the order
 * of callbacks across all of them, not just within each. The usual course is to put a container in
 * the key window, drain the main queue, clear the journal, act, drain again and compare. Draining
 * matters because appearance callbacks and completions may still be pending when a call returns,
 * while the stack itself has already changed.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/Environment.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationControllerDelegate.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/PageViewController.h"
#include "platform/ui/PageViewControllerDataSource.h"
#include "platform/ui/PageViewControllerDelegate.h"
#include "platform/ui/ScreenDriver.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TabBar.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/TabBarControllerDelegate.h"
#include "platform/ui/TabBarItem.h"
#include "platform/ui/View.h"
#include "platform/ui/ViewQuery.h"
#include "platform/ui/Window.h"
#include "tests/platform/ui/RecordingScreen.h"
#include "tests/platform/ui/UiFixture.h"

namespace ui = platform::ui;
using uitest::RecordingScreen;

namespace {

// Holds the journal that a test's screens and delegates share; each test gets a fresh one with its
// fixture.
class UiContainers : public uitest::UiFixture {
 protected:
  std::shared_ptr<RecordingScreen> screen(const std::string& name) {
    return std::make_shared<RecordingScreen>(name, journal);
  }

  uitest::Journal journal = uitest::makeJournal();
};

// Writes to the same journal as the screens, so its entries interleave with theirs and show when
// the delegate is told relative to loading and appearing.
class NavigationJournal : public ui::NavigationControllerDelegate {
 public:
  explicit NavigationJournal(uitest::Journal journal) : journal_(std::move(journal)) {}
  void willShow(ui::NavigationController&, const std::shared_ptr<ui::ViewController>& shown, bool) override {
    journal_->push_back("willShow:" + shown->displayName());
  }
  void didShow(ui::NavigationController&, const std::shared_ptr<ui::ViewController>& shown, bool) override {
    journal_->push_back("didShow:" + shown->displayName());
  }
  std::shared_ptr<ui::ViewControllerAnimatedTransitioning> animationControllerFor(
      ui::NavigationController&, ui::NavigationControllerOperation operation,
      const std::shared_ptr<ui::ViewController>& from,
      const std::shared_ptr<ui::ViewController>& to) override {
    // Any operation but a push is written as a pop; pushing detail over list gives
    // "push:list>detail".
    journal_->push_back(std::string(operation == ui::NavigationControllerOperation::push ? "push:" : "pop:") +
                        from->displayName() + ">" + to->displayName());
    // Offers no animator of its own; the transition must still run to its end, which the didShow
    // entries prove.
    return nullptr;
  }

 private:
  uitest::Journal journal_;
};

// Follows one push and one pop through the delegate and both screens. The stack and the views
// change within the call; the journal is compared after the queue has drained.
TEST_F(UiContainers, PushAndPopSwapTheTopScreenInOrder) {
  auto list = screen("list"), detail = screen("detail");
  auto navigation = ui::NavigationController::withRootViewController(list);
  auto delegate = std::make_shared<NavigationJournal>(journal);
  navigation->setDelegate(delegate);
  auto window = showInKeyWindow(navigation);
  drainMain();
  // Drops what showing the root wrote, so the comparison below starts at the push.
  journal->clear();

  navigation->pushViewController(detail, true);
  EXPECT_EQ(navigation->topViewController(), detail);
  EXPECT_EQ(detail->navigationController(), navigation);
  // The covered screen's view has left the hierarchy before the queue is drained, even for an
  // animated push.
  EXPECT_EQ(list->view()->superview(), nullptr);
  drainMain();
  // The delegate is asked for an animator and told willShow before the new view loads. Both
  // screens hear "will" before either hears "did", the leaving one first each time, and didShow
  // closes the transition.
  EXPECT_EQ(*journal, (std::vector<std::string>{"push:list>detail", "willShow:detail", "detail.load",
                                                "list.willDisappear", "detail.willAppear",
                                                "list.didDisappear", "detail.didAppear", "didShow:detail"}));

  journal->clear();
  EXPECT_EQ(navigation->popViewController(false), detail);
  drainMain();
  // There is no load entry this time: list kept its view while it was covered.
  EXPECT_EQ(*journal, (std::vector<std::string>{"pop:detail>list", "willShow:list", "detail.willDisappear",
                                                "list.willAppear", "detail.didDisappear", "list.didAppear",
                                                "didShow:list"}));
  EXPECT_EQ(detail->parent(), nullptr);
  // The root cannot be popped: with one screen left the call returns null and the stack stays as
  // it is.
  EXPECT_EQ(navigation->popViewController(false), nullptr);
}

// A screen that pushes another while its view loads, as one that finds it must wait for data does.
class PushingWhileLoading : public ui::ViewController {
 public:
  void viewDidLoad() override {
    auto button = std::make_shared<ui::Button>(ui::Rect{20, 200, 100, 44});
    button->setTitle("Under");
    button->addAction([this](ui::Control&) { ++taps; }, ui::ControlEvent::touchUpInside);
    view()->addSubview(button);
    // Takes no touches itself, so a view left under it would get them.
    waiting->view()->setUserInteractionEnabled(false);
    // Needs to be on a stack before its view loads, as navigationController() is used unchecked.
    // The push happens inside the loading of this view, while the outer push is still under way.
    navigationController()->pushViewController(waiting, false);
  }

  std::shared_ptr<ui::ViewController> waiting = std::make_shared<ui::ViewController>();
  int taps = 0;
};

// Only the top screen's view is in the stack's view: the one whose loading pushed another stays
// out of sight and out of reach until that one goes.
TEST_F(UiContainers, AScreenPushedWhileTheTopOneLoadsIsAloneOnScreen) {
  // The stack ends as root, loading, waiting, though the test itself pushes just the first two.
  auto loading = std::make_shared<PushingWhileLoading>();
  auto navigation = ui::NavigationController::withRootViewController(screen("root"));
  auto window = showInKeyWindow(navigation);
  navigation->pushViewController(loading, false);
  drainMain();
  EXPECT_EQ(navigation->topViewController(), loading->waiting);
  EXPECT_EQ(loading->waiting->view()->superview(), navigation->view());
  EXPECT_EQ(loading->view()->superview(), nullptr);
  // The button exists and has its title, but its view is outside the window, so the driver cannot
  // reach it.
  EXPECT_FALSE(ui::ScreenDriver().tap(ui::ViewQuery::title("Under")).succeeded());
  EXPECT_EQ(loading->taps, 0);

  navigation->popViewController(false);
  drainMain();
  // With the waiting screen gone, the loading one gets its place in the stack's view at last, and
  // the same tap now lands.
  EXPECT_EQ(loading->view()->superview(), navigation->view());
  EXPECT_TRUE(ui::ScreenDriver().tap(ui::ViewQuery::title("Under")).succeeded());
  EXPECT_EQ(loading->taps, 1);
}

// Bad requests leave the stack usable: a screen already on it, a null screen and an unknown pop
// target are refused, with the first and last also reported on the console.
TEST_F(UiContainers, NavigationRefusesWhatItCannotDoWithoutCrashing) {
  auto root = screen("root"), middle = screen("middle"), top = screen("top"), stranger = screen("stranger");
  auto navigation = ui::NavigationController::withRootViewController(root);
  navigation->pushViewController(middle, false);
  navigation->pushViewController(middle, false);
  navigation->pushViewController(nullptr, false);
  // Root and middle: neither the second push of middle nor the null one added anything.
  EXPECT_EQ(navigation->viewControllers().size(), 2U);
  EXPECT_TRUE(consoleMentions("Refusing to push middle"));

  EXPECT_TRUE(navigation->popToViewController(stranger, false).empty());
  EXPECT_TRUE(consoleMentions("Cannot pop to stranger"));

  navigation->pushViewController(top, false);
  // The popped screens come back in stack order, from the lowest to the former top.
  EXPECT_EQ(navigation->popToRootViewController(false),
            (std::vector<std::shared_ptr<ui::ViewController>>{middle, top}));
  // A whole new stack is tidied rather than refused: the null is dropped and a repeated screen
  // keeps its first place, so four entries become stranger and root. The last one left is the top.
  navigation->setViewControllers({stranger, nullptr, root, stranger}, false);
  EXPECT_EQ(navigation->viewControllers(),
            (std::vector<std::shared_ptr<ui::ViewController>>{stranger, root}));
  EXPECT_EQ(navigation->topViewController(), root);
}

// Walks the order of precedence: a back item on the screen below beats its back title, that beats
// its title, and "Back" is used when none is set. The top screen has a say just in hiding the
// button, which yields no title at all.
TEST_F(UiContainers, BackButtonTitleComesFromTheScreenBelow) {
  const struct {
    const char* label;
    // A plain function pointer, so the lambdas in the table must not capture anything.
    void (*configure)(ui::NavigationItem& below, ui::NavigationItem& top);
    std::optional<std::string> title;
  } cases[] = {
      {"untitled", [](ui::NavigationItem&, ui::NavigationItem&) {}, "Back"},
      {"title below", [](ui::NavigationItem& below, ui::NavigationItem&) { below.setTitle("Accounts"); },
       "Accounts"},
      {"back title wins",
       [](ui::NavigationItem& below, ui::NavigationItem&) {
         below.setTitle("Accounts");
         below.setBackButtonTitle("");
       },
       ""},
      {"back item wins",
       [](ui::NavigationItem& below, ui::NavigationItem&) {
         below.setBackButtonTitle("Title");
         below.setBackBarButtonItem(ui::BarButtonItem::withTitle("Item"));
       },
       "Item"},
      {"hidden", [](ui::NavigationItem&, ui::NavigationItem& top) { top.setHidesBackButton(true); },
       std::nullopt},
  };
  for (const auto& [label, configure, title] : cases) {
    auto below = screen("below"), top = screen("top");
    auto navigation = ui::NavigationController::withRootViewController(below);
    configure(below->navigationItem(), top->navigationItem());
    navigation->pushViewController(top, false);
    EXPECT_EQ(navigation->navigationBar()->backButtonTitle(), title) << label;
  }
  // A lone root has nothing to go back to, so there is no title, not even the default one.
  auto single = ui::NavigationController::withRootViewController(screen("only"));
  EXPECT_EQ(single->navigationBar()->backButtonTitle(), std::nullopt);
}

// The appearance is a template read when a bar is made: bars that exist keep their look, and a
// change to one bar does not flow back into the template.
TEST_F(UiContainers, BarsMadeAfterTheAppearanceChangesStartWithIt) {
  auto before = std::make_shared<ui::NavigationController>();
  ui::NavigationBar::appearance().titleTextAttributes.foregroundColor = ui::Color::white();
  ui::NavigationBar::appearance().tintColor = ui::Color::red();
  auto after = std::make_shared<ui::NavigationController>();

  EXPECT_FALSE(before->navigationBar()->titleTextAttributes().foregroundColor);
  EXPECT_EQ(after->navigationBar()->titleTextAttributes().foregroundColor, ui::Color::white());
  EXPECT_EQ(after->navigationBar()->tintColor(), ui::Color::red());

  // Sets a font on this one bar; the shared template must still have none.
  after->navigationBar()->setTitleTextAttributes({ui::Font::systemFont(20), {}, {}, {}});
  EXPECT_FALSE(ui::NavigationBar::appearance().titleTextAttributes.font);

  ui::TabBar::appearance().barTintColor = ui::Color::blue();
  EXPECT_EQ(ui::TabBar().barTintColor(), ui::Color::blue());
  // Appearance settings are global, and the reset clears them: a tab bar made afterwards has no
  // tint again.
  ui::Environment::reset();
  EXPECT_FALSE(ui::TabBar().barTintColor());
}

// Fitting keeps the origin and sets the height to kHeight. A bar without a superview keeps its
// width of 70, while one inside a holder is widened from 10 to the holder's 320.
TEST_F(UiContainers, ABarFitsToItsHeightAndTheWidthItLiesIn) {
  ui::NavigationBar loose;
  loose.setFrame({5, 6, 70, 300});
  loose.sizeToFit();
  EXPECT_EQ(loose.frame(), (ui::Rect{5, 6, 70, ui::NavigationBar::kHeight}));

  auto holder = std::make_shared<ui::View>(ui::Rect{0, 0, 320, 480});
  auto bar = std::make_shared<ui::NavigationBar>();
  holder->addSubview(bar);
  bar->setFrame({0, 20, 10, 10});
  bar->sizeToFit();
  EXPECT_EQ(bar->frame(), (ui::Rect{0, 20, 320, ui::NavigationBar::kHeight}));
}

class TabJournal : public ui::TabBarControllerDelegate {
 public:
  explicit TabJournal(uitest::Journal journal) : journal_(std::move(journal)) {}
  bool shouldSelect(ui::TabBarController&, const std::shared_ptr<ui::ViewController>& tab) override {
    journal_->push_back("shouldSelect:" + tab->displayName());
    // Turns down a single tab by name, which lets a test see a tap refused by the delegate.
    return tab->displayName() != "locked";
  }
  void didSelect(ui::TabBarController&, const std::shared_ptr<ui::ViewController>& tab) override {
    journal_->push_back("didSelect:" + tab->displayName());
  }

 private:
  uitest::Journal journal_;
};

// Selecting in code and tapping take different paths: a tap asks shouldSelect first, code does
// not. Indexes and screens that are no tab leave the selection alone.
TEST_F(UiContainers, TabsSwitchScreensAndAskTheDelegateOnlyForTaps) {
  auto tabs = std::make_shared<ui::TabBarController>();
  EXPECT_EQ(tabs->selectedIndex(), std::nullopt);
  auto home = screen("home"), locked = screen("locked");
  auto settingsRoot = screen("settingsRoot");
  auto settings = ui::NavigationController::withRootViewController(settingsRoot);
  home->setTitle("Home");
  tabs->setViewControllers({home, locked, settings}, false);
  EXPECT_EQ(tabs->selectedViewController(), home);
  auto delegate = std::make_shared<TabJournal>(journal);
  tabs->setDelegate(delegate);
  auto window = showInKeyWindow(tabs);
  // Pushed on a tab that is not selected, so its view is not loaded yet; the load shows up in the
  // journal when the tab is chosen.
  settings->pushViewController(screen("deep"), false);
  journal->clear();

  tabs->setSelectedIndex(2);
  // The exact match also proves that no shouldSelect or didSelect entry was written for a
  // selection made in code.
  EXPECT_EQ(*journal, (std::vector<std::string>{"home.willDisappear", "deep.load", "deep.willAppear",
                                                "home.didDisappear", "deep.didAppear"}));
  // Index 1 is the tab the delegate refuses; index 9 is past the three tabs. Both report false.
  EXPECT_FALSE(tabs->tapTab(1));
  EXPECT_FALSE(tabs->tapTab(9));
  EXPECT_TRUE(tabs->tapTab(2));  // again: back to the root of its stack
  EXPECT_EQ(tabs->selectedIndex(), 2U);
  EXPECT_EQ(settings->viewControllers().size(), 1U);

  tabs->setSelectedIndex(7);
  tabs->setSelectedViewController(screen("stranger"));
  EXPECT_EQ(tabs->selectedIndex(), 2U);
  EXPECT_TRUE(consoleMentions("Ignoring tab index 7"));

  auto bar = tabs->tabBar();
  ASSERT_EQ(bar->items().size(), 3U);
  EXPECT_EQ(bar->items()[0]->title(), "Home");
  EXPECT_EQ(bar->selectedItem(), settings->tabBarItem());

  // The selected settings tab is not in the new list, so the selection falls to its first tab. The
  // delegate, which would refuse locked, does not stop this.
  tabs->setViewControllers({locked}, false);
  EXPECT_EQ(tabs->selectedViewController(), locked);
  // Without tabs the selection is empty again, as in a controller that never had any.
  tabs->setViewControllers({}, false);
  EXPECT_EQ(tabs->selectedIndex(), std::nullopt);
}

// A screen laid over the tabs as a plain child (a floating card) is no tab: the bar keeps the
// tabs' items, a switch of tabs leaves it where it lies, and new tabs do not remove it.
TEST_F(UiContainers, APlainChildOverTheTabsIsNoTab) {
  auto tabs = std::make_shared<ui::TabBarController>();
  std::vector<std::shared_ptr<ui::ViewController>> five;
  for (const auto* name : {"Home", "Codes", "Apps", "Settings", "Help"}) {
    five.push_back(screen(name));
    five.back()->setTitle(name);
  }
  tabs->setViewControllers(five, false);
  auto window = showInKeyWindow(tabs);
  auto overlay = screen("overlay");
  overlay->setTitle("Overlay");
  // Adds the overlay in the usual containment order: parent first, then the view, then didMove. It
  // becomes a child of the controller without passing through setViewControllers.
  tabs->addChild(overlay);
  overlay->view()->setFrame({0, 0, 60, 60});
  tabs->view()->addSubview(overlay->view());
  overlay->didMove(tabs);
  ui::ScreenDriver driver;

  ASSERT_TRUE(driver.tap(ui::ViewQuery::title("Settings")));
  EXPECT_EQ(tabs->selectedIndex(), 3U);
  EXPECT_EQ(tabs->viewControllers(), five);
  std::vector<std::optional<std::string>> titles;
  for (const auto& item : tabs->tabBar()->items()) titles.push_back(item->title());
  EXPECT_EQ(titles, (std::vector<std::optional<std::string>>{"Home", "Codes", "Apps", "Settings", "Help"}));
  // The overlay has a title, but no tab item was made from it, so there is nothing by that name to
  // tap.
  EXPECT_FALSE(driver.tap(ui::ViewQuery::title("Overlay")));
  // With five tabs the valid indexes are 0 to 4. Index 5 would be the overlay if children were
  // counted as tabs, so a tap, an index and the screen itself are all tried.
  EXPECT_FALSE(tabs->tapTab(5));
  tabs->setSelectedIndex(5);
  tabs->setSelectedViewController(overlay);
  EXPECT_EQ(tabs->selectedIndex(), 3U);
  EXPECT_EQ(overlay->view()->superview(), tabs->view());

  // Settings, the selected tab, is not kept, so the selection returns to index 0, while the
  // overlay stays a child.
  tabs->setViewControllers({five[0], five[1]}, false);
  EXPECT_EQ(overlay->parent(), tabs);
  EXPECT_EQ(tabs->tabBar()->items().size(), 2U);
  EXPECT_EQ(tabs->selectedIndex(), 0U);
  // Taking the overlay away must not disturb the two tabs that are left.
  overlay->view()->removeFromSuperview();
  overlay->removeFromParent();
  EXPECT_EQ(tabs->viewControllers().size(), 2U);
}

// Gives out three fixed pages by position and journals each turn. As the pages write to the same
// journal, a turn reads as one sequence of delegate calls and appearance callbacks.
class NumberedPages : public ui::PageViewControllerDataSource, public ui::PageViewControllerDelegate {
 public:
  explicit NumberedPages(uitest::Journal journal) : journal_(journal) {
    for (int i = 0; i < 3; ++i) {
      pages.push_back(std::make_shared<RecordingScreen>("page" + std::to_string(i), journal));
    }
  }
  std::shared_ptr<ui::ViewController> viewControllerBefore(
      ui::PageViewController&, const std::shared_ptr<ui::ViewController>& page) override {
    auto index = indexOf(page);
    // Null marks the start of the pages: page 0 has none before it.
    return index > 0 ? pages[index - 1] : nullptr;
  }
  std::shared_ptr<ui::ViewController> viewControllerAfter(
      ui::PageViewController&, const std::shared_ptr<ui::ViewController>& page) override {
    auto index = indexOf(page);
    // Index 2 is the last: 2 + 1 is not below 3, so null is returned and a forward swipe has
    // nowhere to go.
    return index + 1 < pages.size() ? pages[index + 1] : nullptr;
  }
  void willTransitionTo(ui::PageViewController&,
                        const std::vector<std::shared_ptr<ui::ViewController>>& pending) override {
    journal_->push_back("willTransitionTo:" + pending.front()->displayName());
  }
  void didFinishAnimating(ui::PageViewController&, bool finished,
                          const std::vector<std::shared_ptr<ui::ViewController>>& previous,
                          bool completed) override {
    journal_->push_back("didFinish:" + previous.front()->displayName() +
                        (finished && completed ? ":done" : ""));
  }

  std::vector<std::shared_ptr<ui::ViewController>> pages;

 private:
  std::size_t indexOf(const std::shared_ptr<ui::ViewController>& page) const {
    // A page that is not in the list gives pages.size(), as find then returns end().
    return static_cast<std::size_t>(std::find(pages.begin(), pages.end(), page) - pages.begin());
  }
  uitest::Journal journal_;
};

// Starts at the middle page, so one forward swipe succeeds and the next one meets the end.
TEST_F(UiContainers, SwipesTurnPagesTheDataSourceGivesAndTellTheDelegate) {
  auto pager = std::make_shared<ui::PageViewController>();
  auto pages = std::make_shared<NumberedPages>(journal);
  pager->setDataSource(pages);
  pager->setDelegate(pages);
  bool set = false;
  pager->setViewControllers({pages->pages[1]}, ui::PageNavigationDirection::forward, false,
                            [&](bool) { set = true; });
  auto window = showInKeyWindow(pager);
  drainMain();
  EXPECT_TRUE(set);
  EXPECT_EQ(pages->pages[1]->view()->superview(), pager->scrollView());
  journal->clear();

  EXPECT_TRUE(pager->swipe(ui::PageNavigationDirection::forward));
  drainMain();
  // The pager now shows page2, the last. The refused swipe must leave no entry, which the exact
  // journal below confirms.
  EXPECT_FALSE(pager->swipe(ui::PageNavigationDirection::forward));
  EXPECT_EQ(pager->viewControllers(), (std::vector<std::shared_ptr<ui::ViewController>>{pages->pages[2]}));
  // The pending page is announced before its view loads, and didFinish names the page that was
  // left, not the one now shown.
  EXPECT_EQ(*journal, (std::vector<std::string>{"willTransitionTo:page2", "page1.willDisappear", "page2.load",
                                                "page2.willAppear", "page1.didDisappear", "page2.didAppear",
                                                "didFinish:page1:done"}));
  // The page turned away from is taken out of the view hierarchy, not just scrolled out of sight.
  EXPECT_EQ(pages->pages[1]->view()->superview(), nullptr);
}

// A container that gives its pager a smaller place: the page a swipe brings fills that place, so
// nothing of it lies over what the container shows beside the pager.
TEST_F(UiContainers, APagerResizedByItsContainerTurnsToPagesOfItsNewSize) {
  auto pager = std::make_shared<ui::PageViewController>();
  auto pages = std::make_shared<NumberedPages>(journal);
  pager->setDataSource(pages);
  auto window = showInKeyWindow(pager);
  const ui::Rect place{{20, 40}, {200, 300}};
  // Resized once it is already in the window, so the pages have to follow the pager's present
  // bounds rather than the window's.
  pager->view()->setFrame(place);
  pager->setViewControllers({pages->pages[0]}, ui::PageNavigationDirection::forward, false);
  drainMain();
  EXPECT_EQ(pages->pages[0]->view()->frameInWindow(), place);
  ASSERT_TRUE(pager->swipe(ui::PageNavigationDirection::forward));
  drainMain();
  // The scroll view's frame is relative to the pager's view, hence the zero origin; the pages are
  // compared in window coordinates, where the same area starts at 20, 40.
  EXPECT_EQ(pager->scrollView()->frame(), ui::Rect({0, 0}, {200, 300}));
  // The page brought in by the swipe has to fill the same place as the first, not the size the
  // pager had before.
  EXPECT_EQ(pages->pages[1]->view()->frameInWindow(), place);
}

}  // namespace
