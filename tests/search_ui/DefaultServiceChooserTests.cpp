/*
 * Opens the screen that picks a default service and checks it against the preferences kept for
 * each user. A test seeds a stored order and default, pushes the chooser, then compares the rows'
 * ticks, the selected path, the stored default and the calls the listener recorded. Seeding comes
 * before opening, because the services and the tick are checked as soon as the screen is up. The
 * last two tests work on a cell directly, to cover reuse and a tick that arrives late.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/UserDefaults.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Layer.h"
#include "platform/ui/TableView.h"
#include "search_ui/KeloSearchKit.h"
#include "search_ui/Listeners/SearchKitEventListeners.h"
#include "search_ui/Settings/DefaultServiceSelectionViewController.h"
#include "search_ui/Settings/DefaultServiceTableViewCell.h"
#include "search_ui/UserPrefManager.h"
#include "tests/search_ui/ServiceSettingsFixture.h"

namespace searchkittest {
namespace {

namespace ui = platform::ui;
using searchkit::DefaultServiceSelectionViewController;
using searchkit::DefaultServiceTableViewCell;

// Null when the table has no cell for that row, as for one scrolled out of sight, or when the cell
// is of another class, so a caller must check before using it.
std::shared_ptr<DefaultServiceTableViewCell> chooserRow(DefaultServiceSelectionViewController& chooser,
                                                        int row) {
  return std::dynamic_pointer_cast<DefaultServiceTableViewCell>(chooser.tableView()->cellForRow({0, row}));
}

// The ticks the rows showing hold, each as its row and service.
std::vector<std::string> tickedRows(DefaultServiceSelectionViewController& chooser) {
  // Adds one entry for each subview of a visible holder, not one for each row. A cell that was
  // ticked twice therefore gives "2 jabbro" twice, and the comparison with a single entry fails.
  std::vector<std::string> ticked;
  for (int row = 0; row < chooser.tableView()->numberOfRows(0); ++row) {
    auto cell = chooserRow(chooser, row);
    if (!cell) continue;
    const auto holder = cell->selectedImageView();
    if (holder->isHidden()) continue;
    for (std::size_t tick = 0; tick < holder->subviews().size(); ++tick) {
      ticked.push_back(std::to_string(row) + " " + cell->serviceName().value_or("?"));
    }
  }
  return ticked;
}

class DefaultServiceChooser : public ServiceSettingsFixture {
 protected:
  // Uses EXPECT because gtest's ASSERT macros return without a value and so can't stand in a
  // function that returns one.
  std::shared_ptr<DefaultServiceSelectionViewController> open() {
    auto chooser = DefaultServiceSelectionViewController::vcInstanceFromStoryboard();
    EXPECT_TRUE(chooser);
    push(chooser);
    return chooser;
  }
};

// Opening the chooser changes nothing stored: a default not listed now shows as "all" and stays
// stored, the person's again once the services list it.
TEST_F(DefaultServiceChooser, LoadingTicksTheStoredDefaultOrElseAllAndStoresNothing) {
  // The selected path is the place of the stored default in the ordered list: with all, quillos,
  // jabbro and tribo, "jabbro" is row 2. When it isn't listed, the row of "all" takes its place.
  const struct {
    const char* label;
    std::optional<Services> ordered;
    std::optional<std::string> stored;
    std::optional<ui::IndexPath> selected;
    std::vector<std::string> ticks;
    std::optional<std::string> storedAfter;
  } cases[] = {
      {"the default is listed",
       Services{"all", "quillos", "jabbro", "tribo"},
       "jabbro",
       ui::IndexPath{0, 2},
       {"2 jabbro"},
       "jabbro"},
      {"the default was removed from the list",
       Services{"all", "quillos", "tribo"},
       "jabbro",
       ui::IndexPath{0, 0},
       {"0 all"},
       "jabbro"},
      {"no order stored", std::nullopt, "jabbro", ui::IndexPath{0, 0}, {"0 all"}, "jabbro"},
      {"never chosen", Services{"all", "quillos"}, std::nullopt, ui::IndexPath{0, 0}, {"0 all"}, std::nullopt},
      // Neither the default nor "all" listed: no row is chosen, none ticked.
      {"a list without all", Services{"quillos", "jabbro"}, "tribo", std::nullopt, {}, "tribo"},
  };
  for (const auto& each : cases) {
    SCOPED_TRACE(each.label);
    // The cases share one test and one user, so both keys are cleared first. Otherwise a case with
    // no order or no default could read what the case before it stored.
    for (const auto* prefix : {"ServiceOrder_", "DefaultUserService_"}) {
      platform::UserDefaults::standard().removeObject(searchkit::UserPrefManager::preferenceKey(prefix, kUser));
    }
    seed(each.ordered, std::nullopt, each.stored);
    auto chooser = open();
    // With no order stored the chooser still offers one row, "all".
    EXPECT_EQ(chooser->services(), each.ordered.value_or(Services{"all"}));
    EXPECT_EQ(chooser->selectedIndexPath(), each.selected);
    EXPECT_EQ(tickedRows(*chooser), each.ticks);
    EXPECT_EQ(storedDefault(), each.storedAfter);
    EXPECT_TRUE(listener->calls.empty());
    EXPECT_EQ(chooser->title(), "Default App to Search");
    leave();
  }
}

TEST_F(DefaultServiceChooser, AppearingScrollsTheTickedRowIntoViewAndWithoutOneStaysPut) {
  // More rows than the screen shows; keys without an icon show their names.
  Services many{"all"};
  // "all" takes row 0, so each number matches its row: service29 is row 29 of 31, near the end of
  // the list and out of sight until the table scrolls.
  for (int service = 1; service <= 30; ++service) many.push_back("service" + std::to_string(service));
  seed(many, std::nullopt, "service29");
  auto chooser = open();
  EXPECT_GT(chooser->tableView()->contentOffset().y, 0);
  EXPECT_EQ(tickedRows(*chooser), std::vector<std::string>{"29 service29"});
  leave();

  // Without its first entry the list no longer holds "all", which is then stored as the default.
  // Neither the default nor the fallback has a row, so there is nothing to scroll to and the
  // offset stays 0.
  many.erase(many.begin());
  seed(many, std::nullopt, "all");
  chooser = open();
  EXPECT_FALSE(chooser->selectedIndexPath());
  EXPECT_EQ(chooser->tableView()->contentOffset().y, 0);
  EXPECT_TRUE(tickedRows(*chooser).empty());
}

TEST_F(DefaultServiceChooser, ATapStoresTheServiceForThisUserAndTellsTheHostAlsoOnTheTickedRow) {
  seed(Services{"all", "quillos", "jabbro"}, std::nullopt, "quillos");
  // A second user gets another list and default, so that a tap writing under the wrong user's key
  // would show in the last check.
  seed(Services{"all", "tribo"}, std::nullopt, "tribo", kUser + 1);
  auto chooser = open();
  ASSERT_TRUE(driver.tapRow({0, 2}));
  EXPECT_EQ(tickedRows(*chooser), std::vector<std::string>{"2 jabbro"});
  EXPECT_EQ(chooser->defaultServiceName(), "jabbro");
  EXPECT_EQ(chooser->selectedIndexPath(), (ui::IndexPath{0, 2}));
  EXPECT_EQ(storedDefault(), "jabbro");
  EXPECT_EQ(listener->calls, std::vector<std::string>{"didChangeDefaultService"});
  // Tapping the row that already holds the tick must not add a second one, yet it counts as a
  // choice: the listener has now been called twice.
  ASSERT_TRUE(driver.tapRow({0, 2}));
  EXPECT_EQ(tickedRows(*chooser), std::vector<std::string>{"2 jabbro"});
  EXPECT_EQ(listener->calls, std::vector<std::string>(2, "didChangeDefaultService"))
      << "the ticked row is stored and told again";
  EXPECT_EQ(storedDefault(kUser + 1), "tribo") << "another user's default is theirs";
}

TEST_F(DefaultServiceChooser, AnIdThatIsNoNumberOffersAllAloneAndStoresNothing) {
  seed(Services{"all", "quillos"}, std::nullopt, "quillos");
  startKit("user-7");
  // The listeners are registered again after the kit starts under the new id. Without them the
  // empty call list below would prove nothing, as nobody would be listening.
  auto listeners = std::make_shared<searchkit::SearchKitEventListeners>();
  listeners->setSearchSettingActionListener(listener);
  searchkit::KeloSearchKit::sharedInstance()->setSearchKitEventListeners(listeners);
  auto chooser = open();
  EXPECT_EQ(chooser->services(), Services{"all"});
  EXPECT_EQ(tickedRows(*chooser), std::vector<std::string>{"0 all"});
  ASSERT_TRUE(driver.tapRow({0, 0}));
  EXPECT_TRUE(listener->calls.empty());
  EXPECT_EQ(storedDefault(), "quillos");
}

TEST_F(DefaultServiceChooser, AReusedCellHoldsAtMostOneTick) {
  auto views = DefaultServiceTableViewCell::nib().instantiate();
  auto cell = std::dynamic_pointer_cast<DefaultServiceTableViewCell>(views.front());
  ASSERT_TRUE(cell);
  EXPECT_EQ(cell->serviceImageView()->layer().cornerRadius, 5);
  cell->setServiceName("quillos");
  const auto icon = cell->serviceImageView()->image();
  ASSERT_TRUE(icon);
  EXPECT_EQ(icon->renderingMode(), ui::ImageRenderingMode::alwaysTemplate);
  // The state is set to true twice in a row because each tick is a subview: the second call must
  // find the first tick and leave the count at one.
  cell->setSelectionSate(true);
  cell->setSelectionSate(true);
  const auto holder = cell->selectedImageView();
  EXPECT_FALSE(holder->isHidden());
  EXPECT_EQ(holder->subviews().size(), 1U);
  cell->setSelectionSate(std::nullopt);
  EXPECT_FALSE(holder->isHidden()) << "none changes nothing";
  // Selects the cell first, so that prepareForReuse has a selection to clear as well as a tick and
  // an icon.
  cell->setSelected(true, false);
  cell->prepareForReuse();
  EXPECT_TRUE(holder->isHidden());
  EXPECT_TRUE(holder->subviews().empty());
  EXPECT_FALSE(cell->serviceImageView()->image());
  EXPECT_EQ(cell->selectionSate(), false);
  EXPECT_FALSE(cell->isSelected());
  cell->setServiceName("no-such-service");
  EXPECT_FALSE(cell->serviceImageView()->image()) << "a key without an icon leaves the view as it was";
}

TEST_F(DefaultServiceChooser, TheTickQueuedForARowThatIsReusedMeanwhileIsNotApplied) {
  seed(Services{"all", "quillos", "jabbro"}, std::nullopt, "quillos");
  auto chooser = open();
  auto& table = *chooser->tableView();
  // Asks the controller itself for the cell, so the test holds it before the main queue has run.
  // Row 1 is quillos, the stored default, and its tick is still queued at this point.
  auto cell = std::dynamic_pointer_cast<DefaultServiceTableViewCell>(chooser->cellForRow(table, {0, 1}));
  cell->prepareForReuse();
  cell->setServiceName("jabbro");
  // Runs the queued tick. By now the cell stands for jabbro, so the tick meant for quillos must be
  // dropped.
  drainMain();
  EXPECT_EQ(cell->selectionSate(), false);
  EXPECT_TRUE(cell->selectedImageView()->subviews().empty());
}

}  // namespace
}  // namespace searchkittest
