/*
 * Drives the screen on which a person orders the included services and moves others to More Apps,
 * then checks the rows, the stored lists and the flags read by the results screen. The scripted
 * tests seed the stored lists, open the editor, tap and drag through the driver, and read the
 * store back. Edits work on what the screen shows until Done writes them or Cancel restores the
 * rows; excluded results and an excluded default are dealt with only on leaving. The results flags
 * and section map are static, so tests that depend on them reset them. The last tests check the
 * row cell and its badge without the editor.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/Layer.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/StoryboardRegistry.h"
#include "platform/ui/TableView.h"
#include "search_ui/Constants/SearchKitConstants.h"
#include "search_ui/Constants/SearchKitUtil.h"
#include "search_ui/Models/ViewModel/StringIconName.h"
#include "search_ui/SearchResults/SearchResultsViewModel.h"
#include "search_ui/SearchResults/ServiceIconUtils.h"
#include "search_ui/Settings/AppReOrderingCell.h"
#include "search_ui/Settings/NeverClearButton.h"
#include "search_ui/Settings/PortalReorderDataModal.h"
#include "search_ui/Settings/ServiceReorderDataModal.h"
#include "search_ui/Settings/ServiceReorderingViewController.h"
#include "search_ui/Settings/WorkSpaceReorderingViewController.h"
#include "search_ui/UserPrefManager.h"
#include "search_ui/Utils/ColorExtensions.h"
#include "tests/search_ui/SearchKitFixture.h"
#include "tests/search_ui/ServiceSettingsFixture.h"

namespace searchkittest {
namespace {

namespace ui = platform::ui;
using searchkit::SearchResultsViewModel;
using searchkit::ServiceReorderingViewController;

// Uses the same bracketed form as the row texts, so the editor's list and the visible rows can be
// compared with one expected string.
std::string appNames(const searchkit::AppReorderingDataSource::Apps& apps) {
  Services keys;
  for (const auto& app : apps) keys.push_back(app->name());
  return joined(keys);
}

class ServiceOrderEditor : public ServiceSettingsFixture {
 protected:
  // Pushing the editor puts it on screen, where the driver can reach its buttons. A test that
  // opens several editors leaves each one before opening the next.
  std::shared_ptr<ServiceReorderingViewController> open() {
    auto editor = ServiceReorderingViewController::vcInstanceFromStoryboard();
    EXPECT_TRUE(editor);
    push(editor);
    return editor;
  }

  // The keys of the rows a section shows, as the cells hold them.
  std::string rows(ServiceReorderingViewController& editor, int section) {
    // Asks the table for its cells rather than the editor for its data, so a table that was not
    // refreshed is noticed. A cell without a model appears as "?", which keeps the number of rows
    // visible.
    auto table = editor.tableView();
    Services keys;
    for (int row = 0; row < table->numberOfRows(section); ++row) {
      auto cell = std::dynamic_pointer_cast<searchkit::AppReOrderingCell>(table->cellForRow({section, row}));
      keys.push_back(cell && cell->appReorderDataModal() ? cell->appReorderDataModal()->name() : "?");
    }
    return joined(keys);
  }

  // One step of a person's session: "Edit", "Done", "Cancel", "delete S.R", "insert S.R" or
  // "move S.R S.R".
  void step(const std::string& line) {
    // A failed assertion in here ends only this step; the caller goes on with the next line, and
    // the message carries the line that failed.
    std::istringstream words(line);
    std::string verb;
    int section = 0, row = 0, toSection = 0, toRow = 0;
    char dot = 0;
    words >> verb;
    if (verb == "Edit" || verb == "Done" || verb == "Cancel") {
      ASSERT_TRUE(driver.tap(ui::ViewQuery::title(verb))) << line;
      return;
    }
    // Reading an int stops at the dot, so "delete 0.1" gives section 0, then the dot as a
    // character, then row 1. A move reads a second pair in the same way.
    words >> section >> dot >> row;
    if (verb == "move") {
      words >> toSection >> dot >> toRow;
      ASSERT_TRUE(driver.moveRow(ui::IndexPath{section, row}, {toSection, toRow})) << line;
      return;
    }
    // Insert takes effect with this one tap. Delete only brings up a "Disable" button, which needs
    // a tap of its own.
    ASSERT_TRUE(driver.tapEditingControl({section, row})) << line;
    if (verb == "delete") {
      ASSERT_TRUE(driver.tap(ui::ViewQuery::title("Disable"))) << line;
    }
  }
};

TEST_F(ServiceOrderEditor, ScriptedSessionsStoreWhatDoneCommitsAndNothingOnCancel) {
  // "all" is stored at the head of the order but is not shown as a row, so Include starts at
  // quillos and row 0.1 is jabbro. Done puts "all" back in front when it saves.
  const Services ordered{"all", "quillos", "jabbro", "tribo"};
  const Services removed{"staffa"};
  const struct {
    const char* label;
    std::vector<std::string> steps;
    const char* include;  // shown at the end
    const char* exclude;
    const char* storedOrder;
    const char* storedRemoved;
    bool marked;  // the results screen searches again and rebuilds its tabs
    // Counts moves only; deletes and inserts do not tell the listener. It is told at the drop and
    // not at Done, which is why the cancelled session still expects 1.
    int reorders;
  } sessions[] = {
      {"Done without changes",
       {"Edit", "Done"},
       "[quillos,jabbro,tribo]",
       "[staffa]",
       "[all,quillos,jabbro,tribo]",
       "[staffa]",
       true,
       0},
      {"a delete goes to the end of More Apps",
       {"Edit", "delete 0.1", "Done"},
       "[quillos,tribo]",
       "[staffa,jabbro]",
       "[all,quillos,tribo]",
       "[staffa,jabbro]",
       true,
       0},
      {"an insert goes to the end of Include",
       {"Edit", "insert 1.0", "Done"},
       "[quillos,jabbro,tribo,staffa]",
       "[]",
       "[all,quillos,jabbro,tribo,staffa]",
       "[]",
       true,
       0},
      {"a move within Include",
       {"Edit", "move 0.2 0.0", "Done"},
       "[tribo,quillos,jabbro]",
       "[staffa]",
       "[all,tribo,quillos,jabbro]",
       "[staffa]",
       true,
       1},
      {"a move into More Apps lands at the drop",
       {"Edit", "move 0.0 1.0", "Done"},
       "[jabbro,tribo]",
       "[quillos,staffa]",
       "[all,jabbro,tribo]",
       "[quillos,staffa]",
       true,
       1},
      {"Cancel after several changes",
       {"Edit", "delete 0.0", "insert 1.0", "move 0.0 0.2", "Cancel"},
       "[quillos,jabbro,tribo]",
       "[staffa]",
       "[all,quillos,jabbro,tribo]",
       "[staffa]",
       false,
       1},
  };
  for (const auto& session : sessions) {
    SCOPED_TRACE(session.label);
    seed(ordered, removed);
    // Flags and recorded calls outlive an editor. Without this reset, a session that ended with
    // Done would make the cancelled one look marked.
    SearchResultsViewModel::firstTimeSearch = false;
    SearchResultsViewModel::isViewControllersAltered = false;
    listener->calls.clear();
    auto editor = open();
    ASSERT_FALSE(editor->isTableViewEditable());
    // In the cancelled session the delete leaves [jabbro,tribo] and [staffa,quillos], the insert
    // makes them [jabbro,tribo,staffa] and [quillos], and the move gives [tribo,staffa,jabbro].
    // Cancel then has to undo all three at once.
    for (const auto& line : session.steps) step(line);
    EXPECT_FALSE(editor->isTableViewEditable());
    EXPECT_EQ(rows(*editor, 0), session.include);
    EXPECT_EQ(rows(*editor, 1), session.exclude);
    // The editor's own list has to agree with the rows, or later edits would act on the wrong
    // service.
    EXPECT_EQ(appNames(editor->includedApps()), session.include);
    // A stored empty list reads back as one empty entry.
    const auto removedNow = storedRemoved();
    EXPECT_EQ(joined(removedNow == Services{""} ? Services{} : removedNow), session.storedRemoved);
    EXPECT_EQ(joined(storedOrder()), session.storedOrder);
    EXPECT_EQ(SearchResultsViewModel::firstTimeSearch, session.marked);
    EXPECT_EQ(SearchResultsViewModel::isViewControllersAltered, session.marked);
    // Builds a list with as many copies of the call name as there were moves; for 0 it is empty,
    // so an unexpected call fails as well.
    EXPECT_EQ(listener->calls, std::vector<std::string>(static_cast<std::size_t>(session.reorders),
                                                        "didReorderDefaultServiceOrder"));
    leave();
  }
}

TEST_F(ServiceOrderEditor, EditModeSwapsTheBarButtonsAndHidesTheWayBack) {
  seed(Services{"all", "quillos", "jabbro"}, Services{});
  auto editor = open();
  auto& item = editor->navigationItem();
  // Looks the item up again on every call, because entering and leaving edit mode replaces the bar
  // buttons.
  const auto right = [&] { return *item.rightBarButtonItems().front()->displayTitle(); };
  EXPECT_EQ(editor->title(), "App Order");
  EXPECT_EQ(right(), "Edit");
  EXPECT_EQ(item.rightBarButtonItems().front()->style(), ui::BarButtonItemStyle::done);
  EXPECT_FALSE(editor->tableView()->allowsSelection());
  EXPECT_EQ(editor->tableView()->headerView(0) ? "shown" : "", "shown");
  step("Edit");
  EXPECT_TRUE(item.hidesBackButton());
  EXPECT_EQ(item.leftBarButtonItems().front()->systemItem(), ui::BarButtonSystemItem::cancel);
  EXPECT_EQ(item.rightBarButtonItems().front()->systemItem(), ui::BarButtonSystemItem::done);
  // With the way back hidden, a person has to end the edit with Done or Cancel.
  EXPECT_EQ(driver.goBack().failureReason(), "the back button is hidden");
  step("Done");
  EXPECT_FALSE(item.hidesBackButton());
  EXPECT_TRUE(item.leftBarButtonItems().empty());
  EXPECT_EQ(item.rightBarButtonItems().front()->systemItem(), ui::BarButtonSystemItem::edit);
}

TEST_F(ServiceOrderEditor, TheLastIncludedServiceCanBeNeitherDeletedNorMovedAway) {
  seed(Services{"all", "quillos", "jabbro"}, Services{});
  auto editor = open();
  auto& table = *editor->tableView();
  // Include holds two services here, so the refusal comes from edit mode being off and not from
  // the rule about the last one.
  EXPECT_FALSE(editor->canEditRow(table, {0, 0})) << "outside edit mode";
  EXPECT_TRUE(editor->canEditRow(table, {1, 0})) << "More Apps always";
  step("Edit");
  EXPECT_TRUE(editor->canMoveRow(table, {0, 1}));
  // Moves jabbro out and leaves quillos alone in Include, which is when the protection begins.
  step("move 0.1 1.0");
  EXPECT_EQ(rows(*editor, 0), "[quillos]");
  EXPECT_FALSE(table.cellForRow({0, 0})->editingControl()) << "no delete control for the last one";
  EXPECT_FALSE(driver.tapEditingControl({0, 0}));
  EXPECT_FALSE(driver.moveRow(ui::IndexPath{0, 0}, {1, 0}));
  // Even a delete the table would not offer changes nothing.
  editor->commitEditingStyle(table, ui::TableViewCellEditingStyle::delete_, {0, 0});
  // Row 7 lies beyond the end of either section, so the row has to be checked before it is used as
  // an index.
  editor->commitEditingStyle(table, ui::TableViewCellEditingStyle::delete_, {0, 7});
  editor->commitEditingStyle(table, ui::TableViewCellEditingStyle::insert, {1, 7});
  EXPECT_EQ(rows(*editor, 0), "[quillos]");
  step("insert 1.0");
  EXPECT_EQ(rows(*editor, 0), "[quillos,jabbro]");
  // Row 0 is still quillos, yet its control has to come back. Adding a second service therefore
  // has to refresh the rows that stayed in place too.
  EXPECT_TRUE(table.cellForRow({0, 0})->editingControl()) << "with two, either can go again";
  step("Done");
  EXPECT_EQ(joined(storedOrder()), "[all,quillos,jabbro]");
}

// Only the first "all" is taken out of the order, so a second one stays as an ordinary row. A list
// without "all" loses nothing. Blank removed entries are dropped wherever they stand: {"", staffa,
// "", tribo} shows as [staffa,tribo].
TEST_F(ServiceOrderEditor, LoadingTakesOutTheFirstAllAndEmptyRemovedEntries) {
  const struct {
    const char* label;
    std::optional<Services> ordered;
    Services removed;
    const char* include;
    const char* exclude;
    const char* savedRemoved;
  } cases[] = {
      {"the usual lists", Services{"all", "quillos", "jabbro"}, {""}, "[quillos,jabbro]", "[]", "[]"},
      {"no all", Services{"quillos", "jabbro"}, {"staffa"}, "[quillos,jabbro]", "[staffa]", "[staffa]"},
      {"all twice", Services{"all", "quillos", "all"}, {}, "[quillos,all]", "[]", "[]"},
      {"empty removed entries",
       Services{"all", "quillos", "jabbro"},
       {"", "staffa", "", "tribo"},
       "[quillos,jabbro]",
       "[staffa,tribo]",
       "[staffa,tribo]"},
  };
  for (const auto& each : cases) {
    SCOPED_TRACE(each.label);
    seed(each.ordered, each.removed);
    auto editor = open();
    EXPECT_EQ(rows(*editor, 0), each.include);
    EXPECT_EQ(rows(*editor, 1), each.exclude);
    // Entering and confirming without a change still writes the lists, so the stored removed list
    // ends up without the blanks dropped on loading.
    step("Edit");
    step("Done");
    const auto removed = storedRemoved();
    EXPECT_EQ(joined(removed == Services{""} ? Services{} : removed), each.savedRemoved);
    leave();
  }
}

TEST_F(ServiceOrderEditor, AnOrderOfAllAloneLeavesIncludeEmptyStoresNoOrderAndFetchesTheWidgetData) {
  seed(Services{"all"}, Services{"staffa"});
  // Taken before the editor opens, because opening it is what reads the short order and sets off
  // the fetch.
  const auto before = widgetRequests();
  auto editor = open();
  EXPECT_EQ(rows(*editor, 0), "[]");
  EXPECT_EQ(rows(*editor, 1), "[staffa]");
  EXPECT_TRUE(pumpUntil([&] { return widgetRequests() > before; }))
      << "reading the short order fetched the widget data";
  EXPECT_TRUE(waitUntilIdle());
  // The fetch may change the stored order, so the comparison starts from what is there once it has
  // finished, not from the seeded list.
  const auto fetched = storedOrder();
  step("Edit");
  step("Done");
  // Done with no included service leaves the order as it was, while the removed list is still
  // there afterwards.
  EXPECT_EQ(joined(storedOrder()), joined(fetched)) << "an empty Include stores no order";
  EXPECT_EQ(joined(storedRemoved()), "[staffa]");
}

// The default as stored: the order saved without it no longer lists it.
TEST_F(ServiceOrderEditor, LeavingDropsExcludedResultsAndResetsAnExcludedDefault) {
  // Leaving compares what was confirmed, not what was tapped. With "all" hidden, row 0.1 is
  // jabbro, the stored default: confirming its removal resets the default to "all" and drops its
  // results, while Cancel keeps both. Removing quillos instead leaves jabbro's results and the
  // default alone.
  const struct {
    const char* label;
    std::vector<std::string> steps;
    const char* defaultAfter;
    bool jabbroResultsKept;
  } cases[] = {
      {"excluded and confirmed", {"Edit", "delete 0.1", "Done"}, "all", false},
      {"excluded and cancelled", {"Edit", "delete 0.1", "Cancel"}, "jabbro", true},
      {"another service excluded", {"Edit", "delete 0.0", "Done"}, "jabbro", true},
  };
  for (const auto& each : cases) {
    SCOPED_TRACE(each.label);
    seed(Services{"all", "quillos", "jabbro", "tribo"}, Services{}, "jabbro");
    for (const auto* service : {"quillos", "jabbro", "tribo"}) {
      // The sections are empty because the test looks only at which keys remain.
      SearchResultsViewModel::serviceMultiPortalSections[service] = {};
    }
    auto editor = open();
    for (const auto& line : each.steps) step(line);
    // Still three after Done, so the clean-up belongs to leaving the screen and not to saving.
    EXPECT_EQ(SearchResultsViewModel::serviceMultiPortalSections.size(), 3U) << "nothing goes before leaving";
    leave();
    EXPECT_EQ(storedDefault(), each.defaultAfter);
    EXPECT_EQ(SearchResultsViewModel::serviceMultiPortalSections.contains("jabbro"), each.jabbroResultsKept);
    EXPECT_TRUE(SearchResultsViewModel::serviceMultiPortalSections.contains("tribo"));
    // The map is static and would carry leftover keys into the next test.
    SearchResultsViewModel::serviceMultiPortalSections.clear();
  }
}

TEST_F(ServiceOrderEditor, AnIdThatIsNoNumberShowsNothingAndStoresNothing) {
  // The lists are seeded before the kit starts again with an ID that cannot be read as a number,
  // so there is something that Done and leaving could wrongly overwrite.
  seed(Services{"all", "quillos", "jabbro"}, Services{"staffa"}, "jabbro");
  startKit("user-7");
  auto editor = open();
  EXPECT_EQ(rows(*editor, 0), "[]");
  EXPECT_EQ(rows(*editor, 1), "[]");
  step("Edit");
  step("Done");
  leave();
  // Done marks a new search in the other sessions, but not here, where there was nothing to save.
  EXPECT_FALSE(SearchResultsViewModel::firstTimeSearch);
  EXPECT_EQ(joined(storedOrder()), "[all,quillos,jabbro]");
  EXPECT_EQ(joined(storedRemoved()), "[staffa]");
  EXPECT_EQ(storedDefault(), "jabbro");
}

TEST_F(ServiceOrderEditor, TheFactoryNeedsTheReorderScreenAndTheWorkspaceVariantStoresNothing) {
  // Puts a plain view controller where the factory expects the reorder screen. The factory has to
  // answer with null rather than hand out a screen of the wrong type.
  ui::StoryboardRegistry::shared().registerScene(
      searchkit::ReorderingViewController::kStoryboardName, "other",
      [](const ui::Storyboard&) { return std::make_shared<ui::ViewController>(); });
  ui::StoryboardRegistry::shared().setInitialScene(searchkit::ReorderingViewController::kStoryboardName,
                                                   "other");
  EXPECT_FALSE(ServiceReorderingViewController::vcInstanceFromStoryboard());
  // The registry is shared, so the real scenes have to be back before another test opens an
  // editor.
  ui::StoryboardRegistry::shared().reset();

  auto workspace = std::make_shared<searchkit::WorkSpaceReorderingViewController>();
  workspace->setViewControllerTitle("Spaces");
  workspace->setHeaderTitle("Arrange your spaces");
  push(workspace);
  // The titles set above do not show yet, because the screen takes them from its data source and
  // none has been set.
  EXPECT_EQ(workspace->title(), "App Order") << "it is not its own data source";
  workspace->setDataSource(std::dynamic_pointer_cast<searchkit::AppReorderingDataSource>(workspace));
  // Setting the data source alone is not the last step: the title is checked after this call has
  // read from it.
  workspace->initDataSource();
  EXPECT_EQ(workspace->title(), "Spaces");
  EXPECT_EQ(workspace->tableView()->numberOfRows(0) + workspace->tableView()->numberOfRows(1), 0);
  step("Edit");
  step("Done");
  // Done is accepted with no rows in either section, but it does not tell the results screen to
  // rebuild its tabs.
  EXPECT_FALSE(SearchResultsViewModel::isViewControllersAltered);
}

class ReorderRowCell : public SearchKitFixture {
 protected:
  std::shared_ptr<searchkit::AppReOrderingCell> makeCell() {
    auto views = searchkit::AppReOrderingCell::nib().instantiate();
    return std::dynamic_pointer_cast<searchkit::AppReOrderingCell>(views.front());
  }
};

TEST_F(ReorderRowCell, AServiceShowsItsWhiteIconOnItsColourAndAKeyWithoutIconKeepsTheBadge) {
  auto cell = makeCell();
  auto badge = cell->serviceButton();
  EXPECT_EQ(badge->layer().cornerRadius, 6);
  cell->setAppReorderDataModal(std::make_shared<searchkit::ServiceReorderDataModal>("quillos"));
  // Makes sure that the icon exists, since the image checks that follow would otherwise have
  // nothing to look at.
  ASSERT_TRUE(searchkit::ServiceIconUtils::getServiceIcon("quillos"));
  EXPECT_EQ(badge->image()->renderingMode(), ui::ImageRenderingMode::alwaysTemplate);
  EXPECT_EQ(badge->tintColor(), ui::Color::white());
  const auto quilloColour = searchkit::SearchKitConstants::getBGColorForAppReorderCell("quillos");
  EXPECT_EQ(badge->backgroundColor(), quilloColour);
  EXPECT_EQ(cell->serviceNameLabel()->text(), searchkit::SearchKitUtil::getServiceDisplayName("quillos"));

  // An unknown key changes the label, which falls back to the key itself, but leaves image and
  // colour from the service before. The image is kept here so that identity can be compared.
  const auto image = badge->image();
  cell->setAppReorderDataModal(std::make_shared<searchkit::ServiceReorderDataModal>("no-such-service"));
  EXPECT_EQ(cell->serviceNameLabel()->text(), "no-such-service");
  EXPECT_EQ(badge->image(), image);
  EXPECT_EQ(badge->backgroundColor(), quilloColour);

  cell->setAppReorderDataModal(nullptr);
  EXPECT_EQ(cell->serviceNameLabel()->text(), "no-such-service") << "no item changes nothing";
}

TEST_F(ReorderRowCell, TheBadgeKeepsItsColourAgainstAClearOne) {
  searchkit::NeverClearButton badge;
  const auto red = searchkit::colorFromRGB(0xF54747);
  badge.setBackgroundColor(red);
  badge.setBackgroundColor(ui::Color::clear());
  EXPECT_EQ(badge.backgroundColor(), red);
  // Tests two things at once: the rule also holds when the colour is set through the base class,
  // and what counts as clear is an alpha of 0, whatever the red, green and blue parts are.
  static_cast<ui::View&>(badge).setBackgroundColor(red.withAlphaComponent(0));
  EXPECT_EQ(badge.backgroundColor(), red) << "also when set as a plain view's colour";
  // A half transparent colour is accepted, so only full transparency is turned away.
  badge.setBackgroundColor(red.withAlphaComponent(0.5));
  EXPECT_EQ(badge.backgroundColor()->components().alpha, 0.5);
  badge.setBackgroundColor(std::nullopt);
  EXPECT_FALSE(badge.backgroundColor()) << "no colour at all is taken";
}

TEST_F(ReorderRowCell, APortalDrawsItsBadgeColourAnewEachTimeFromTheRandomSource) {
  auto cell = makeCell();
  // The draw is reduced to the eight colours by its remainder: 8 becomes 0, 9 becomes 1, and 7
  // stays the last one.
  std::vector<int> draws{0, 8, 9, 3, 7};
  std::size_t next = 0;
  // The source reads the test's own list and index, so both have to outlive its use. Five draws
  // cover the five assignments below; a sixth would run past the end of the list.
  cell->setRandomSource([&] { return draws[next++]; });
  const auto portal = std::make_shared<searchkit::PortalReorderDataModal>("Kelo Support Desk", "4021");
  const int expected[] = {0, 0, 1, 3, 7};  // draws 8 and 9 come round to the first two colours
  for (const int colour : expected) {
    // The same portal is set each time, so a changed colour shows that every assignment draws
    // again, even for an unchanged item.
    cell->setAppReorderDataModal(portal);
    EXPECT_EQ(cell->serviceButton()->backgroundColor(), searchkit::AppReOrderingCell::portalColor(colour));
  }
  EXPECT_EQ(searchkit::AppReOrderingCell::portalColor(0), searchkit::colorFromRGB(0x2EA7B7));
  EXPECT_EQ(searchkit::AppReOrderingCell::portalColor(7), searchkit::colorFromRGB(0xFF8962));
  EXPECT_EQ(cell->serviceNameLabel()->text(), "Kelo Support Desk");
  EXPECT_EQ(cell->serviceButton()->currentTitle(), searchkit::iConName("Kelo Support Desk"));

  // Replaces the source before another portal is set, as the list of draws is used up.
  cell->setRandomSource([] { return 2; });
  // An empty name has no letters to make a badge title from, so the title has to be empty or
  // absent.
  cell->setAppReorderDataModal(std::make_shared<searchkit::PortalReorderDataModal>("", "1"));
  EXPECT_EQ(cell->serviceButton()->currentTitle().value_or(""), "");
}

}  // namespace
}  // namespace searchkittest
