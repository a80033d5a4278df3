/*
 * Supplies the header view and height for the sections of the results table, and moves the screen
 * to a service's tab when that service's header is toggled. A request for a header first passes
 * the shimmer check, then splits into the combined tab and the service tabs, and a service tab
 * splits again by whether it lists all portals. The height methods follow the same branches and
 * must stay in step with the views. The headers are filled from static maps of
 * SearchResultsViewModel, which the toggle also writes.
 */
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"
#include "search_client/Config/KSClientServiceNameConstants.h"
#include "search_client/Model/Search/MetaData/SearchResultsMetaData.h"
#include "search_ui/DataStore/Portal.h"
#include "search_ui/Filters/FilterVCHelper.h"
#include "search_ui/Models/ViewModel/ServiceResultViewModel.h"
#include "search_ui/SearchResults/MultiPortalHeaderView.h"
#include "search_ui/SearchResults/MultiPortalResultViewModel.h"
#include "search_ui/SearchResults/MultiPortalUtil.h"
#include "search_ui/SearchResults/ResultVCSearchBar.h"
#include "search_ui/SearchResults/SearchResultsViewController.h"
#include "search_ui/SearchResults/SearchResultsViewModel.h"
#include "search_ui/SearchResultsTabLayout/TabBarCollectionView.h"
#include "search_ui/SearchResultsTabLayout/TabBarViewController.h"
#include "search_ui/SearchResultsTabLayout/TableViewController.h"
#include "search_ui/ThemeService.h"
#include "search_ui/Utils/DispatchHelpers.h"
#include "search_ui/Utils/StringExtensions.h"
#include "search_ui/Views/SectionHeaders/ServiceHeaderCellIOS11.h"
#include "search_ui/Views/SectionHeaders/SinglePortalHeaderView.h"
#include "search_ui/Views/ShimmerCells/ShimmerCells.h"

namespace searchkit {
namespace {

namespace ui = platform::ui;
using State = SearchResultsViewModel;

constexpr double kPlaceholderHeaderHeight = 16;
constexpr double kServiceHeaderHeight = 40;
constexpr double kEstimatedAllTabHeaderHeight = 60;
constexpr double kEstimatedPortalHeaderHeight = 45;
// A section without a header of its own: as good as none.
constexpr double kNoHeaderHeight = 0.0001;
constexpr const char* kPortalsFallbackName = "Portals";

template <typename Header>
std::shared_ptr<Header> dequeuedHeader(ui::TableView& table) {
  return std::dynamic_pointer_cast<Header>(table.dequeueReusableHeaderFooterView(Header::kNibName));
}

// The portal kind in the singular: the name's last word without its last character.
std::string portalKindName(const std::string& service) {
  // A name ending in the word "Portals" gives "Portal". The fallback covers services that have no
  // header name.
  return droppingLastCharacter(
      getLastSubString(MultiPortalUtil::getAllPortalHeaderNameFor(service).value_or(kPortalsFallbackName), " "));
}

}  // namespace

// A null placeholder is not an error: in the combined tab it means that the section already has
// results, so its real header is built while later sections still shimmer.
std::shared_ptr<ui::View> TableViewController::viewForHeader(ui::TableView& /*tableView*/, int section) {
  if (shouldShowShimmerAnimation()) {
    if (auto placeholder = getShimmerHeaderCell(section)) return placeholder;
  }
  return isAllTab() ? allTabHeader(section) : serviceTabHeader(section);
}

std::shared_ptr<ui::View> TableViewController::getShimmerHeaderCell(int section) {
  if (isAllTab()) {
    // With 3 stored sections, sections 0 to 2 return null and section 3 onwards gets a
    // placeholder. With none stored, every section shimmers.
    const int stored = getAllResultsSectionCount();
    if (stored != 0 && section < stored) return nullptr;
    return ShimmerHeaderView();
  }
  if (isAllPortalsMode()) return ShimmerHeaderView();
  // Outside all-portals mode the placeholder is a blank strip in the theme colour, with the same
  // height that heightForHeader reports for this state.
  auto header = std::make_shared<ui::TableViewHeaderFooterView>();
  const auto own = header->frame();
  header->setFrame(ui::Rect(own.minX(), own.minY(), tableView()->frame().width(), kPlaceholderHeaderHeight));
  const auto background = ThemeService::sharedInstance().theme()->viewBackGroundColor();
  header->setBackgroundColor(background);
  header->contentView()->setBackgroundColor(background);
  // The backing view copies the header's frame, so the frame has to be set before this point.
  auto backing = std::make_shared<ui::View>(header->frame());
  backing->setBackgroundColor(background);
  header->setBackgroundView(backing);
  return header;
}

// Builds a cell directly when none can be dequeued, so the result is never null. The shimmer is
// started on reused and new cells alike.
std::shared_ptr<ShimmerHeaderCell> TableViewController::ShimmerHeaderView() {
  auto header = dequeuedHeader<ShimmerHeaderCell>(*tableView());
  if (!header) header = std::make_shared<ShimmerHeaderCell>();
  shimmerOn(header->headerTitle);
  return header;
}

// Returns a bare view when no header can be dequeued or no service has stored sections yet.
// Otherwise the section number is turned into a service name, and the model at index 0 of that
// service fills the header.
std::shared_ptr<ui::View> TableViewController::allTabHeader(int section) {
  const auto table = tableView();
  const auto header = dequeuedHeader<ServiceHeaderCellIOS11>(*table);
  if (!header || State::serviceMultiPortalSections.empty()) return std::make_shared<ui::View>();
  const auto service = allTabSectionName(section);
  const auto portal = MultiPortalUtil::getSelectedPortalFor(service, 0, true);
  const auto model = sectionModel(service, 0);
  // Named before the header shows the section, so that its first drawing names the account.
  if (service == searchclient::KSClientServiceNameConstants::Rereverov && model && model->searchResultsMetaData()) {
    const auto& portals = State::serviceToPortalsValues()[service];
    const auto found = portals.find(portal);
    // When the selected portal is not found or is null, nullopt is passed, so a name set for an
    // earlier portal is not kept.
    model->searchResultsMetaData()->setAccountDisplayName(
        found != portals.end() && found->second ? std::optional(found->second->pName()) : std::nullopt);
  }
  header->setItem(model);
  header->delegate = std::weak_ptr<HeaderViewDelegate>(sharedAs<TableViewController>());
  const auto frame = header->contentView()->frame();
  header->contentView()->setFrame(ui::Rect(frame.minX(), frame.minY(), table->bounds().width(), kServiceHeaderHeight));
  header->setBackgroundColor(ThemeService::sharedInstance().theme()->viewBackGroundColor());
  return header;
}

// Tries the headers in a fixed order: the loading cell for further portals, the header of one
// portal in the list, then the single-portal header, which also steps in when portalHeader returns
// null.
std::shared_ptr<ui::View> TableViewController::serviceTabHeader(int section) {
  const auto service = tabService();
  if (!isPortalOrSortService(service)) return std::make_shared<ui::View>();
  const auto table = tableView();
  if (isAllPortalsMode()) {
    // While more portals remain, the last section stands for them: with 4 sections, section 3
    // sends the request and shimmers. Drawing this header is what triggers the load, so a reply
    // has to redraw the table before the next set is asked for.
    if (MultiPortalUtil::hasMorePortals(service) && section == numberOfSections(*table) - 1) {
      sendLoadMorePortalCall();
      return loadMoreSectionShimmerCell(IndexPath{section, 0});
    }
    if (auto header = portalHeader(section)) return header;
  }
  const auto header = dequeuedHeader<SinglePortalHeaderView>(*table);
  if (!header) return std::make_shared<ui::View>();
  header->section = section;
  header->delegate = std::weak_ptr<MultiPortalDelegate>(sharedAs<TableViewController>());
  const auto chosen = State::serviceToSelectedPortalValue.find(service);
  const auto& portals = State::serviceToPortalsValues()[service];
  // An entry holding a null portal counts as no choice, which leads to the lowest portal below.
  const bool portalChosen = chosen != State::serviceToSelectedPortalValue.end() && chosen->second;
  if (portalChosen) {
    header->setPortalData(chosen->second);
  } else if (!portals.empty() && portals.begin()->second) {
    // The lowest portal, shown as it is: there is nothing to choose.
    const auto& only = *portals.begin()->second;
    const auto muted = ThemeService::sharedInstance().theme()->subTitleColor();
    header->separatorLabel->setText(std::string(">"));
    header->allPortalButton->setTitleColor(muted);
    header->allPortalButton->setTitle(portalKindName(service));
    header->selectedPortalButton->setTitle(only.pName());
    header->selectedPortalButton->setTitleColor(muted);
    performUIUpdatesOnMain([weak = std::weak_ptr<SinglePortalHeaderView>(header)] {
      if (const auto shown = weak.lock()) shown->changeFont();
    });
    header->allPortalButton->setUserInteractionEnabled(false);
    header->selectedPortalButton->setUserInteractionEnabled(false);
  }
  const auto& sorts = MultiPortalUtil::sortBySupportedServices();
  if (portalChosen) {
    // The first filter of a service with portals is its portal list, whose choice stays at all
    // portals: over one portal the header names that portal.
    header->setFilterModule(nullptr);
  } else if (std::find(sorts.begin(), sorts.end(), service) != sorts.end()) {
    const auto filters = FilterVCHelper::getFilterViewModelForCurrentService(service);
    header->setFilterModule(filters && !filters->filtersResultArray.empty() ? filters->filtersResultArray.front()
                                                                           : nullptr);
  }
  // The button needs a stored sort value. singlePortalToAllPortal erases that value when the
  // service has no default sort.
  header->sortByButton->setHidden(!State::serviceToSortBySelectedValues.contains(service));
  header->serviceName = service;
  return header;
}

// Returns null only when no header can be dequeued. A section whose portal has no stored entry
// still gets a header, but no portal data is set on it.
std::shared_ptr<ui::View> TableViewController::portalHeader(int section) {
  const auto header = dequeuedHeader<MultiPortalHeaderView>(*tableView());
  if (!header) return nullptr;
  const auto service = tabService();
  header->section = section;
  header->delegate = std::weak_ptr<MultiPortalDelegate>(sharedAs<TableViewController>());
  const auto portal = MultiPortalUtil::getSelectedPortalFor(service, section, false);
  const auto found = State::serviceMultiPortalSections.find(service);
  const MultiPortalResultViewModel* entry = nullptr;
  if (found != State::serviceMultiPortalSections.end()) {
    const auto stored = found->second.find(portal);
    if (stored != found->second.end()) entry = stored->second.get();
  }
  if (entry) {
    const auto& portals = State::serviceToPortalsValues()[service];
    // The portal is looked up by the index stored with the entry, not by the table section.
    if (const auto named = portals.find(entry->portalSetIndex); named != portals.end() && named->second) {
      header->setPortalData(named->second);
    }
  }
  // A portal with a few rows shows them all already.
  const bool few = entry && entry->serviceSections && entry->serviceSections->rowCount() <= 2;
  // Two rows hide the button and three show it; a portal without a stored entry keeps it visible.
  // Both states are written because headers are reused.
  if (const auto button = header->viewAllButton.lock()) button->setHidden(few);
  return header;
}

// Mirrors the choices of viewForHeader: the blank shimmer strip gets its fixed 16, a service
// without a header gets almost nothing, and the other headers size themselves. A branch changed in
// one method needs the same change in the other.
double TableViewController::heightForHeader(ui::TableView& /*tableView*/, int /*section*/) {
  if (isAllTab()) return ui::TableView::kAutomaticDimension;
  if (shouldShowShimmerAnimation()) {
    return isAllPortalsMode() ? ui::TableView::kAutomaticDimension : kPlaceholderHeaderHeight;
  }
  return isPortalOrSortService(tabService()) ? ui::TableView::kAutomaticDimension : kNoHeaderHeight;
}

// The shimmer state is not considered here, so a blank strip may be estimated at 45 while
// heightForHeader reports 16.
double TableViewController::estimatedHeightForHeader(ui::TableView& /*tableView*/, int /*section*/) {
  if (isAllTab()) return kEstimatedAllTabHeaderHeight;
  return isPortalOrSortService(tabService()) ? kEstimatedPortalHeaderHeight : kNoHeaderHeight;
}

double TableViewController::heightForFooter(ui::TableView& /*tableView*/, int /*section*/) { return kNoHeaderHeight; }

// Finds the service's tab, sets a multi-portal service back to all portals, then moves the pager,
// the tab strip and the shared selection to that tab. A name that matches no tab leaves target at
// 0, the first tab; with duplicates the last match counts.
void TableViewController::toggleSection(ui::View& /*header*/, const std::string& serviceName) {
  std::size_t target = 0;
  const auto tabs = State::UserPrefOrder();
  for (std::size_t index = 0; index < tabs.size(); ++index) {
    if (tabs[index]->itemInfo.serviceName == serviceName) target = index;
  }
  const auto screen = resultsScreen();
  const auto pager = std::dynamic_pointer_cast<ChildViewController>(std::static_pointer_cast<ui::ViewController>(screen));
  // The table is looked up when a block runs rather than now, and an index past the last
  // controller gives null.
  const auto tableAt = [pager, target]() -> std::shared_ptr<TableViewController> {
    if (!pager || target >= pager->viewControllers.size()) return nullptr;
    return std::dynamic_pointer_cast<TableViewController>(pager->viewControllers[target]);
  };
  // Section -1 marks the all-portals choice. A service without an entry does not count as such, so
  // its table is still reloaded below if it is multi-portal.
  const auto selected = State::serviceToSelectedPortalIndex.find(serviceName);
  const bool allPortals = selected != State::serviceToSelectedPortalIndex.end() && selected->second.section == -1;
  if (MultiPortalUtil::isMultiPortal(serviceName) && !allPortals) {
    if (selected != State::serviceToSelectedPortalIndex.end()) selected->second.section = -1;
    performUIUpdatesOnMain([tableAt] {
      if (const auto table = tableAt()) table->reload();
    });
  }
  performUIUpdatesOnMain([screen, pager, tableAt, target, serviceName] {
    const auto index = static_cast<std::int64_t>(target);
    if (screen) screen->currentIndex = index;
    State::selectedServiceIndex = index;
    State::selectedServiceName = serviceName;
    if (screen) screen->searchBar()->updateRightView();
    const auto strip = std::dynamic_pointer_cast<TabBarViewController>(pager);
    if (strip && strip->tabBarView) {
      strip->tabBarView->moveTo(static_cast<int>(target), true, SwipeDirection::right, PagerScroll::yes);
    }
    if (pager && pager->containerView) {
      // Pages lie side by side at the container's width: tab 2 at a width of 400 gives an offset
      // of 800.
      pager->containerView->setContentOffset({static_cast<double>(target) * pager->containerView->bounds().width(), 0},
                                             false);
    }
    if (const auto table = tableAt()) table->selectDefaultItemIfIpad();
  });
}

}  // namespace searchkit
