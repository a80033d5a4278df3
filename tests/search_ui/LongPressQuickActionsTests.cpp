/*
 * Checks what a long press on a search result does: a tap sound at once, then on the next
 * main-queue turn a sheet with a copy of the row, or a snack bar when there are no actions. The
 * handler passes the row to the sheet through the static slot
 * `newLongPressAlertView::quickActionDataModel`, and a sheet takes its model from that slot when
 * it is constructed, so the slot has to be filled first. Tests therefore press, call `drainMain`,
 * and only then look at the slot or the presented controller.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/SystemSound.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/LongPressGestureRecognizer.h"
#include "platform/ui/PopoverAnchor.h"
#include "platform/ui/StackView.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewController.h"
#include "search_ui/Constants/ColorConstants.h"
#include "search_ui/KeloSearchKit.h"
#include "search_ui/Models/ViewModel/SearchResultCellDataModal.h"
#include "search_ui/Models/ViewModel/ServiceResultViewModel.h"
#include "search_ui/QuickActions/QuickActionsUtil.h"
#include "search_ui/SearchResults/SearchResultsViewModel.h"
#include "search_ui/Views/KSLabel.h"
#include "search_ui/Views/KSSnackBar.h"
#include "search_ui/Views/QuickActions/newLongPressAlertView.h"
#include "search_ui/Views/SearchResultsTableCells/SearchResultCell.h"
#include "tests/search_ui/QuickActionRowsFixture.h"

namespace searchkittest {
namespace {

namespace ui = platform::ui;
using searchkit::newLongPressAlertView;
using searchkit::QuicActionDataModel;
using State = searchkit::SearchResultsViewModel;
using SoundIDs = std::vector<platform::audio::SystemSoundID>;

// The full record after one successful press; comparing with the whole list also catches a second
// tap or a different sound.
const SoundIDs kOneLongPressTap = {searchkit::TableViewController::kLongPressSoundID};

// Hands out the shared log by reference, so each call sees the sounds played up to that moment.
const SoundIDs& playedSounds() { return platform::audio::SystemSoundLog::shared().records(); }

class LongPressTest : public QuickActionRowsFixture {
 protected:
  // The order is set before a test builds its table; a test that needs another one calls `order`
  // again first.
  LongPressTest() { order({"all", "documents", "quillos", "chartr", "website"}); }

  // The model of the row, as the sheet's presenter stores it.
  static std::shared_ptr<QuicActionDataModel> rowModel(const std::shared_ptr<RecordingTable>& table,
                                                       const std::string& service,
                                                       std::optional<ui::IndexPath> at) {
    auto model = std::make_shared<QuicActionDataModel>();
    model->serviceName = service;
    model->indexPath = at;
    model->tableVC = table;
    // Without an index path the lookup falls back to section 0, but the result itself stays unset.
    // With one, the row must lie within the stored results, because it is used to index them.
    const auto section = table->sectionModel(service, at ? at->section : 0);
    if (section && at)
      model->searchCellResultModel = section->searchResults().at(static_cast<std::size_t>(at->row));
    return model;
  }

  // A phone sheet made while the slot holds `model`, shown over `table`.
  std::shared_ptr<newLongPressAlertView> sheetOver(const std::shared_ptr<RecordingTable>& table,
                                                   const std::shared_ptr<QuicActionDataModel>& model) {
    // Has to come before the sheet is made, since the constructor reads the slot; set afterwards,
    // the sheet would hold the previous model.
    newLongPressAlertView::quickActionDataModel = model;
    auto sheet = std::make_shared<newLongPressAlertView>();
    table->present(sheet, true);
    // Lets the presentation finish, so callers can check or tap the sheet right away.
    drainMain();
    return sheet;
  }

  // The sheet's table has the copy as its first row, wherever the original stands in the results.
  // The answer is null when that row is not showing or is another kind of cell.
  static std::shared_ptr<searchkit::SearchResultCell> copyOf(newLongPressAlertView& sheet) {
    return std::dynamic_pointer_cast<searchkit::SearchResultCell>(
        sheet.tableViewController->tableView()->cellForRow({0, 0}));
  }

  // The model of the list shown on the press's next turn, if any.
  std::shared_ptr<QuicActionDataModel> shownModel(const std::shared_ptr<RecordingTable>& table) {
    // Shows only run on a later main-queue turn, so the queue is drained before looking. Null
    // means nothing was presented, even if the slot holds a model.
    drainMain();
    return table->presentedViewController() ? newLongPressAlertView::quickActionDataModel : nullptr;
  }
};

TEST_F(LongPressTest, OnlyThePressBeginningTapsAndTheSheetComesOnTheNextTurn) {
  store("documents", 3);
  const auto table = tab("documents");
  // The helper takes the recognizer through the whole press, from began to ended, yet one sound is
  // expected.
  ASSERT_TRUE(press(*table, {0, 1}));
  EXPECT_EQ(playedSounds(), kOneLongPressTap) << "began acts; changed and ended do nothing";
  EXPECT_FALSE(table->presentedViewController()) << "nothing shows before the handler returns";

  const auto model = shownModel(table);
  ASSERT_TRUE(model);
  EXPECT_TRUE(std::dynamic_pointer_cast<newLongPressAlertView>(table->presentedViewController()));
  EXPECT_EQ(model->serviceName, "documents");
  EXPECT_EQ(model->indexPath, (ui::IndexPath{0, 1}));
  EXPECT_EQ(model->tableVC.lock(), table);
  EXPECT_EQ(playedSounds(), kOneLongPressTap);

  // The later states of a press on their own do nothing.
  for (const auto state : {ui::GestureRecognizerState::changed, ui::GestureRecognizerState::ended,
                           ui::GestureRecognizerState::cancelled}) {
    const auto recognizer = table->tableView()->gestureRecognizers().front();
    recognizer->setState(state);
    // Calls the handler directly with a state set by hand, so no began comes before it and the
    // sound count has to stay at one.
    table->handleLongPress(*recognizer);
  }
  EXPECT_EQ(playedSounds(), kOneLongPressTap);
}

// The handler names a section from the stored results, not from what the table shows. Once
// quillos' first portal is empty the stored order gives documents, then chartr, so section 1 maps
// to chartr. Names found are cached by section number, and `viewDidAppear` clears the cache. With
// chartr emptied as well, section 1 still answers from the cache, but after the tab shows again it
// has no name.
TEST_F(LongPressTest, AllTabSectionsNameTheirServiceFromTheCacheUntilTheTabShowsAgain) {
  // Services A (quillos), B (chartr) and C (documents); the user's order C, A, B.
  order({"all", "documents", "quillos", "chartr"});
  store("quillos", 2);
  store("chartr", 2);
  store("documents", 2);
  const auto table = tab("all");
  ASSERT_EQ(table->numberOfSections(*table->tableView()), 3);
  table->viewDidAppear(false);
  // A's first portal is now empty, while the table still shows its section.
  store("quillos", 0);
  store("quillos", 2, {0, 1});

  struct Step {
    std::string what;
    std::function<void()> before;
    ui::IndexPath row;
    std::string service;
  };
  const std::vector<Step> steps = {
      {"section 0 maps to C", [] {}, {0, 0}, "documents"},
      {"section 1 maps to B", [] {}, {1, 1}, "chartr"},
      // B empties; the cached entry still answers.
      {"a second press is served from the cache", [] { store("chartr", 0); }, {1, 0}, "chartr"},
      {"shown again, the mapping is rebuilt", [&] { table->viewDidAppear(false); }, {1, 0}, ""},
  };
  for (const auto& step : steps) {
    step.before();
    ASSERT_TRUE(press(*table, step.row)) << step.what;
    drainMain();
    EXPECT_EQ(newLongPressAlertView::quickActionDataModel->serviceName, step.service) << step.what;
    // The sheet has to be gone before the next step, or that press would meet a controller that is
    // already presented.
    if (const auto shown = table->presentedViewController()) {
      shown->dismiss(false);
      drainMain();
    }
  }
  // The last step looked for section 1 after the cache was cleared. On the way it recorded section
  // 0, and the section it could not map left no entry.
  EXPECT_EQ(table->allTabSectionNamesCache, (std::map<int, std::string>{{0, "documents"}}));

  // Section 2 cannot be mapped: the empty key has no actions.
  table->viewDidAppear(false);
  store("chartr", 2);
  ASSERT_TRUE(press(*table, {2, 0}));
  drainMain();
  EXPECT_EQ(newLongPressAlertView::quickActionDataModel->serviceName, "");
  EXPECT_EQ(table->allTabSectionNamesCache, (std::map<int, std::string>{{0, "documents"}, {1, "chartr"}}));
  EXPECT_FALSE(table->presentedViewController());
  const auto bar = searchkit::KSSnackBar::PreviousInst();
  ASSERT_TRUE(bar);
  EXPECT_EQ(bar->messageLabel()->text(), searchkit::QuickActionsUtil::kNoLongPressActionsMessage);
  // Four steps and the last press make five taps: the sound plays even when the service turns out
  // to have no actions.
  EXPECT_EQ(playedSounds().size(), 5u);
}

// A press that does not hit a result must leave no trace: no tap, no sheet and no snack bar. The
// sound log is not cleared between cases, so one stray tap would fail the later cases too.
TEST_F(LongPressTest, APressOffAResultRowPlaysNothingAndShowsNothing) {
  store("documents", 12);
  store("quillos", 2);
  store("chartr", 2);
  struct Case {
    std::string what;
    std::string service;
    std::function<std::optional<ui::Rect>(ui::TableView&)> where;
  };
  const std::vector<Case> cases = {
      {"below the last row", "documents",
       [](ui::TableView& view) { return ui::Rect(0, view.contentSize().height + 20, 10, 10); }},
      {"the end-of-results row", "documents",
       [](ui::TableView& view) {
         // Twelve results fill rows 0 to 11, so row 12 is the end row. It has to be on screen,
         // otherwise the press would miss it and the case would prove nothing.
         EXPECT_TRUE(view.cellForRow({0, 12})) << "shown";
         return view.rectForRow({0, 12});
       }},
      {"an All tab section header", "all", [](ui::TableView& view) { return view.rectForHeader(1); }},
  };
  for (const auto& c : cases) {
    const auto table = tab(c.service);
    const auto rect = c.where(*table->tableView());
    // A missing rectangle stops the test here, before it is dereferenced for the press.
    ASSERT_TRUE(rect) << c.what;
    pressAt(*table, *rect);
    drainMain();
    EXPECT_TRUE(playedSounds().empty()) << c.what;
    EXPECT_FALSE(table->presentedViewController()) << c.what;
    EXPECT_FALSE(searchkit::KSSnackBar::PreviousInst()) << c.what;
  }
}

// The row is looked up again on the next turn. By then the results are gone, so neither the sheet
// nor the slot gets anything from the press.
TEST_F(LongPressTest, ARowThatLeftTheScreenBeforeTheNextTurnShowsNothing) {
  store("documents", 3);
  const auto table = tab("documents");
  ASSERT_TRUE(press(*table, {0, 2}));
  // Clearing the results and reloading has to happen between the press and the drain; that gap is
  // the case being tested.
  State::reset();
  table->tableView()->reloadData();
  drainMain();
  EXPECT_EQ(playedSounds(), kOneLongPressTap) << "the tap has played already";
  EXPECT_FALSE(table->presentedViewController());
  EXPECT_EQ(newLongPressAlertView::quickActionDataModel->serviceName, "");
}

TEST_F(LongPressTest, TheSheetShowsTheRowsCopyWithoutHighlightingSizedByItsContent) {
  store("documents", 3);
  const auto table = tab("documents");
  auto& kit = *searchkit::KeloSearchKit::sharedInstance();
  // Switched on first, so that finding it off further down is the sheet's doing and not the
  // starting state.
  kit.setResultsHighlightingEnabled(true);
  const auto model = rowModel(table, "documents", ui::IndexPath{0, 1});
  newLongPressAlertView::quickActionDataModel = model;
  const auto sheet = std::make_shared<newLongPressAlertView>();
  const auto inner = sheet->tableViewController->tableView();
  // The size the content has when the sheet starts observing it is taken at once.
  inner->setContentSize({120, 40});
  sheet->loadViewIfNeeded();
  EXPECT_EQ(sheet->preferredContentSize(), (ui::Size{120, 40}));
  EXPECT_EQ(sheet->tableViewController->preferredContentSize(), (ui::Size{120, 40}));
  table->present(sheet, true);
  drainMain();

  EXPECT_EQ(sheet->contentViewController(), sheet->tableViewController);
  EXPECT_EQ(sheet->popoverPresentationController().permittedArrowDirections, ui::PopoverArrowDirection::any);
  EXPECT_EQ(inner->separatorStyle(), ui::TableViewSeparatorStyle::none);
  EXPECT_TRUE(inner->allowsMultipleSelection());
  EXPECT_FALSE(inner->showsVerticalScrollIndicator() || inner->showsHorizontalScrollIndicator() ||
               inner->bounces());
  // Colours are compared by their components, so two separate colour objects with the same values
  // count as equal.
  const auto background =
      searchkit::ColorConstants::ResultVC::LongPressAlertMetaView::BackgroundColor().components();
  ASSERT_TRUE(inner->backgroundColor());
  EXPECT_EQ(inner->backgroundColor()->components(), background);

  const auto copy = copyOf(*sheet);
  ASSERT_TRUE(copy);
  EXPECT_FALSE(kit.resultsHighlightingEnabled()) << "drawn without highlighted words";
  EXPECT_EQ(copy->serviceName, "documents");
  // The copy sits at row 0 of the sheet's table but keeps the index path of the row it was made
  // from.
  EXPECT_EQ(copy->indexPath, (ui::IndexPath{0, 1}));
  ASSERT_TRUE(copy->searchResultDataModal);
  EXPECT_EQ(copy->searchResultDataModal->serviceName, "documents");
  EXPECT_EQ(copy->resultTitle->numberOfLines(), 4);
  EXPECT_EQ(copy->resultSubtitle->numberOfLines(), 2);
  EXPECT_EQ(copy->resultTitle->contentHuggingPriority(ui::View::Axis::horizontal), 1000);
  EXPECT_EQ(copy->resultSubtitle->contentHuggingPriority(ui::View::Axis::horizontal), 1000);
  EXPECT_EQ(copy->cellStackView->alignment(), ui::StackView::Alignment::leading);
  EXPECT_FALSE(copy->selectedBackgroundView());
  EXPECT_EQ(copy->accessoryType(), ui::TableViewCellAccessoryType::disclosureIndicator);
  ASSERT_TRUE(copy->backgroundColor());
  EXPECT_EQ(copy->backgroundColor()->components(), background);

  // One row of the estimated height between two near-zero section edges; both sizes follow it.
  const auto content = inner->contentSize();
  // The tolerance leaves room for the section edges, which are close to zero but not exactly zero.
  EXPECT_NEAR(content.height, 100, 0.001);
  EXPECT_EQ(sheet->preferredContentSize(), content);
  EXPECT_EQ(sheet->tableViewController->preferredContentSize(), content);
  // Growing the content by hand shows that the sizes are still followed after the sheet is on
  // screen, not just taken once when it loads.
  inner->setContentSize({content.width, 164});
  EXPECT_EQ(sheet->preferredContentSize(), (ui::Size{content.width, 164}));
  EXPECT_EQ(sheet->tableViewController->preferredContentSize(), (ui::Size{content.width, 164}));
}

TEST_F(LongPressTest, TappingTheCopyClosesTheSheetThenTapsTheRowItCameFrom) {
  store("documents", 3);
  const auto table = tab("documents");
  const auto sheet = sheetOver(table, rowModel(table, "documents", ui::IndexPath{0, 2}));
  ASSERT_EQ(table->presentedViewController(), sheet);
  // The tap goes to row 0 of the sheet, while the table must receive it for row 2, the index path
  // stored in the model.
  ASSERT_TRUE(sheet->tableViewController->tableView()->tapRow({0, 0}));
  EXPECT_TRUE(table->taps.empty()) << "the row opens only once the sheet is gone";
  drainMain();
  EXPECT_FALSE(table->presentedViewController());
  EXPECT_EQ(table->taps, (std::vector<RecordingTable::Tap>{{{0, 2}, false}}));
}

// Tries three models that lead to no row: no index path, row 3 where three results end at row 2,
// and section 1 in a table with one service. The sheet must still close, but no tap may reach the
// table.
TEST_F(LongPressTest, ACopyWithoutItsRowOpensNothing) {
  store("documents", 3);
  const auto table = tab("documents");
  for (const auto& at :
       std::vector<std::optional<ui::IndexPath>>{std::nullopt, ui::IndexPath{0, 3}, ui::IndexPath{1, 0}}) {
    const auto sheet = sheetOver(table, rowModel(table, "documents", std::nullopt));
    // The path is changed after the sheet is up because `rowModel` would use it to look up a
    // result that is not there. The sheet shares the model by pointer, so it sees the change.
    sheet->dataModel()->indexPath = at;
    ASSERT_TRUE(sheet->tableViewController->tableView()->tapRow({0, 0}));
    drainMain();
    EXPECT_FALSE(table->presentedViewController());
  }
  EXPECT_TRUE(table->taps.empty());
}

// Two sheets can overlap, and the older one may be destroyed after the slot has passed to the
// newer. Clearing the slot without comparing models would then take the newer sheet's model away.
TEST_F(LongPressTest, ASheetEmptiesTheSlotOnlyWhileTheSlotHoldsItsModel) {
  const auto first = std::make_shared<QuicActionDataModel>();
  const auto second = std::make_shared<QuicActionDataModel>();
  newLongPressAlertView::quickActionDataModel = first;
  auto older = std::make_shared<newLongPressAlertView>();
  newLongPressAlertView::quickActionDataModel = second;
  auto newer = std::make_shared<newLongPressAlertView>();
  EXPECT_EQ(older->dataModel(), first);
  EXPECT_EQ(newer->dataModel(), second);

  older.reset();
  EXPECT_EQ(newLongPressAlertView::quickActionDataModel, second) << "the newer sheet keeps its model";
  newer.reset();
  // The slot is given a blank model and not null, so code that reads it through the pointer, as
  // the tests above do, still finds an object.
  const auto emptied = newLongPressAlertView::quickActionDataModel;
  ASSERT_TRUE(emptied);
  EXPECT_NE(emptied, second);
  EXPECT_TRUE(emptied->actions.empty() && emptied->serviceName.empty() && !emptied->indexPath);
}

}  // namespace
}  // namespace searchkittest
