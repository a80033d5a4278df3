// The filter screen's bar buttons, its dismissal and the portal sync on loading.
#include <algorithm>
#include <chrono>

#include "platform/foundation/CharacterSet.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/PercentEncoding.h"
#include "platform/ui/NavigationController.h"
#include "search_client/Config/KSClientServiceNameConstants.h"
#include "search_client/Utils/Base10Integer.h"
#include "search_ui/Constants/FilterConstants.h"
#include "search_ui/Constants/I18NUtil.h"
#include "search_ui/Filters/CheckBoxFilterModule.h"
#include "search_ui/Filters/DateDropDownFilterModule.h"
#include "search_ui/Filters/DropDownFilterModule.h"
#include "search_ui/Filters/FilterButtonView.h"
#include "search_ui/Filters/FilterVCHelper.h"
#include "search_ui/Filters/FilterViewController.h"
#include "search_ui/KeloSearchKit.h"
#include "search_ui/Listeners/FilterActionListener.h"
#include "search_ui/Listeners/HostListener.h"
#include "search_ui/SearchQueryViewController.h"
#include "search_ui/SearchResults/MultiPortalUtil.h"
#include "search_ui/SearchResults/ResultVCSearchBar.h"
#include "search_ui/SearchResults/SearchResultsViewController.h"
#include "search_ui/SearchResults/SearchResultsViewModel.h"
#include "search_ui/SearchResultsTabLayout/TableViewController.h"
#include "search_ui/Suggestions/QueryVCSearchBar.h"
#include "search_ui/Utils/DispatchHelpers.h"

namespace searchkit {
namespace {

namespace ui = platform::ui;
using State = SearchResultsViewModel;
using Services = searchclient::KSClientServiceNameConstants;
using Titles = I18NUtil::FilterVC;

constexpr double kScreenSlideDuration = 0.3;
constexpr const char* kDepartmentKey = "deptName";
constexpr const char* kAllDepartments = "0";

// The service's entry back to its default, or gone when it has none.
template <class Value>
void restoreDefault(std::map<std::string, Value>& entries, const std::map<std::string, Value>& defaults,
                    const std::string& service) {
  // A service with a default gets it written over its entry, or inserted if it had none. A service
  // without one loses its entry, and erasing an absent key does nothing, so the call can be
  // repeated freely.
  if (const auto found = defaults.find(service); found != defaults.end()) {
    entries[service] = found->second;
  } else {
    entries.erase(service);
  }
}

// The navigation controller whose stack a new search is looked for in: the host itself, or the
// one holding the search screen that hosts the panel.
std::shared_ptr<ui::NavigationController> searchNavigation(const std::shared_ptr<ui::ViewController>& host) {
  // A null host fails this cast and both casts below, so the result is null and searchAgain gives
  // up quietly.
  if (auto navigation = std::dynamic_pointer_cast<ui::NavigationController>(host)) return navigation;
  if (std::dynamic_pointer_cast<SearchResultsViewController>(host) ||
      std::dynamic_pointer_cast<SearchQueryViewController>(host))
    return host->navigationController();
  return nullptr;
}

// Compares the edited choice with the module's fixed default, not with the last applied choice.
// Lists are compared by display name and dates by kind alone, so the chosen days play no part. A
// module of any other type counts as unchanged.
bool differsFromDefault(const FilterModule& module) {
  if (const auto* list = dynamic_cast<const DropDownFilterModule*>(&module))
    return list->defaultSelectionValueName != list->selectionValueName;
  if (const auto* date = dynamic_cast<const DateDropDownFilterModule*>(&module))
    return date->defaultSelection_DateType != date->selection_DateType;
  if (const auto* box = dynamic_cast<const CheckBoxFilterModule*>(&module))
    return box->defaultStatus != box->selectionStatus;
  return false;
}

// Staffa sends its department percent-encoded, and nothing for all departments.
std::optional<FilterResultViewModel::FilterQuery> departmentFilter(FilterResultViewModel::FilterQuery query) {
  const auto department = query.find(kDepartmentKey);
  if (department == query.end()) return query;
  // The pointer is null when the value is not a string; the query then goes out as it came.
  const auto* name = department->second.stringValue();
  // Drops the whole query, not just the department entry, so other keys in it are not sent either.
  // Any other name is encoded in place: "Human Resources" becomes "Human%20Resources".
  if (name && *name == kAllDepartments) return std::nullopt;
  if (name)
    department->second = platform::PercentEncoding::encode(*name, platform::CharacterSet::urlHostAllowed());
  return query;
}

}  // namespace

void FilterViewController::updateFilterNotificationStatus() {
  const auto filter = currentFilter();
  // When the service has a portal module, that module alone decides the flag and changes in the
  // remaining modules are not counted. Otherwise one changed module is enough; null entries in the
  // array are skipped.
  if (const auto portal = portalModule(*filter)) {
    filter->isFilterApplied = differsFromDefault(*portal);
  } else {
    filter->isFilterApplied =
        std::any_of(filter->filtersResultArray.begin(), filter->filtersResultArray.end(),
                    [](const auto& module) { return module && differsFromDefault(*module); });
  }
  setCurrentFilter(filter);
}

void FilterViewController::didFilterButtonTapped(ui::Control&) {
  performUIUpdatesOnMain([self = sharedAs<FilterViewController>()] { self->applyFilters(); });
}

void FilterViewController::applyFilters() {
  // Runs first so that the stored flag reflects the choices being applied before the sections are
  // collapsed and the panel starts to leave.
  updateFilterNotificationStatus();
  collapseExpandedModules();
  // The dimming view is looked up while the panel is still in the host's responder chain and then
  // handed to the dismissal. The panel is detached only when the slide completes, so searchAgain
  // can still find the host further down.
  const auto host = hostViewController();
  auto dimming = host ? host->view()->viewWithTag(FilterButtonView::kDimmingViewTag) : nullptr;
  performUIUpdatesOnMain([self = sharedAs<FilterViewController>(), dimming = std::move(dimming)] {
    self->dismissFilterVC(dimming);
  });
  const auto filter = currentFilter();
  const auto service = currentServiceName();
  if (const auto portal = portalModule(*filter)) {
    const auto& options = portal->filtersBackUp;
    // The first entry of the full option list stands for all portals and is matched by name. The
    // emptiness test has to come first, because front() on an empty list is undefined.
    const bool allPortals = !options.empty() && options.front() == portal->selectionValueName;
    filter->isMultiPortalSelected = allPortals;
    setCurrentFilter(filter);
    if (allPortals) {
      // Section -1 marks "all portals"; updateMultiPortalState tests for it when it syncs the
      // module. The single stored portal is erased along with it, so the two maps cannot disagree.
      State::serviceToSelectedPortalIndex[service] = ui::IndexPath{-1, -1};
      State::serviceToSelectedPortalValue.erase(service);
      State::serviceToStartSet[service] = 0;
    } else if (const auto chosen = MultiPortalUtil::getPortalFor(service, portal->selectionValueKey)) {
      // Reached only when the selected key resolves to a portal. If it does not, neither branch
      // runs and the portal stored earlier stays in both maps.
      State::serviceToSelectedPortalValue[service] = chosen;
      State::serviceToSelectedPortalIndex[service] = chosen->setIndexPath();
    }
    // Runs on every apply for a service with a portal module, whichever branch was taken above, so
    // a sort order picked earlier does not carry over.
    restoreDefault(State::serviceToSortBySelectedValues, MultiPortalUtil::serviceToSortByDefaultValues(),
                   service);
  }
  auto query = FilterVCHelper::getFilterSearchQuery(*filter);
  // Tested before the all-portals case, so for this service the department rule alone decides
  // whether a query is sent.
  if (service == Services::Staffa) {
    filter->filterSearchQuery = departmentFilter(std::move(query));
  } else if (filter->isMultiPortalSelected) {
    // A search over all portals carries no filter query, so the one just built is discarded.
    filter->filterSearchQuery.reset();
  } else {
    filter->filterSearchQuery = std::move(query);
  }
  // The finished query goes into the state before searchAgain sets the screens going, so that the
  // new search does not start from the previous one.
  setCurrentFilter(filter);
  searchAgain();
  // The lambda borrows the local filter by reference, so it is valid only for a call made before
  // this method returns.
  tellHostListener(
      &SearchKitEventListeners::getFilterActionListener,
      [&filter](FilterActionListener& listener) { listener.didTapApplyFilter(filter->serviceName()); });
}

void FilterViewController::searchAgain() {
  const auto navigation = searchNavigation(hostViewController());
  if (!navigation) return;
  const auto service = currentServiceName();
  const auto stack = navigation->viewControllers();
  // Walks from the top of the stack down and stops at the first match. With a query screen below a
  // results screen, the results screen is refreshed in place; the query screen is used only when
  // no results screen lies above it.
  for (auto screen = stack.rbegin(); screen != stack.rend(); ++screen) {
    if (const auto results = std::dynamic_pointer_cast<SearchResultsViewController>(*screen)) {
      // An index that is negative or past the end gives a null tab: the defaults are still
      // restored and the bar updated, but no tab is refreshed.
      const auto index = results->currentIndex;
      const auto tab = index >= 0 && static_cast<std::size_t>(index) < results->viewControllers.size()
                           ? std::dynamic_pointer_cast<TableViewController>(
                                 results->viewControllers[static_cast<std::size_t>(index)])
                           : nullptr;
      TableViewController::restoreDefaultStartSet(service);
      TableViewController::restoreDefaultPortals(service);
      // Called by hand because the tab is already on screen behind the panel and would get no
      // appearance event of its own. The start set and portals must be restored before it, as it
      // works from that shared state.
      if (tab) tab->viewDidAppear(false);
      if (const auto& bar = results->searchBar()) bar->updateRightView();
      return;
    }
    if (const auto query = std::dynamic_pointer_cast<SearchQueryViewController>(*screen)) {
      if (const auto& bar = query->searchbar()) bar->awakeFromNib();
      // Clears the sections of all services, while the next call restores the portals of this one
      // only. Both come before the results screen is presented, so it does not open on leftovers
      // from an earlier search.
      State::serviceMultiPortalSections.clear();
      TableViewController::restoreDefaultPortals(service);
      KeloSearchKit::sharedInstance()->presentResultVC(false);
      return;
    }
  }
}

void FilterViewController::reSetToDefault(ui::Control&) {
  const auto filter = currentFilter();
  // Clears the stored query at once, but starts no search and leaves the panel open, unlike Apply.
  // The user sees the defaults in the reloaded table and can go on editing.
  filter->filterSearchQuery.reset();
  setCurrentFilter(filter);
  FilterVCHelper::resetService(filter);
  performUIUpdatesOnMain([weak = std::weak_ptr(sharedAs<FilterViewController>())] {
    const auto self = weak.lock();
    if (const auto table = self ? self->tableView.lock() : nullptr) table->reloadData();
  });
  tellHostListener(
      &SearchKitEventListeners::getFilterActionListener,
      [&filter](FilterActionListener& listener) { listener.didTapResetFilter(filter->serviceName()); });
}

void FilterViewController::didBackButtonPressed(ui::Control&) {
  const auto filter = currentFilter();
  // Drops the edits before the sections collapse and the panel slides out. No search is started
  // and the listener is not told, so the results stay as they were.
  FilterVCHelper::resetBackToDefaultState(filter);
  setCurrentFilter(filter);
  collapseExpandedModules();
  const auto host = hostViewController();
  auto dimming = host ? host->view()->viewWithTag(FilterButtonView::kDimmingViewTag) : nullptr;
  performUIUpdatesOnMain([self = sharedAs<FilterViewController>(), dimming = std::move(dimming)] {
    self->dismissFilterVC(dimming);
  });
}

void FilterViewController::dismissFilterVC(const std::shared_ptr<ui::View>& dimmingView) {
  performUIUpdatesOnMain([self = sharedAs<FilterViewController>(), dimmingView] {
    if (dimmingView) dimmingView->removeFromSuperview();
    ui::View::animate(
        kScreenSlideDuration,
        [weakPanel = std::weak_ptr(self->view())] {
          const auto moved = weakPanel.lock();
          if (!moved) return;
          auto centre = moved->center();
          // Moves the panel right by its own width: one 320 wide with its centre at 160 ends at
          // 480, its left edge going from 0 to 320.
          centre.x += moved->frame().width();
          moved->setCenter(centre);
        },
        [self](bool) {
          // The finished flag is ignored, so an interrupted slide still detaches the screen. The
          // strong reference keeps the controller alive until that is done, even after its parent
          // lets go of it.
          performUIUpdatesOnMain([self] {
            // A search may have rebuilt the chip meanwhile; its search screen still holds the panel.
            const auto parent = self->parent();
            const bool embedded = std::dynamic_pointer_cast<ui::NavigationController>(parent) ||
                                  std::dynamic_pointer_cast<SearchResultsViewController>(parent) ||
                                  std::dynamic_pointer_cast<SearchQueryViewController>(parent) ||
                                  self->chipNavigation();
            if (embedded && parent) {
              // The order matters: the transition opens and the child is told it is leaving before
              // its view goes, then the parent link is cut and the transition closed. An opened
              // appearance transition must be matched by its end call.
              self->beginAppearanceTransition(false, true);
              self->willMove(nullptr);
              self->view()->removeFromSuperview();
              self->removeFromParent();
              self->endAppearanceTransition();
            }
            const auto app = KeloSearchKit::sharedInstance()->appViewController();
            if (const auto navigation = app ? app->navigationController() : nullptr) {
              auto stack = navigation->viewControllers();
              const auto before = stack.size();
              // Works on a copy and removes every filter screen in the stack, not only this one.
              // The stack is set again only if something was removed, which spares the navigation
              // controller a needless update.
              std::erase_if(stack, [](const auto& screen) {
                return std::dynamic_pointer_cast<FilterViewController>(screen) != nullptr;
              });
              if (stack.size() != before) navigation->setViewControllers(stack, false);
            }
            if (self->filterViewButton) self->filterViewButton->filterButtonState = FilterButtonState::off;
          });
        });
  });
}

void FilterViewController::updateMultiPortalState() {
  const auto filter = currentFilter();
  const auto service = currentServiceName();
  const auto portal = portalModule(*filter);
  if (!portal) {
    filter->isMultiPortalSelected = false;
    setCurrentFilter(filter);
    restoreDefault(State::serviceToSelectedPortalIndex,
                   MultiPortalUtil::serviceToSelectedPortalDefaultValues(), service);
    return;
  }
  // Sets the edited and the current default choice to the same pair, so the sync does not look
  // like an edit. The fixed default is left alone, so differsFromDefault still reports a portal
  // other than the default.
  const auto choose = [&portal](const std::string& name, const std::string& value) {
    portal->selectionValueName = name;
    portal->currentDefaultSelectionValueName = name;
    portal->selectionValueKey = value;
    portal->currentDefaultSelectionValuekey = value;
  };
  const auto index = State::serviceToSelectedPortalIndex.find(service);
  if (index != State::serviceToSelectedPortalIndex.end() && index->second.section == -1) {
    filter->isMultiPortalSelected = true;
    setCurrentFilter(filter);
    // The default name is looked up for its server value; if the options lack it, the module keeps
    // its selection.
    const auto value = portal->filterNameServerValuePairs.find(portal->defaultSelectionValueName);
    if (value != portal->filterNameServerValuePairs.end()) choose(value->first, value->second);
    return;
  }
  filter->isMultiPortalSelected = false;
  setCurrentFilter(filter);
  const auto chosen = State::serviceToSelectedPortalValue.find(service);
  if (chosen == State::serviceToSelectedPortalValue.end() || !chosen->second) return;
  const auto& name = chosen->second->pName();
  // Already in step: leaving here avoids rebuilding the dependent lists, and losing the choices in
  // them, each time the screen syncs.
  if (name == portal->currentDefaultSelectionValueName) return;
  const auto value = portal->filterNameServerValuePairs.find(name);
  if (value == portal->filterNameServerValuePairs.end()) return;
  choose(value->first, value->second);
  // A portal id that is no number has no dependent lists to rebuild.
  if (const auto id = searchclient::Base10Integer::parse(value->second)) {
    using Mode = FilterResetMode;
    // Each branch checks both the module and the service, since the lists to rebuild differ per
    // service. The first three rebuild with the Default mode, the last two with
    // CurrentDefaultSelection.
    if (portal->filterName == Titles::Helpa::Modules::portals() && service == Services::Helpa) {
      FilterVCHelper::reSetHelpaDepartmentAndModules(filter, *id, nullptr, Mode::Default);
    } else if (portal->filterName == Titles::Rereverov::Modules::orgs() && service == Services::Rereverov) {
      FilterVCHelper::reSetRereverovModules(filter, *id, nullptr, Mode::Default);
    } else if (portal->filterName == Titles::Quillo::Modules::account() && service == Services::Quillo) {
      FilterVCHelper::resetFoldersAndTagsForQuillo(filter, *id, name, nullptr, Mode::Default);
    } else if (portal->serverKey == FilterConstants::Keys::LedgrFilterKeys::ORG_ID &&
               filter->serviceName() == Services::Ledgr) {
      FilterVCHelper::reSetLedgrModules(filter, *id, nullptr, Mode::CurrentDefaultSelection);
    } else if (portal->serverKey == FilterConstants::Keys::billrFilterKeys::ORG_ID &&
               filter->serviceName() == Services::Billr) {
      FilterVCHelper::reSetBillrModules(filter, *id, nullptr, Mode::CurrentDefaultSelection);
    }
  }
  // Held until then: the reload shows the rebuilt lists even if the panel closes meanwhile.
  platform::DispatchQueue::main()->asyncAfter(
      std::chrono::milliseconds(static_cast<int>(kPortalSyncReloadDelay * 1000)),
      [self = sharedAs<FilterViewController>()] {
        if (const auto table = self->tableView.lock()) table->reloadData();
      });
}

}  // namespace searchkit
