/*
 * Shows the copy of a pressed row in a table of its own and refits the table's frame after each
 * layout pass. viewDidLoad registers the cell's nib under the name rowCopyCell dequeues by, and
 * cellForRow builds the copy from the service name and row model given at construction. A change
 * of size reloads the table, so the copy is laid out again for the new width.
 */
#include "search_ui/Views/QuickActions/LongPressedTableView.h"

#include <limits>

#include "platform/ui/Application.h"
#include "platform/ui/Layer.h"
#include "platform/ui/Nib.h"
#include "search_ui/Models/ViewModel/SearchResultCellDataModal.h"
#include "search_ui/Utils/DispatchHelpers.h"
#include "search_ui/Views/SearchResultsTableCells/SearchResultCell.h"

namespace searchkit {
namespace ui = platform::ui;

LongPressedTableView::LongPressedTableView(ui::TableViewStyle style, std::string serviceName,
                                           std::shared_ptr<ResultViewModel> resultViewModal)
    : KSTableViewController(style),
      serviceName(std::move(serviceName)),
      style(style),
      resultViewModal(std::move(resultViewModal)) {}

void LongPressedTableView::reload() {
  // The weak pointer lets the controller go away before the block runs; the reload is then
  // dropped.
  performUIUpdatesOnMain([weak = std::weak_ptr<LongPressedTableView>(sharedAs<LongPressedTableView>())] {
    if (const auto copy = weak.lock()) copy->tableView()->reloadData();
  });
}

void LongPressedTableView::viewDidLoad() {
  KSTableViewController::viewDidLoad();
  const auto table = tableView();
  // Puts the table in front of its sibling layers, whatever order they were added in.
  table->layer().zPosition = std::numeric_limits<double>::max();
  table->setAllowsSelection(false);
  table->setScrollEnabled(false);
  table->setSeparatorStyle(ui::TableViewSeparatorStyle::none);
  table->setShowsVerticalScrollIndicator(false);
  table->setShowsHorizontalScrollIndicator(false);
  table->setBackgroundColor(ui::Color::white());
  if (const auto nib = ui::Nib::named(SearchResultCell::kNibName))
    table->registerNib(*nib, SearchResultCell::kNibName);
}

void LongPressedTableView::viewDidLayoutSubviews() {
  KSTableViewController::viewDidLayoutSubviews();
  const auto table = tableView();
  ui::Rect frame = table->frame();
  frame.size = table->contentSize();
  const ui::Rect screen = ui::Application::shared().screenBounds();
  // On a screen 844 high, a table at 700 with 200 points of content ends at 900 and moves up by
  // 56, to 644. One that fits below but starts at 60 is moved down to 110.
  if (frame.maxY() > screen.maxY()) {
    frame.origin.y -= frame.maxY() - screen.maxY();
  } else if (frame.minY() <= kTopEdge) {
    frame.origin.y = kTopEdge;
  }
  table->setFrame(frame);
}

void LongPressedTableView::viewWillTransition(ui::Size size,
                                              const std::shared_ptr<ui::TransitionCoordinator>& coordinator) {
  KSTableViewController::viewWillTransition(size, coordinator);
  reload();
}

std::shared_ptr<ui::TableViewCell> LongPressedTableView::cellForRow(ui::TableView& tableView,
                                                                    const ui::IndexPath&) {
  return rowCopyCell(tableView, serviceName, std::nullopt,
                     std::make_shared<SearchResultCellDataModal>(serviceName, resultViewModal));
}

}  // namespace searchkit
