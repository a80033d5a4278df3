/*
 * Adapts the general reorder screen to the signed-in user's services. Stored keys are wrapped as
 * items for the included and excluded lists, and saving unwraps both back into the preferences.
 * The "all" entry is taken off on loading and put back in front on saving, so it is not offered
 * for reordering. Saving also corrects the default service and raises flags shared with the
 * results screen.
 */
#include "search_ui/Settings/ServiceReorderingViewController.h"

#include <algorithm>
#include <vector>

#include "platform/ui/Storyboard.h"
#include "search_client/Config/KSClientServiceNameConstants.h"
#include "search_ui/Callouts/CalloutStoryboards.h"
#include "search_ui/Constants/I18NUtil.h"
#include "search_ui/SearchResults/SearchResultsViewModel.h"
#include "search_ui/Settings/ServiceReorderDataModal.h"
#include "search_ui/Settings/SettingsUser.h"
#include "search_ui/UserPrefManager.h"
#include "search_ui/WidgetData/WidgetDataFailureNotice.h"

namespace searchkit {
namespace {

namespace ui = platform::ui;

AppReorderingDataSource::Apps serviceItems(const std::vector<std::string>& keys) {
  AppReorderingDataSource::Apps apps;
  for (const auto& key : keys) apps.push_back(std::make_shared<ServiceReorderDataModal>(key));
  return apps;
}

std::vector<std::string> itemNames(const AppReorderingDataSource::Apps& apps) {
  std::vector<std::string> names;
  for (const auto& app : apps) names.push_back(app->name());
  return names;
}

}  // namespace

std::shared_ptr<ServiceReorderingViewController> ServiceReorderingViewController::vcInstanceFromStoryboard() {
  const auto storyboard = CalloutStoryboards::oneScene(
      kStoryboardName, kStoryboardName,
      [](const ui::Storyboard&) { return std::make_shared<ReorderingViewController>(); });
  // The screen instantiated here serves as a check and is then dropped; a missing storyboard or an
  // initial screen of another class gives null.
  if (!storyboard ||
      !std::dynamic_pointer_cast<ReorderingViewController>(storyboard->instantiateInitialViewController())) {
    return nullptr;
  }
  // The scene's class is swapped: the editor adds no state to the reorder screen.
  return std::make_shared<ServiceReorderingViewController>();
}

void ServiceReorderingViewController::viewDidLoad() {
  ReorderingViewController::viewDidLoad();
  // The screen is its own data source, reached by a cast across its base classes, and is set
  // before initDataSource runs.
  setDataSource(std::dynamic_pointer_cast<AppReorderingDataSource>(sharedAs<ReorderingViewController>()));
  initDataSource();
  // The callback holds the screen weakly, so the notice the screen keeps does not keep the screen
  // alive in turn; once the screen is gone the callback does nothing.
  failureNotice_ = WidgetDataFailureNotice::make(tableView(), [weak = weak_from_this()] {
    if (const auto self = std::dynamic_pointer_cast<ServiceReorderingViewController>(weak.lock()))
      self->initDataSource();
  });
  failureNotice_->update();
}

std::string ServiceReorderingViewController::viewControllerTitle() const {
  return I18NUtil::SettingsVC::ServiceReorderingTitle();
}

std::string ServiceReorderingViewController::headerTitle() const {
  return I18NUtil::SettingsVC::AppReOrderPage::AppReOrderTableViewHeaderTitle();
}

// No user or no stored order gives an empty list. A stored order of "all", A, B gives A, B.
AppReorderingDataSource::Apps ServiceReorderingViewController::getIncludeAppsData() {
  const auto kuid = settingsUserKuid();
  auto services = kuid ? UserPrefManager::getOrderedServiceListForUser(*kuid) : std::nullopt;
  if (!services) return {};
  // Only the first "all" is the fixed tab.
  if (auto all =
          std::find(services->begin(), services->end(), searchclient::KSClientServiceNameConstants::All);
      all != services->end()) {
    services->erase(all);
  }
  return serviceItems(*services);
}

AppReorderingDataSource::Apps ServiceReorderingViewController::getExcludeAppsData() {
  const auto kuid = settingsUserKuid();
  auto services = kuid ? UserPrefManager::getRemovedServiceListForUser(*kuid) : std::nullopt;
  if (!services) return {};
  // Empty keys would otherwise show up as nameless items; saving filters them out in the same way.
  std::erase(*services, std::string());
  return serviceItems(*services);
}

// Without a user nothing is written and neither flag is raised.
void ServiceReorderingViewController::savedAndUpdateChanges() {
  const auto kuid = settingsUserKuid();
  if (!kuid) return;
  SearchResultsViewModel::firstTimeSearch = true;
  std::vector<std::string> names;
  if (!includedApps().empty()) {
    names.push_back(searchclient::KSClientServiceNameConstants::All);
    for (const auto& name : itemNames(includedApps())) names.push_back(name);
  }
  // The list holds either nothing or "all" plus at least one service. Included A and B are saved
  // as "all", A, B; with nothing included the stored order stays as it was, while the removed list
  // below is written all the same.
  if (names.size() >= 2) UserPrefManager::setOrderedServiceListForUser(names, *kuid);
  auto removed = itemNames(excludedApps());
  std::erase(removed, std::string());
  UserPrefManager::setRemovedServiceListForUser(removed, *kuid);
  // A default the person has just left out of the search gives way to "all"; read as stored, since
  // the saved order no longer lists it.
  if (const auto stored = UserPrefManager::storedDefaultServiceForUser(*kuid);
      stored && std::find(removed.begin(), removed.end(), *stored) != removed.end()) {
    UserPrefManager::setDefaultServiceForUser(searchclient::KSClientServiceNameConstants::All, *kuid);
  }
  SearchResultsViewModel::isViewControllersAltered = true;
}

// Drops the results sections kept under each excluded service's key once the screen has gone.
// Erasing a key that has none does nothing.
void ServiceReorderingViewController::viewDidDisappear(bool animated) {
  ReorderingViewController::viewDidDisappear(animated);
  if (!settingsUserKuid()) return;
  for (const auto& name : itemNames(excludedApps())) SearchResultsViewModel::serviceMultiPortalSections.erase(name);
}

}  // namespace searchkit
