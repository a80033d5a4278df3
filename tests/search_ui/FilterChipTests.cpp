/*
 * Taps the filter chip and drags or taps away the panel it opens, checking geometry, dimming, chip
 * state and the fate of choices not yet applied. The constructor installs three modules for
 * quillos, so a tap has a panel to show. A successful tap adds the panel and the dimmed area,
 * switches the chip on and tells the listener; closing undoes this and discards unapplied choices.
 * Drags are played on the pan recognizer of the chip's transparent view, so they need an open
 * panel.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/Layer.h"
#include "platform/ui/PanGestureRecognizer.h"
#include "platform/ui/ScreenDriver.h"
#include "platform/ui/StoryboardRegistry.h"
#include "platform/ui/ViewQuery.h"
#include "search_ui/SearchResults/SearchResultsViewModel.h"
#include "tests/search_ui/FilterScreenFixture.h"

namespace searchkittest {
namespace {

namespace ui = platform::ui;
using searchkit::FilterButtonState;
using searchkit::FilterButtonView;
using searchkit::SearchResultsViewModel;

class FilterChipTest : public FilterScreenFixture {
 protected:
  // Keeps the modules as members, so tests can change choices behind an open panel and look at
  // them after it has closed.
  FilterChipTest() {
    accounts = dropDown("Accounts", {"Main", "Work", "Home"});
    folders = dropDown("Folders", {"Inbox", "Sent"});
    date = dateModule();
    install("quillos", {accounts, folders, date});
  }

  std::shared_ptr<ui::View> dimming() const {
    return navigation->view()->viewWithTag(FilterButtonView::kDimmingViewTag);
  }
  // Null when the transparent view carries no pan recognizer.
  std::shared_ptr<ui::PanGestureRecognizer> pan() const {
    for (const auto& recognizer : chip->transparentView()->gestureRecognizers()) {
      if (auto found = std::dynamic_pointer_cast<ui::PanGestureRecognizer>(recognizer)) return found;
    }
    return nullptr;
  }
  // One drag that the finger ends `by` points from where it began.
  void drag(double by) {
    // The translation goes in before the state changes, because handlers read it when the state is
    // set. The drag has no changed step, so the outcome is decided from the end alone.
    const auto recognizer = pan();
    recognizer->setTranslation({by, 0});
    recognizer->setState(ui::GestureRecognizerState::began);
    recognizer->setState(ui::GestureRecognizerState::ended);
    drainMain();
  }

  std::shared_ptr<searchkit::DropDownFilterModule> accounts;
  std::shared_ptr<searchkit::DropDownFilterModule> folders;
  std::shared_ptr<searchkit::DateDropDownFilterModule> date;
};

// The dot needs both an applied filter and that service being selected: with quillos applied but
// jabbro selected there is none.
TEST_F(FilterChipTest, TheDotShowsOnlyWhileTheSelectedServiceHasFiltersApplied) {
  const struct {
    const char* service;
    bool applied;
    bool dot;
  } cases[] = {{"quillos", true, true}, {"quillos", false, false}, {"jabbro", true, false}};
  for (const auto& c : cases) {
    SearchResultsViewModel::FilterSections["quillos"]->isFilterApplied = c.applied;
    SearchResultsViewModel::selectedServiceName = c.service;
    // A new chip is made per row, after the flag and the selection are set, since the dot is
    // settled when the chip is built.
    const auto made = FilterButtonView::make(ui::Rect(0, 0, 30, 26));
    const auto dot = made->filterButton->viewWithTag(FilterButtonView::kAppliedDotTag);
    ASSERT_EQ(dot != nullptr, c.dot) << c.service << c.applied;
    if (dot) {
      EXPECT_EQ(dot->frame(), (ui::Rect(1, 2, 8, 8)));
      EXPECT_EQ(dot->layer().cornerRadius, 4);
    }
    EXPECT_EQ(made->filterButtonState, FilterButtonState::off);
    EXPECT_EQ(made->filterButton->frame(), (ui::Rect(0, 0, 30, 26)));
  }
}

// The panel begins at x 100 and is 300 wide, so it ends at 400 and covers three quarters of that
// width. The dimmed area spans the full screen below it.
TEST_F(FilterChipTest, ATapSlidesTheScreenOverThreeQuartersAndTheDimmedAreaCoversTheChip) {
  const auto screen = tapChip();
  ASSERT_TRUE(screen);
  EXPECT_EQ(screen->view()->frame(), (ui::Rect(100, kSafeTop, 300, kHeight - kSafeTop)));
  ASSERT_TRUE(dimming());
  EXPECT_EQ(dimming()->frame(), (ui::Rect(0, 0, kWidth, kHeight)));
  EXPECT_EQ(dimming()->alpha(), 0.5);
  EXPECT_TRUE(dimming()->isUserInteractionEnabled());
  EXPECT_TRUE(searchScreen->view()->isUserInteractionEnabled());
  // The last subview is drawn on top, so the panel lies above the dimmed area.
  EXPECT_EQ(navigation->view()->subviews().back(), screen->view());
  EXPECT_EQ(screen->parent(), searchScreen);
  EXPECT_EQ(chip->filterButtonState, FilterButtonState::on);
  EXPECT_EQ(screen->filterViewButton, chip);
  EXPECT_EQ(listener->taps, std::vector<std::string>{"quillos"});

  // A real screen tap by identifier is blocked by the dimmed area, so no second panel and no
  // second notification may follow.
  const auto again =
      ui::ScreenDriver().tap(ui::ViewQuery::identifier(FilterButtonView::kAccessibilityIdentifier));
  EXPECT_FALSE(again.succeeded()) << "a second tap finds the chip dimmed";
  EXPECT_EQ(searchScreen->children().size(), 1U);
  EXPECT_EQ(listener->taps.size(), 1U);
}

// The limit is 30 points to the right: 25 springs back to x 100 and keeps the choice, 31 closes
// the panel. A drag of 20 to the left also springs back.
TEST_F(FilterChipTest, ADragSpringsBackWithinThirtyPointsAndDismissesBeyond) {
  const struct {
    double by;
    bool dismissed;
  } cases[] = {{25, false}, {-20, false}, {31, true}};
  for (const auto& c : cases) {
    // A panel that sprang back is still open.
    const auto screen = shownScreen() ? shownScreen() : tapChip();
    ASSERT_TRUE(screen) << c.by;
    // Chosen but not applied, so it shows whether the drag kept or discarded the choices.
    accounts->selectionValueName = "Work";
    drag(c.by);
    if (c.dismissed) {
      EXPECT_FALSE(shownScreen());
      EXPECT_FALSE(dimming());
      EXPECT_EQ(chip->filterButtonState, FilterButtonState::off);
      EXPECT_EQ(accounts->selectionValueName, "Main") << "unapplied choices are discarded";
    } else {
      EXPECT_EQ(shownScreen(), screen) << c.by;
      EXPECT_EQ(screen->view()->frame().minX(), 100) << c.by;
      EXPECT_EQ(accounts->selectionValueName, "Work");
      EXPECT_EQ(pan()->translationInView().x, 0);
    }
  }
}

// The translation is added to the panel's place and then set back to zero, so each event carries
// just the new movement: 12 moves it from 100 to 112. Minus 40 would take it left of 100 and is
// ignored.
TEST_F(FilterChipTest, ThePanelFollowsTheFingerOnlyRightOfItsPlace) {
  const auto screen = tapChip();
  ASSERT_TRUE(screen);
  const auto recognizer = pan();
  recognizer->setTranslation({-40, 0});
  recognizer->setState(ui::GestureRecognizerState::began);
  EXPECT_EQ(screen->view()->frame().minX(), 100);
  recognizer->setTranslation({12, 0});
  recognizer->setState(ui::GestureRecognizerState::changed);
  EXPECT_EQ(screen->view()->frame().minX(), 112);
  EXPECT_EQ(recognizer->translationInView().x, 0);
}

TEST_F(FilterChipTest, ClosingByTheDimmedAreaCollapsesEverySectionAndTurnsTheChipOff) {
  const auto screen = tapChip();
  ASSERT_TRUE(screen);
  accounts->isExpanded = true;
  date->isExpanded = true;
  // Narrows the list as a search would; closing must bring the full list back from the backup.
  accounts->searchResults = {"Work"};
  ASSERT_TRUE(ui::ScreenDriver().tapBesidePresented().succeeded());
  drainMain();
  EXPECT_FALSE(accounts->isExpanded);
  EXPECT_FALSE(date->isExpanded);
  EXPECT_EQ(accounts->searchResults, accounts->filtersBackUp);
  EXPECT_FALSE(shownScreen());
  EXPECT_EQ(chip->filterButtonState, FilterButtonState::off);
  // Opening again proves that closing left the chip usable, and it notifies the listener a second
  // time.
  ASSERT_TRUE(tapChip());
  EXPECT_EQ(listener->taps, (std::vector<std::string>{"quillos", "quillos"}));
}

// Each row takes away one thing the tap needs and expects no panel, no notification, the chip off
// and the search screen still usable.
TEST_F(FilterChipTest, ATapThatCannotOpenTheScreenLeavesTheSearchScreenAsItWas) {
  const struct {
    const char* why;
    std::function<void()> breakIt;
  } cases[] = {
      {"no storyboard", [] { ui::StoryboardRegistry::shared().reset(); }},
      {"no search screen", [this] { window->addSubview(chip); }},
      {"no tab and no service",
       [] {
         SearchResultsViewModel::selectedServiceIndex = 7;
         SearchResultsViewModel::selectedServiceName.clear();
       }},
  };
  for (const auto& c : cases) {
    // One chip at a time: one left behind would lie over the next.
    chip->removeFromSuperview();
    chip = FilterButtonView::make(ui::Rect(0, 7, 30, 26));
    navigation->view()->addSubview(chip);
    c.breakIt();
    EXPECT_FALSE(tapChip()) << c.why;
    EXPECT_EQ(chip->filterButtonState, FilterButtonState::off) << c.why;
    EXPECT_TRUE(searchScreen->view()->isUserInteractionEnabled()) << c.why;
    EXPECT_TRUE(listener->taps.empty()) << c.why;
    // Puts back the storyboard and the selection, so the next row fails for its own reason and not
    // for the one before.
    searchkit::FilterViewController::registerStoryboard();
    SearchResultsViewModel::selectedServiceIndex = 1;
    SearchResultsViewModel::selectedServiceName = "quillos";
  }
  chip->removeFromSuperview();
  chip = FilterButtonView::make(ui::Rect(0, 7, 30, 26));
  navigation->view()->addSubview(chip);
  // With everything restored a tap opens the panel, which shows that the refusals above came from
  // the removed conditions.
  EXPECT_TRUE(tapChip()) << "a chip opens once all is there";
}

// Index 9 matches no tab, so the selected name decides, and both the panel and the listener must
// report jabbro.
TEST_F(FilterChipTest, ASelectedIndexPastTheTabsFallsBackToTheSelectedService) {
  SearchResultsViewModel::selectedServiceIndex = 9;
  SearchResultsViewModel::selectedServiceName = "jabbro";
  install("jabbro", {dropDown("Modules", {"All", "Channels"})});
  const auto screen = tapChip();
  ASSERT_TRUE(screen);
  EXPECT_EQ(screen->currentFilter()->serviceName(), "jabbro");
  EXPECT_EQ(listener->taps, std::vector<std::string>{"jabbro"});
}

}  // namespace
}  // namespace searchkittest
