/*
 * Feeds the results table with its sections, rows and cells, reading the shared map of services,
 * portals and results in SearchResultsViewModel. It serves three layouts: the All tab with a
 * section per service, the all-portals layout with a section per portal, and the plain list of one
 * service. numberOfSections, numberOfRows and cellForRow each make the same choice of layout and
 * placeholders again, so a change to one has to be matched in the others. Drawing the last row of
 * a list, or prefetching rows, is what asks for the next page or batch.
 */
#include <algorithm>

#include "platform/ui/ImageView.h"
#include "search_client/Config/KSClientServiceNameConstants.h"
#include "search_ui/KeloSearchKit.h"
#include "search_ui/Models/ViewModel/SearchResultCellDataModal.h"
#include "search_ui/Models/ViewModel/SearchResultCellDataModalUtil.h"
#include "search_ui/Models/ViewModel/ServiceResultViewModel.h"
#include "search_ui/SearchResults/EndOfResultsTableViewCell.h"
#include "search_ui/SearchResults/MultiPortalResultViewModel.h"
#include "search_ui/SearchResults/MultiPortalUtil.h"
#include "search_ui/SearchResults/SearchResultsViewModel.h"
#include "search_ui/SearchResultsTabLayout/TableViewController.h"
#include "search_ui/UserPrefManager.h"
#include "search_ui/Utils/DispatchHelpers.h"
#include "search_ui/Utils/ImageViewExtensions.h"
#include "search_ui/Views/SearchResultsTableCells/SearchResultCell.h"
#include "search_ui/Views/ShimmerAnimation/KSShimmerAnimation.h"
#include "search_ui/Views/ShimmerCells/ShimmerCells.h"

namespace searchkit {
namespace {

namespace ui = platform::ui;
using State = SearchResultsViewModel;

// The All tab shows a service's first rows only.
constexpr std::size_t kAllTabRowsPerSection = 3;
// An all-portals section shows this many rows, or more when it is the service's only portal.
constexpr std::size_t kPortalSectionRows = 3;
constexpr std::size_t kOnlyPortalSectionRows = 8;
// Only an estimate for rows not yet measured; heightForRow leaves the real height to automatic
// sizing.
constexpr double kEstimatedRowHeight = 100;

// The cell registered under the class's name, or a new one when none is registered.
template <typename Cell>
std::shared_ptr<Cell> dequeued(ui::TableView& table, const std::optional<ui::IndexPath>& indexPath = std::nullopt) {
  // Both lookups use the class's own kNibName, so a cell class has to be registered under exactly
  // that name to be reused.
  const auto cell = indexPath ? table.dequeueReusableCell(Cell::kNibName, *indexPath)
                              : table.dequeueReusableCell(Cell::kNibName);
  // A missing cell and a cell of another class end the same way, with a new one, so callers can
  // use the result without a null check.
  if (auto typed = std::dynamic_pointer_cast<Cell>(cell)) return typed;
  return std::make_shared<Cell>();
}

// A service that has no entry counts as 0 portals, the same as one whose entry is empty.
std::size_t storedPortalCount(const std::string& service) {
  const auto found = State::serviceMultiPortalSections.find(service);
  return found == State::serviceMultiPortalSections.end() ? 0 : found->second.size();
}

// Whether the entry of the service's lowest portal has rows.
bool hasResults(const State::PortalSections& portals) {
  // Only the first entry is looked at: a service whose first portal is empty counts as having no
  // results, even if a later portal has rows. The null checks make a portal without a view model
  // or sections count as empty too.
  const auto lowest = portals.begin();
  return lowest != portals.end() && lowest->second && lowest->second->serviceSections &&
         !lowest->second->serviceSections->searchResults().empty();
}

// The keys of the services that have results, in the user's order.
std::vector<std::string> allTabSectionOrder() {
  // Without a numeric user id, or without a stored order for that user, the list stays empty and
  // the All tab gets no sections.
  const auto user = KeloSearchKit::kuidNumber(KeloSearchKit::sharedInstance()->getCurrentUserKUID());
  const auto ordered = user ? UserPrefManager::getOrderedServiceListForUser(*user) : std::nullopt;
  std::vector<std::string> kept;
  for (const auto& key : ordered.value_or(std::vector<std::string>{})) {
    // Filtering keeps the user's order: with the order A, B, C and no results for B, section 0 is
    // A and section 1 is C.
    const auto found = State::serviceMultiPortalSections.find(key);
    if (found != State::serviceMultiPortalSections.end() && hasResults(found->second)) kept.push_back(key);
  }
  return kept;
}

}  // namespace

// Such a service keeps its one section even with no results, because the section carries the
// header where portal, filter and sort are changed.
bool TableViewController::isPortalOrSortService(const std::string& service) {
  const auto& portals = MultiPortalUtil::MultiportalServices();
  const auto& sorts = MultiPortalUtil::sortBySupportedServices();
  return std::find(portals.begin(), portals.end(), service) != portals.end() ||
         std::find(sorts.begin(), sorts.end(), service) != sorts.end();
}

// Counts services that have at least one stored portal, whether or not it has rows. While
// placeholders show on the All tab, this number is the border between sections drawn from results
// and sections drawn as placeholders.
int TableViewController::getAllResultsSectionCount() {
  return static_cast<int>(std::count_if(State::serviceMultiPortalSections.begin(), State::serviceMultiPortalSections.end(),
                                        [](const auto& entry) { return !entry.second.empty(); }));
}

bool TableViewController::isAllPortalsMode() const {
  const auto service = tabService();
  if (!MultiPortalUtil::isMultiPortal(service)) return false;
  // A selected section of -1 stands for all portals at once. A service with no recorded selection
  // is not in this mode.
  const auto selected = State::serviceToSelectedPortalIndex.find(service);
  return selected != State::serviceToSelectedPortalIndex.end() && selected->second.section == -1;
}

// Maps an All tab section to its service key. Cached names are returned without working out the
// order again, so a new order shows for those positions only after the cache has been emptied or a
// position beyond it is asked for.
std::string TableViewController::allTabSectionName(int section) {
  if (section >= 0 && static_cast<std::size_t>(section) < allTabSectionNamesCache.size()) {
    const auto cached = allTabSectionNamesCache.find(section);
    if (cached != allTabSectionNamesCache.end()) return cached->second;
  }
  // One miss fills every position, so the user's order is read once rather than once per section.
  const auto order = allTabSectionOrder();
  for (std::size_t position = 0; position < order.size(); ++position) {
    allTabSectionNamesCache[static_cast<int>(position)] = order[position];
  }
  // A section outside the order gives an empty name rather than failing.
  return section >= 0 && static_cast<std::size_t>(section) < order.size() ? order[static_cast<std::size_t>(section)]
                                                                          : std::string();
}

std::shared_ptr<ServiceResultViewModel> TableViewController::sectionModel(const std::string& service, int section) const {
  const bool allTab = isAllTab();
  // On the All tab the section number says which service is meant, not which portal, so 0 is
  // passed in its place. Elsewhere the section takes part in choosing the portal.
  return storedSection(service, MultiPortalUtil::getSelectedPortalFor(service, allTab ? 0 : section, allTab));
}

int TableViewController::numberOfSections(ui::TableView& /*tableView*/) {
  if (!itemInfo.serviceName) return 0;
  const bool placeholders = shouldShowShimmerAnimation();
  if (isAllTab()) {
    // Counted from the section order, so that every section has its service.
    return placeholders ? shimmer_AllService_NumberOfSections : static_cast<int>(allTabSectionOrder().size());
  }
  const auto service = tabService();
  const bool allPortals = isAllPortalsMode();
  // Placeholders are chosen before any stored result is looked at, so a single service's tab shows
  // them even while older results are still stored.
  if (placeholders) return allPortals ? shimmer_AllService_NumberOfSections : shimmer_OtherService_numberOfSections;
  if (allPortals) {
    // The additional section stands after the stored portals while the service has more of them: 3
    // stored portals give 4 sections.
    return static_cast<int>(storedPortalCount(service)) + (MultiPortalUtil::hasMorePortals(service) ? 1 : 0);
  }
  const auto first = sectionModel(service, 0);
  if (first && !first->searchResults().empty()) return 1;
  // An empty section keeps the portal, filter and sort header.
  return isPortalOrSortService(service) ? 1 : 0;
}

// Besides counting, this records where the load-more row of the All tab is, which prefetchRows
// relies on later.
int TableViewController::numberOfRows(ui::TableView& /*tableView*/, int section) {
  const bool placeholders = shouldShowShimmerAnimation();
  if (isAllTab()) {
    // Services that already have an entry keep showing rows while others load. With 2 stored
    // services, sections 0 and 1 are counted from their results and sections from 2 on get
    // placeholder rows.
    if (placeholders && section >= getAllResultsSectionCount()) return shimmer_AllService_NumberOfRowsPerSection;
    const auto model = sectionModel(allTabSectionName(section), section);
    if (!model) return 0;
    // 7 results give 3 rows, 2 results give 2.
    int rows = static_cast<int>(std::min(model->rowCount(), kAllTabRowsPerSection));
    if (isIncrementalLoading && shouldNeedIncrementalLoadMoreCell(section)) {
      ++rows;
      incrementalLoadmoreCellIndexPath = IndexPath{section, rows};
    }
    return rows;
  }
  const auto service = tabService();
  const bool allPortals = isAllPortalsMode();
  if (placeholders) {
    return allPortals ? shimmer_AllService_NumberOfRowsPerSection : shimmer_OtherService_NumberOfRowsPerSection;
  }
  const auto model = sectionModel(service, section);
  if (!model) return 0;
  const auto count = model->rowCount();
  if (allPortals) {
    // The higher limit applies only when exactly one portal is stored and no more are to come.
    // With 5 results that portal shows 5 rows; beside other portals it would show 3.
    const bool onlyPortal = !MultiPortalUtil::hasMorePortals(service) && storedPortalCount(service) == 1;
    return static_cast<int>(std::min(count, onlyPortal ? kOnlyPortalSectionRows : kPortalSectionRows));
  }
  // One row is added below the results, either for loading the next page or for the end-of-results
  // cell. With 12 results and more to fetch the answer is 13, and row 12 is the extra one that
  // cellFor recognises.
  const bool extraRow = model->hasMoreResults() || static_cast<int>(count) > endOfResultCellLimit;
  return static_cast<int>(count) + (extraRow ? 1 : 0);
}

std::shared_ptr<ui::TableViewCell> TableViewController::cellForRow(ui::TableView& tableView, const IndexPath& indexPath) {
  const bool allTab = isAllTab();
  // The same test as in numberOfRows: on the All tab only sections past the stored services are
  // drawn as placeholders, on other tabs every row is.
  if (shouldShowShimmerAnimation() && (!allTab || indexPath.section >= getAllResultsSectionCount())) {
    return shimmerCell(indexPath);
  }
  std::string service = tabService();
  if (allTab) {
    service = State::serviceMultiPortalSections.empty() ? std::string(searchclient::KSClientServiceNameConstants::All)
                                                        : allTabSectionName(indexPath.section);
  }
  const bool lastStoredSection =
      indexPath.section == static_cast<int>(State::serviceMultiPortalSections.size()) - 1;
  if (allTab && isIncrementalLoading && lastStoredSection &&
      indexPath.row == numberOfRows(tableView, indexPath.section) - 1) {
    const bool loadMoreRow = shouldNeedIncrementalLoadMoreCell(indexPath.section);
    // Nothing is sent when no services are left to ask or a search for this query is still
    // running, so redrawing the row does not start a second batch.
    if (!allUserServices.empty() && !searchOfThisQueryRuns()) {
      // The next batch goes out on a later main-queue turn, never while the table lays out.
      performUIUpdatesOnMain([weak = weakSelf()] {
        if (const auto table = weak.lock()) table->sendIncrementalLoadMoreCall();
      });
    }
    // When no load-more row is due, the last row is an ordinary result: it may still trigger the
    // batch above, but it is drawn as usual below.
    if (loadMoreRow) return loadMoreSectionShimmerCell(indexPath);
  }
  const auto model = sectionModel(service, indexPath.section);
  // A section whose results are no longer stored gets a blank cell, since the table must be given
  // some cell.
  if (!model) return std::make_shared<ui::TableViewCell>();
  return cellFor(service, indexPath, model);
}

std::shared_ptr<ui::TableViewCell> TableViewController::cellFor(const std::string& /*serviceName*/,
                                                                const IndexPath& indexPath,
                                                                const std::shared_ptr<ServiceResultViewModel>& item) {
  const auto count = static_cast<int>(item->rowCount());
  // Rows count from 0, so a row equal to the count is the extra one after the last result. Drawing
  // it is what requests the next page.
  if (indexPath.row == count) {
    fetchMoreResults(indexPath);
    if (item->hasMoreResults()) return loadMoreTableViewShimmerCell();
    if (count > endOfResultCellLimit) return endOfTableViewCell();
    return std::make_shared<ui::TableViewCell>();
  }
  const auto& rows = item->searchResults();
  // Covers a row that no longer fits the stored results, and keeps the cast to an unsigned index
  // below valid.
  if (indexPath.row < 0 || indexPath.row >= static_cast<int>(rows.size())) return std::make_shared<ui::TableViewCell>();
  const auto cell = dequeued<SearchResultCell>(*tableView(), indexPath);
  cell->indexPath = indexPath;
  const auto data = SearchResultCellDataModalUtil::getSearchCellData(item->serviceName(),
                                                                     rows[static_cast<std::size_t>(indexPath.row)]);
  cell->searchResultDataModal = data;
  // A row that yields no cell data still returns its cell, but nothing is loaded into it.
  if (data) cell->loadDataSourcefrom(data);
  return cell;
}

void TableViewController::shimmerOn(const std::shared_ptr<ui::View>& view) {
  // Layout runs first so that the animation starts on a view that already has its current size.
  view->layoutIfNeeded();
  shimmerAnimation()->animate(view, true);
}

std::shared_ptr<ui::TableViewCell> TableViewController::shimmerCell(const IndexPath& indexPath) {
  const auto cell = dequeued<ShimmerTableViewCell>(*tableView(), indexPath);
  // A reused cell may still be marked as selected from its last use.
  cell->setSelected(false, false);
  for (const auto& view : {cell->resultImageView, cell->titleView, cell->subtitle}) shimmerOn(view);
  return cell;
}

std::shared_ptr<ui::TableViewCell> TableViewController::loadMoreSectionShimmerCell(const IndexPath& indexPath) {
  const auto cell = dequeued<SectionLoadMoreShimmerCell>(*tableView(), indexPath);
  cell->setSelected(false, false);
  // A cell last used without its header placeholder gets it back.
  cell->HeaderContainerView->setHidden(false);
  // The header container and the top inset are alternatives: this cell shows the header,
  // loadMoreTableViewShimmerCell the inset. Both must be set each time, because the two methods
  // share one cell class and reuse each other's cells.
  cell->WithOutHeaderViewTopInsect->setHidden(true);
  for (const auto& view : {cell->headerView, cell->row1ImageView, cell->row1TitleView, cell->row1SubtitleView,
                           cell->row2ImageView, cell->row2TitleView, cell->row2SubtitleView}) {
    shimmerOn(view);
  }
  return cell;
}

std::shared_ptr<ui::TableViewCell> TableViewController::loadMoreTableViewShimmerCell() {
  const auto cell = dequeued<SectionLoadMoreShimmerCell>(*tableView());
  cell->WithOutHeaderViewTopInsect->setHidden(false);
  cell->HeaderContainerView->setHidden(true);
  // The header view is left out of the animation because its container is hidden here.
  for (const auto& view : {cell->row1ImageView, cell->row1TitleView, cell->row1SubtitleView, cell->row2ImageView,
                           cell->row2TitleView, cell->row2SubtitleView}) {
    shimmerOn(view);
  }
  return cell;
}

std::shared_ptr<ui::TableViewCell> TableViewController::endOfTableViewCell() {
  const auto cell = tableView()->dequeueReusableCell(EndOfResultsTableViewCell::kReuseIdentifier);
  auto endCell = std::dynamic_pointer_cast<EndOfResultsTableViewCell>(cell);
  if (!endCell) {
    endCell = std::make_shared<EndOfResultsTableViewCell>();
    // A cell made in code is not loaded from a nib, so its setup step has to be called by hand.
    endCell->awakeFromNib();
  }
  endCell->setSelectionStyle(ui::TableViewCellSelectionStyle::none);
  return endCell;
}

double TableViewController::heightForRow(ui::TableView& /*tableView*/, const IndexPath& /*indexPath*/) {
  return ui::TableView::kAutomaticDimension;
}

double TableViewController::estimatedHeightForRow(ui::TableView& /*tableView*/, const IndexPath& /*indexPath*/) {
  return kEstimatedRowHeight;
}

void TableViewController::didEndDisplaying(ui::TableView& tableView, ui::TableViewCell& cell,
                                           const IndexPath& indexPath) {
  // The row of a failed next page gone out of sight: drawn again, it asks again. A row drawn anew in
  // place (a reload) does not, so that a failure does not ask again at once.
  if (nextPageFailed_ && indexPath.row == lastLoadMoreIndex && !tableView.bounds().intersects(cell.frame())) {
    nextPageFailed_ = false;
    // No row has index -1, so the next drawing of the load-more row no longer matches the request
    // that failed.
    lastLoadMoreIndex = -1;
  }
  // Placeholder, load-more and end cells have no downloads to stop.
  auto* row = dynamic_cast<SearchResultCell*>(&cell);
  if (!row) return;
  // The cell will be reused for another row; work left running could deliver this row's image into
  // it.
  if (row->resultImageView) cancelDownloadTask(*row->resultImageView);
  row->queue.cancelAllOperations();
}

void TableViewController::prefetchRows(ui::TableView& /*tableView*/, const std::vector<IndexPath>& indexPaths) {
  if (indexPaths.empty()) return;
  // Only the last of the requested rows is used to decide whether to load more.
  const auto last = indexPaths.back();
  if (!isAllTab()) {
    fetchMoreResults(last);
    return;
  }
  // The search state lives on the main queue: the batch is decided and sent there, later.
  performUIUpdatesOnMain([weak = weakSelf(), last] {
    const auto table = weak.lock();
    if (!table || !table->isIncrementalLoading || table->searchOfThisQueryRuns()) return;
    // Checked inside the queued block, because the section with the load-more row and the list of
    // services can change before it runs.
    if (table->incrementalLoadmoreCellIndexPath.section != last.section || table->allUserServices.empty()) return;
    table->sendIncrementalLoadMoreCall();
  });
}

}  // namespace searchkit
