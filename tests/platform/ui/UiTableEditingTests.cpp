/*
 * Drives editing and reordering through the screen as a user would, then checks what reached the
 * data source. EditableLists answers the table's questions about each row, applies commits and
 * moves to its own lists and journals them. The fixture puts it behind a table in a key window,
 * and ScreenDriver taps, swipes, presses and drags there, reporting a refusal as a failure reason.
 * MovableGrid does the same for a collection view, where a long press feeds the interactive
 * movement. Many checks build on the rows that earlier steps in the same test left behind, so
 * their order matters.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/ui/Button.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/CollectionViewCell.h"
#include "platform/ui/CollectionViewDataSource.h"
#include "platform/ui/CollectionViewFlowLayout.h"
#include "platform/ui/Label.h"
#include "platform/ui/LongPressGestureRecognizer.h"
#include "platform/ui/ScreenDriver.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/TableViewDataSource.h"
#include "platform/ui/TableViewDelegate.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"
#include "tests/platform/ui/UiFixture.h"

namespace ui = platform::ui;
using ui::IndexPath;
using ui::TableViewCellEditingStyle;
using ui::ViewQuery;

namespace {

// Writes section and row as the driver's failure reasons do: section 0, row 2 becomes "0.2".
std::string editingPlace(const IndexPath& at) {
  return std::to_string(at.section) + "." + std::to_string(at.row);
}

// Two lists of names; the first deletes, the second inserts. What was committed or moved is
// journaled and applied.
class EditableLists : public ui::TableViewDataSource, public ui::TableViewDelegate {
 public:
  int numberOfSections(ui::TableView&) override { return static_cast<int>(sections.size()); }
  int numberOfRows(ui::TableView&, int section) override {
    return static_cast<int>(sections[static_cast<std::size_t>(section)].size());
  }
  std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView& table, const IndexPath& at) override {
    auto cell = table.dequeueReusableCell("name", at);
    cell->textLabel()->setText(name(at));
    return cell;
  }
  // Decided by name and not by place, so a fixed row stays fixed wherever it moves.
  bool canEditRow(ui::TableView&, const IndexPath& at) override { return !fixed.contains(name(at)); }
  // Limits which rows can be picked up, not where they land: a row of the first section may be
  // moved into the second.
  bool canMoveRow(ui::TableView&, const IndexPath& at) override { return at.section == 0; }
  // Either style takes the name out of its section and appends it to the other one. Deleting 0.1
  // at the start leaves Mail, Docs in the first list and Wiki, Desk, Chat in the second. The path
  // must be valid, as nothing here checks it.
  void commitEditingStyle(ui::TableView& table, TableViewCellEditingStyle style,
                          const IndexPath& at) override {
    // Journaled before the erase, because name(at) would otherwise read the row that slid into
    // this place, or past the end.
    journal.push_back((style == TableViewCellEditingStyle::delete_ ? "delete " : "insert ") + name(at));
    auto& list = sections[static_cast<std::size_t>(at.section)];
    const auto moved = name(at);
    list.erase(list.begin() + at.row);
    // 1 - section turns 0 into 1 and 1 into 0, which holds only while there are exactly two
    // sections.
    sections[static_cast<std::size_t>(1 - at.section)].push_back(moved);
    // The lists have changed behind the table's back, so it has to read them again before its rows
    // can be used.
    table.reloadData();
  }
  // The target row counts places after the row has been taken out. Moving 0.0 to 0.2 in Mail,
  // Chat, Docs first leaves Chat, Docs, then inserts at 2 to give Chat, Docs, Mail. Erasing first
  // keeps this right when both paths name the same section.
  void moveRow(ui::TableView&, const IndexPath& from, const IndexPath& to) override {
    journal.push_back("move " + editingPlace(from) + " to " + editingPlace(to));
    const auto moved = name(from);
    auto& source = sections[static_cast<std::size_t>(from.section)];
    source.erase(source.begin() + from.row);
    auto& target = sections[static_cast<std::size_t>(to.section)];
    target.insert(target.begin() + to.row, moved);
  }
  TableViewCellEditingStyle editingStyleForRow(ui::TableView&, const IndexPath& at) override {
    return at.section == 0 ? TableViewCellEditingStyle::delete_ : TableViewCellEditingStyle::insert;
  }
  // Without a value the table falls back to its own title, "Delete".
  std::optional<std::string> titleForDeleteConfirmationButton(ui::TableView&, const IndexPath&) override {
    return confirmation;
  }
  // Says yes for the first row of a section alone, so that both answers occur in each section.
  bool shouldIndentWhileEditingRow(ui::TableView&, const IndexPath& at) override { return at.row == 0; }

  std::string name(const IndexPath& at) const {
    return sections[static_cast<std::size_t>(at.section)][static_cast<std::size_t>(at.row)];
  }

  std::vector<std::vector<std::string>> sections{{"Mail", "Chat", "Docs"}, {"Wiki", "Desk"}};
  std::set<std::string> fixed{"Docs"};
  std::optional<std::string> confirmation = "Disable";
  std::vector<std::string> journal;
};

class UiTableEditing : public uitest::UiFixture {
 protected:
  // Showing the screen and laying out the window comes last, because the driver and cellForRow
  // need rows that are already on screen.
  UiTableEditing() {
    table->registerCell("name", [] { return std::make_shared<ui::TableViewCell>(); });
    table->setDataSource(lists);
    table->setDelegate(lists);
    screen->view()->addSubview(table);
    window = showInKeyWindow(screen);
    window->layoutIfNeeded();
  }

  // Sums up a row's editing state in one string: the title of its control, then " reorder", then "
  // indented". A deletable, movable first row reads "- reorder indented". A row without a cell on
  // screen gives "none".
  std::string shown(const IndexPath& at) {
    auto cell = table->cellForRow(at);
    if (!cell) return "none";
    std::string text = cell->editingControl() ? *cell->editingControl()->currentTitle() : "no control";
    if (cell->showsReorderControl()) text += " reorder";
    if (cell->isIndentedForEditing()) text += " indented";
    return text;
  }

  std::shared_ptr<EditableLists> lists = std::make_shared<EditableLists>();
  std::shared_ptr<ui::ViewController> screen = std::make_shared<ui::ViewController>();
  std::shared_ptr<ui::TableView> table = std::make_shared<ui::TableView>(ui::Rect(0, 0, 390, 600));
  std::shared_ptr<ui::Window> window;
  ui::ScreenDriver driver;
};

TEST_F(UiTableEditing, EditModeGivesEachRowTheControlsItsDataSourceAllows) {
  // Each expectation combines the answers of EditableLists. Row 1.0 is styled for insertion,
  // cannot move and is the first of its section, which gives "+ indented".
  const struct {
    IndexPath row;
    const char* viewing;
    const char* editing;
  } rows[] = {
      {{0, 0}, "no control", "- reorder indented"}, {{0, 1}, "no control", "- reorder"},
      {{0, 2}, "no control", "no control reorder"},  // not editable, still movable
      {{1, 0}, "no control", "+ indented"},         {{1, 1}, "no control", "+"},
  };
  for (const auto& each : rows) EXPECT_EQ(shown(each.row), each.viewing) << editingPlace(each.row);
  table->setEditing(true, true);
  EXPECT_TRUE(table->isEditing());
  for (const auto& each : rows) EXPECT_EQ(shown(each.row), each.editing) << editingPlace(each.row);
  EXPECT_EQ(table->cellForRow({0, 0})->editingControl()->accessibilityIdentifier(), "editing-control");
  // A reload has the rows made ready again, so edit mode must be applied to them afresh and not
  // just at the moment it is switched on.
  table->reloadData();
  EXPECT_EQ(shown({1, 1}), "+") << "rows shown again keep edit mode";
  table->setEditing(false, true);
  for (const auto& each : rows) EXPECT_EQ(shown(each.row), each.viewing) << editingPlace(each.row);
}

TEST_F(UiTableEditing, ADeleteAsksForConfirmationAnInsertCommitsAtOnce) {
  table->setEditing(true, false);
  EXPECT_TRUE(driver.tapEditingControl({0, 1}));
  EXPECT_TRUE(lists->journal.empty()) << "the delete control only asks";
  ASSERT_TRUE(table->cellForRow({0, 1})->deleteConfirmationButton());
  // The button is found by the title the delegate gave. The commit reaches the journal only with
  // this second tap.
  EXPECT_TRUE(driver.tap(ViewQuery::title("Disable")));
  EXPECT_EQ(lists->journal, (std::vector<std::string>{"delete Chat"}));

  EXPECT_TRUE(driver.tapInRow(ViewQuery::any("editing-control"), "Wiki"));
  EXPECT_EQ(lists->journal.back(), "insert Wiki");
  // Chat has already left for the second list, so Wiki joins Mail and Docs at the end of the
  // first.
  EXPECT_EQ(lists->sections[0], (std::vector<std::string>{"Mail", "Docs", "Wiki"}));

  // Takes the delegate's title away before the next question is asked, to bring out the table's
  // default.
  lists->confirmation.reset();
  EXPECT_TRUE(driver.tapEditingControl({0, 0}));
  EXPECT_EQ(*table->cellForRow({0, 0})->deleteConfirmationButton()->currentTitle(), "Delete")
      << "without a title of the delegate's";
  table->setEditing(false, false);
  EXPECT_FALSE(table->cellForRow({0, 0})->deleteConfirmationButton())
      << "leaving edit mode drops the question";

  EXPECT_EQ(driver.tapEditingControl({0, 0}).failureReason(), "row 0.0 shows no editing control");
  table->setEditing(true, false);
  // Row 0.1 is Docs by now, since Chat was deleted above.
  EXPECT_EQ(driver.tapEditingControl({0, 1}).failureReason(), "row 0.1 shows no editing control")
      << "Docs is not editable";
  EXPECT_EQ(driver.tapEditingControl({3, 0}).failureReason(), "row 3.0 does not exist");
}

TEST_F(UiTableEditing, AFullSwipeDeletesOnlyAnEditableDeleteStyledRowOutsideEditMode) {
  // The cases share one table and run in order. The first deletes Mail, which moves Chat to 0.0
  // and Docs to 0.1, and the later failure texts name those new places.
  const struct {
    const char* label;
    bool editing;
    const char* row;
    const char* failure;  // none: the row was deleted
  } cases[] = {
      {"an editable row", false, "Mail", nullptr},
      {"a row the data source keeps", false, "Docs", "row 0.1 cannot be swiped to delete"},
      {"a row styled for insertion", false, "Wiki", "row 1.0 cannot be swiped to delete"},
      {"in edit mode", true, "Chat", "row 0.0 cannot be swiped to delete"},
  };
  for (const auto& each : cases) {
    table->setEditing(each.editing, false);
    const auto before = lists->journal.size();
    // A full swipe commits at once: no confirmation button is tapped, though the delegate has a
    // title for one.
    const auto result = driver.swipeRow(std::string(each.row));
    if (!each.failure) {
      EXPECT_TRUE(result) << each.label;
      EXPECT_EQ(lists->journal.back(), "delete " + std::string(each.row)) << each.label;
      continue;
    }
    EXPECT_EQ(result.failureReason(), each.failure) << each.label;
    // A refused swipe must leave the journal as it was, not merely report a failure.
    EXPECT_EQ(lists->journal.size(), before) << each.label;
  }
  // The last case left edit mode on, which would refuse the swipe that follows.
  table->setEditing(false, false);
  EXPECT_TRUE(driver.swipeRow(IndexPath{0, 0}));
  EXPECT_EQ(lists->journal.back(), "delete Chat");
  EXPECT_EQ(driver.swipeRow(std::string("Nothing")).failureReason(), "no visible row shows \"Nothing\"");
}

TEST_F(UiTableEditing, APressHeldOnARowLandsOnItByItsPlaceOrItsText) {
  std::vector<std::string> pressed;
  auto press = std::make_shared<ui::LongPressGestureRecognizer>();
  press->addTarget([&](ui::GestureRecognizer& recognizer) {
    // The recognizer reports further states after this one. Taking just the first makes each press
    // count once.
    if (recognizer.state() != ui::GestureRecognizerState::began) return;
    // Turns the touch point back into a row, so the test proves where the press landed instead of
    // trusting the path given to the driver.
    const auto at = table->indexPathForRow(recognizer.locationInView(*table));
    pressed.push_back(at ? lists->name(*at) : "nothing");
  });
  table->addGestureRecognizer(press);

  EXPECT_TRUE(driver.longPressRow(IndexPath{1, 1}));
  EXPECT_TRUE(driver.longPressRow(std::string("Chat")));
  EXPECT_EQ(pressed, (std::vector<std::string>{"Desk", "Chat"}));
  EXPECT_EQ(driver.longPressRow(IndexPath{2, 0}).failureReason(), "row 2.0 does not exist");
  EXPECT_EQ(driver.longPressRow(std::string("Nothing")).failureReason(), "no visible row shows \"Nothing\"");
  // With the recognizer gone the row still exists, so the driver gives a different reason from the
  // one for a missing row.
  table->removeGestureRecognizer(press);
  EXPECT_EQ(driver.longPressRow(IndexPath{0, 0}).failureReason(),
            "nothing at row 0.0 responds to a long press");
}

TEST_F(UiTableEditing, ARowMovesByItsReorderControlOnlyInEditModeAndWithinReach) {
  EXPECT_EQ(driver.moveRow(IndexPath{0, 0}, {0, 2}).failureReason(), "row 0.0 does not move to 0.2")
      << "outside edit mode";
  table->setEditing(true, false);
  // Each accepted move changes the lists for the moves after it. The first gives Chat, Docs, Mail,
  // so the third picks up Docs at 0.1, a row that cannot be edited but can move. Within a section
  // of three the last target is row 2; coming from another section, a target equal to its row
  // count is allowed and appends.
  const struct {
    IndexPath from, to;
    const char* failure;
  } moves[] = {
      {{0, 0}, {0, 2}, nullptr},                         // to the end of its own section
      {{0, 0}, {0, 3}, "row 0.0 does not move to 0.3"},  // past it
      {{0, 1}, {1, 2}, nullptr},                         // to the end of the other one
      {{1, 0}, {0, 0}, "row 1.0 does not move to 0.0"},  // a row that does not move
      {{0, 0}, {2, 0}, "row 0.0 does not move to 2.0"},  // a section that does not exist
  };
  for (const auto& each : moves) {
    const auto result = driver.moveRow(each.from, each.to);
    EXPECT_EQ(result ? std::string() : result.failureReason(), each.failure ? each.failure : "")
        << editingPlace(each.from) << " to " << editingPlace(each.to);
  }
  // Refused moves never reach the data source, so two entries remain for five attempts.
  EXPECT_EQ(lists->journal, (std::vector<std::string>{"move 0.0 to 0.2", "move 0.1 to 1.2"}));
  EXPECT_EQ(lists->sections[0], (std::vector<std::string>{"Chat", "Mail"}));
  EXPECT_EQ(lists->sections[1], (std::vector<std::string>{"Wiki", "Desk", "Docs"}));
  EXPECT_EQ(table->numberOfRows(1), 3) << "the table shows the data source's rows after the move";
  EXPECT_TRUE(driver.moveRow(std::string("Mail"), {0, 0}));
  EXPECT_EQ(lists->journal.back(), "move 0.1 to 0.0");
}

// A grid of names whose long press (of no minimum duration) drives the interactive movement.
class MovableGrid : public ui::ViewController, public ui::CollectionViewDataSource {
 public:
  void viewDidLoad() override {
    ViewController::viewDidLoad();
    layout->itemSize = {100, 100};
    collection = std::make_shared<ui::CollectionView>(ui::Rect(0, 0, 320, 600), layout);
    collection->registerCell("tile", [] {
      auto cell = std::make_shared<ui::CollectionViewCell>();
      auto label = std::make_shared<ui::Label>(ui::Rect(0, 0, 100, 100));
      // The tag is how cellForItem finds this label again in a reused cell.
      label->setTag(1);
      cell->contentView()->addSubview(label);
      return cell;
    });
    // shared_from_this needs the controller to be owned by a shared pointer already, so a grid has
    // to be created with make_shared. The cast goes back from the base class to this one.
    collection->setDataSource(std::static_pointer_cast<MovableGrid>(shared_from_this()));
    press->setMinimumPressDuration(0);
    // Captures the plain pointer because the controller owns the recognizer. A shared pointer held
    // here would keep the two alive through each other.
    press->addTarget([this](ui::GestureRecognizer& gesture) {
      states.push_back(gesture.state());
      const auto at = gesture.locationInView(*collection);
      switch (gesture.state()) {
        case ui::GestureRecognizerState::began:
          // A press that starts beside the tiles begins no movement.
          if (auto item = collection->indexPathForItem(at))
            collection->beginInteractiveMovementForItem(*item);
          break;
        case ui::GestureRecognizerState::changed:
          collection->updateInteractiveMovementTargetPosition(at);
          break;
        case ui::GestureRecognizerState::ended:
          collection->endInteractiveMovement();
          break;
        // Any state other than the three above abandons the movement, so that no item is left
        // hanging between places.
        default:
          collection->cancelInteractiveMovement();
      }
    });
    collection->addGestureRecognizer(press);
    view()->addSubview(collection);
  }
  int numberOfItems(ui::CollectionView&, int) override { return static_cast<int>(names.size()); }
  std::shared_ptr<ui::CollectionViewCell> cellForItem(ui::CollectionView& view,
                                                      const IndexPath& at) override {
    auto cell = view.dequeueReusableCell("tile", at);
    std::static_pointer_cast<ui::Label>(cell->viewWithTag(1))
        ->setText(names[static_cast<std::size_t>(at.item())]);
    return cell;
  }
  bool canMoveItem(ui::CollectionView&, const IndexPath& at) override { return at.item() != pinned; }
  // As in a table, the target counts places after the removal. Moving item 0 to 2 in Mail, Chat,
  // Docs, Wiki gives Chat, Docs, Mail, Wiki.
  void moveItem(ui::CollectionView&, const IndexPath& from, const IndexPath& to) override {
    moves.push_back(editingPlace(from) + " to " + editingPlace(to));
    const auto moved = names[static_cast<std::size_t>(from.item())];
    names.erase(names.begin() + from.item());
    names.insert(names.begin() + to.item(), moved);
  }

  std::shared_ptr<ui::CollectionViewFlowLayout> layout = std::make_shared<ui::CollectionViewFlowLayout>();
  std::shared_ptr<ui::CollectionView> collection;
  std::shared_ptr<ui::LongPressGestureRecognizer> press = std::make_shared<ui::LongPressGestureRecognizer>();
  std::vector<std::string> names{"Mail", "Chat", "Docs", "Wiki"};
  std::vector<std::string> moves;
  std::vector<ui::GestureRecognizerState> states;
  // No item has index -1, so everything may move until a test sets this.
  int pinned = -1;
};

TEST_F(UiTableEditing, AnInteractiveMovementCommitsWhereItEndsAndNotWhenCancelled) {
  auto grid = std::make_shared<MovableGrid>();
  auto shownGrid = showInKeyWindow(grid);
  shownGrid->layoutIfNeeded();
  // The collection view is created in viewDidLoad, so it can be reached only after the grid has
  // been shown.
  auto& collection = *grid->collection;

  EXPECT_TRUE(collection.beginInteractiveMovementForItem({0, 0}));
  EXPECT_FALSE(collection.beginInteractiveMovementForItem({0, 1})) << "one movement at a time";
  const auto fourth = collection.layoutAttributesForItem({0, 3})->frame;
  // Aims at the middle of the fourth tile, which makes 0.3 the target without assuming how the
  // layout spaces its tiles.
  collection.updateInteractiveMovementTargetPosition({fourth.midX(), fourth.midY()});
  collection.updateInteractiveMovementTargetPosition({310, 590});  // over no tile: the target stays
  EXPECT_EQ(collection.interactiveMovementTarget(), (IndexPath{0, 3}));
  collection.cancelInteractiveMovement();
  // Cancelling clears the source, which leaves the grid free to begin another movement below.
  EXPECT_FALSE(collection.interactiveMovementSource());
  EXPECT_TRUE(grid->moves.empty());

  ASSERT_TRUE(driver.moveRow(std::string("Mail"), {0, 2}));
  // The whole drag arrives as one gesture with a single change between its start and its end.
  EXPECT_EQ(grid->states, (std::vector<ui::GestureRecognizerState>{ui::GestureRecognizerState::began,
                                                                   ui::GestureRecognizerState::changed,
                                                                   ui::GestureRecognizerState::ended}));
  EXPECT_EQ(grid->moves, (std::vector<std::string>{"0.0 to 0.2"}));
  EXPECT_EQ(grid->names, (std::vector<std::string>{"Chat", "Docs", "Mail", "Wiki"}));
  EXPECT_TRUE(driver.find(ViewQuery::text("Mail"))) << "the grid shows the new order";

  grid->pinned = 0;
  // For a grid the driver reports success although the item stayed, so the test has to look at the
  // moves to see that nothing happened.
  EXPECT_TRUE(driver.moveRow(IndexPath{0, 0}, {0, 1}));
  EXPECT_EQ(grid->moves.size(), 1U) << "an item the data source keeps does not move";
  EXPECT_EQ(driver.moveRow(IndexPath{0, 1}, {0, 9}).failureReason(), "the grid has no item at 0.9");
}

}  // namespace
