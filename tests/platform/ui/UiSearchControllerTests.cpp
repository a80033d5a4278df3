/*
 * Takes a search controller in a navigation item through typing, choosing a scope, cancelling and
 * changes made by code, and checks what its screen hears. SearchingScreen is both the results
 * updater and the search bar's delegate and writes the calls of both roles into one list, so their
 * order among each other is tested too. The fixture shows the screen in a navigation controller
 * and drains the main turn, so a test starts with the bar in place. A ScreenDriver then types and
 * taps in place of a person.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/Button.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/ScreenDriver.h"
#include "platform/ui/SearchBar.h"
#include "platform/ui/SearchBarDelegate.h"
#include "platform/ui/SearchController.h"
#include "platform/ui/SearchResultsUpdating.h"
#include "platform/ui/TextField.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"
#include "tests/platform/ui/UiFixture.h"

namespace ui = platform::ui;

namespace {

// A screen with a search controller in its navigation item, writing down what it hears.
class SearchingScreen : public ui::ViewController,
                        public ui::SearchResultsUpdating,
                        public ui::SearchBarDelegate {
 public:
  void viewDidLoad() override {
    ViewController::viewDidLoad();
    // The screen owns the search controller, so it gives itself back only weakly; owning pointers
    // here would let the two keep each other alive.
    search->setSearchResultsUpdater(std::weak_ptr<ui::SearchResultsUpdating>(sharedAs<SearchingScreen>()));
    search->searchBar()->setDelegate(std::weak_ptr<ui::SearchBarDelegate>(sharedAs<SearchingScreen>()));
    // The order sets the indices the tests use: "All" is 0 and "Today" is 1.
    search->searchBar()->setScopeButtonTitles({"All", "Today"});
    search->searchBar()->setPlaceholder("Search here...");
    navigationItem().setSearchController(search);
  }
  // Writes the state, the text in quotes and the scope, as in "update active 'ab' 0", so one entry
  // shows all that the updater could read at that moment.
  void updateSearchResults(ui::SearchController& controller) override {
    heard.push_back("update " + std::string(controller.isActive() ? "active" : "inactive") + " '" +
                    controller.searchBar()->text() + "' " +
                    std::to_string(controller.searchBar()->selectedScopeButtonIndex()));
  }
  // Noted before the answer is given, so a refused edit leaves its trace as well.
  bool searchBarShouldBeginEditing(ui::SearchBar&) override {
    heard.push_back("should begin");
    return allowEditing;
  }
  void searchBarTextDidChange(ui::SearchBar&, const std::string& text) override {
    heard.push_back("text " + text);
  }
  void searchBarCancelButtonClicked(ui::SearchBar&) override { heard.push_back("cancel"); }
  void searchBarSelectedScopeButtonIndexDidChange(ui::SearchBar&, int scope) override {
    heard.push_back("scope " + std::to_string(scope));
  }

  std::shared_ptr<ui::SearchController> search = ui::SearchController::make();
  std::vector<std::string> heard;
  bool allowEditing = true;
};

class UiSearchController : public uitest::UiFixture {
 protected:
  UiSearchController() {
    window = showInKeyWindow(navigation);
    drainMain();
  }
  // Null while no button with this title is on the screen, which is how the tests tell that the
  // scopes are hidden.
  std::shared_ptr<ui::Button> scopeButton(const std::string& title) const {
    return driver.find<ui::Button>(ui::ViewQuery::title(title));
  }

  std::shared_ptr<SearchingScreen> screen = std::make_shared<SearchingScreen>();
  // Needs screen to be declared before it, as it is built around that screen.
  std::shared_ptr<ui::NavigationController> navigation =
      ui::NavigationController::withRootViewController(screen);
  std::shared_ptr<ui::Window> window;
  ui::ScreenDriver driver;
};

TEST_F(UiSearchController, TypingActivatesTheSearchAndEveryChangeReachesTheUpdater) {
  const auto& bar = screen->search->searchBar();
  EXPECT_EQ(bar->superview(), navigation->view()) << "the bar stands under the navigation bar";
  EXPECT_GE(screen->view()->frame().minY(), bar->frame().maxY()) << "the screen's view below it";
  EXPECT_FALSE(scopeButton("Today")) << "scopes show only while searching";

  // The text goes in one character at a time, so "ab" is heard as a change to "a" and another to
  // "ab".
  ASSERT_TRUE(driver.typeText(ui::ViewQuery::identifier("searchField"), "ab").succeeded());
  EXPECT_TRUE(screen->search->isActive());
  ASSERT_TRUE(scopeButton("Today"));
  ASSERT_TRUE(driver.tap(ui::ViewQuery::title("Today")).succeeded());
  EXPECT_TRUE(scopeButton("Today")->isSelected());
  ASSERT_TRUE(driver.tap(ui::ViewQuery::title("Today")).succeeded()) << "the selected scope again";
  ASSERT_TRUE(driver.tap(ui::ViewQuery::title("Cancel")).succeeded());

  EXPECT_FALSE(screen->search->isActive());
  EXPECT_EQ(bar->text(), "");
  EXPECT_FALSE(bar->searchTextField()->isEditing());
  // The search turns active before the first character, and for each character the delegate hears
  // before the updater. The second tap on "Today" adds nothing. Cancelling is told to the delegate
  // first; by the time of the one update that follows, the text is empty and the search inactive,
  // while the scope stays at 1.
  EXPECT_EQ(screen->heard, (std::vector<std::string>{"should begin", "update active '' 0", "text a",
                                                     "update active 'a' 0", "text ab", "update active 'ab' 0",
                                                     "scope 1", "cancel", "update inactive '' 1"}));
}

TEST_F(UiSearchController, CodeChangesAreNotToldAndARefusedEditStaysInactive) {
  const auto& bar = screen->search->searchBar();
  bar->setText("typed by code");
  bar->setSelectedScopeButtonIndex(1);
  // There are two scopes, so 7 names none and the earlier choice of 1 stays.
  bar->setSelectedScopeButtonIndex(7);
  EXPECT_EQ(bar->selectedScopeButtonIndex(), 1) << "an index without a scope is ignored";
  screen->allowEditing = false;
  EXPECT_FALSE(driver.typeText(ui::ViewQuery::identifier("searchField"), "x").succeeded());
  EXPECT_FALSE(screen->search->isActive());
  // The one entry is the refused edit: neither the text nor the scope set by code was told to
  // anybody.
  EXPECT_EQ(screen->heard, std::vector<std::string>{"should begin"});

  // Switching by code does reach the updater, with the text and scope set earlier. Switching off
  // again empties the text but keeps the scope.
  screen->search->setActive(true);
  EXPECT_TRUE(scopeButton("All"));
  ASSERT_TRUE(bar->searchTextField()->clearButton()) << "the field's clear button, typed";
  EXPECT_TRUE(bar->searchTextField()->clearButton()->image(ui::ControlState::normal));
  screen->search->setActive(false);
  EXPECT_EQ(screen->heard, (std::vector<std::string>{"should begin", "update active 'typed by code' 1",
                                                     "update inactive '' 1"}));
}

TEST_F(UiSearchController, APushedScreenTakesTheBarAwayAndPoppingBringsItBack) {
  const auto& bar = screen->search->searchBar();
  // The pushed screen has no search controller, so the bar has nothing to stand for until the pop.
  navigation->pushViewController(std::make_shared<ui::ViewController>(), false);
  drainMain();
  EXPECT_FALSE(bar->superview());
  navigation->popViewController(false);
  drainMain();
  EXPECT_EQ(bar->superview(), navigation->view());
}

}  // namespace
