/*
 * Fills the shared nib registry with the factories of the cells and section headers the results
 * tables use, and has to run before a table looks one of them up by name.
 */
#include "search_ui/Views/ResultsTableNibs.h"

#include "platform/ui/NibRegistry.h"
#include "search_ui/SearchResults/EndOfResultsTableViewCell.h"
#include "search_ui/SearchResults/MultiPortalHeaderView.h"
#include "search_ui/Views/LoadingViewTableViewCell.h"
#include "search_ui/Views/QuickActions/newQuickActionCell.h"
#include "search_ui/Views/SearchResultsTableCells/SearchResultCell.h"
#include "search_ui/Views/SectionHeaders/ServiceHeaderCellIOS11.h"
#include "search_ui/Views/SectionHeaders/SinglePortalHeaderView.h"
#include "search_ui/Views/ShimmerCells/ShimmerCells.h"

namespace searchkit {

void registerResultsTableNibs() {
  SearchResultCell::registerNib();
  LoadingViewTableViewCell::registerNib();
  ShimmerTableViewCell::registerNib();
  SectionLoadMoreShimmerCell::registerNib();
  ShimmerHeaderCell::registerNib();
  ServiceHeaderCellIOS11::registerNib();
  StickyServiceHeaderCellIOS11::registerNib();
  SinglePortalHeaderView::registerNib();
  MultiPortalHeaderView::registerNib();
  newQuickActionCell::registerNib();
  // This cell needs nothing beyond its default constructor, so its factory is written here; it
  // returns a fresh cell as the sole top-level view on each load.
  platform::ui::NibRegistry::shared().registerNib(
      EndOfResultsTableViewCell::kReuseIdentifier, [](const std::shared_ptr<platform::ui::Responder>&) {
        return std::vector<std::shared_ptr<platform::ui::View>>{std::make_shared<EndOfResultsTableViewCell>()};
      });
}

}  // namespace searchkit
