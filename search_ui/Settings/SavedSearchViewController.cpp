/*
 * Specialises the shared list screen for saved searches. The constructor hands the base class the
 * entity, its keys, the texts and the listener methods to call, and fixes the owner and the
 * predicate; the base then fetches, filters and deletes, and calls back into the overrides for
 * cell contents, re-runs and index identifiers. registerStoryboard has to run before
 * vcInstanceFromStoryboard can find the scene.
 */
#include "search_ui/Settings/SavedSearchViewController.h"

#include "platform/ui/Label.h"
#include "platform/ui/SearchBar.h"
#include "platform/ui/SearchController.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/StoryboardRegistry.h"
#include "search_client/Config/KSClientServiceNameConstants.h"
#include "search_ui/Constants/I18NUtil.h"
#include "search_ui/DataStore/SavedSearches.h"
#include "search_ui/Filters/FilterVCHelper.h"
#include "search_ui/Listeners/SearchSettingsActionListener.h"
#include "search_ui/Settings/SavedSearchItemTableViewCell.h"
#include "search_ui/Settings/SettingsUser.h"
#include "search_ui/ThemeService.h"
#include "search_ui/UserPrefManager.h"

namespace searchkit {
namespace {

namespace ui = platform::ui;
using platform::objectstore::Predicate;

}  // namespace

void SavedSearchViewController::registerStoryboard() {
  auto& registry = ui::StoryboardRegistry::shared();
  registry.registerScene(kStoryboardName, kSceneIdentifier,
                         [](const ui::Storyboard&) { return std::make_shared<SavedSearchViewController>(); });
  registry.setInitialScene(kStoryboardName, kSceneIdentifier);
  // The base looks for a nib under the cell's reuse identifier while it sets up its table, so the
  // row is registered together with the scene.
  SavedSearchItemTableViewCell::registerNib();
}

std::shared_ptr<SavedSearchViewController> SavedSearchViewController::vcInstanceFromStoryboard() {
  const auto storyboard = ui::Storyboard::named(kStoryboardName);
  return storyboard ? std::dynamic_pointer_cast<SavedSearchViewController>(
                          storyboard->instantiateInitialViewController())
                    : nullptr;
}

// The traits are positional, so their order matters. The closing true makes clearAll collect the
// index identifiers of the rows before it deletes them.
SavedSearchViewController::SavedSearchViewController()
    : SearchHistoryListScreen({SavedSearches::kEntityName, "lmtime", "saved_search_name",
                               SavedSearchItemTableViewCell::kReuseIdentifier, "No Saved Searches",
                               "saved searches", "Do you want to search the selected saved Search?",
                               "Unable to delete the saved searches.",
                               &SearchSettingsActionListener::didSearchSavedSearches,
                               &SearchSettingsActionListener::didTapSavedSearchItem,
                               &SearchSettingsActionListener::didDeleteAllSeavedSearches, true}),
      kuid_(settingsUserKuid()) {
  // The predicate stays unset without a user id; the base then skips the first fetch and shows the
  // empty state.
  if (!kuid_) return;
  const auto services = UserPrefManager::getOrderedServiceListForUser(*kuid_).value_or(
      std::vector<std::string>{searchclient::KSClientServiceNameConstants::All});
  // For user 7 with the stored order {"a", "b"} this accepts rows whose account_kuid is 7 and
  // whose service_name is a or b. The order itself plays no part in the match.
  accountPredicate_ = Predicate::allOf({Predicate::equal("account_kuid", *kuid_),
                                        Predicate::in("service_name", {services.begin(), services.end()})});
}

SearchHistoryListScreen::TableHeaderColors SavedSearchViewController::tableHeaderColors() const {
  // The base asks for these colours on systems below 11, where the search bar becomes the table's
  // header.
  const auto barColor = ThemeService::sharedInstance().theme()->navigationBarTintColor();
  return {barColor, barColor};
}

std::string SavedSearchViewController::screenTitle() const { return I18NUtil::SettingsVC::SavedSearches(); }

std::string SavedSearchViewController::clearAllTitle() const {
  return I18NUtil::SettingsVC::HistryAndSavedSearchVC::ClearSavedSearchDialogTitle();
}

void SavedSearchViewController::fill(ui::TableViewCell& cell,
                                     const std::shared_ptr<platform::objectstore::ManagedObject>& entry) {
  auto* row = dynamic_cast<SavedSearchItemTableViewCell*>(&cell);
  if (!row) return;
  // Cells are reused, so the flag and the query are set on each fill, and before setSavedSearch,
  // which reads both. Otherwise the name would be styled for an earlier search.
  row->isSearchBarActive = searchController()->isActive();
  row->searchControllerQuery = searchController()->searchBar()->text();
  row->setSavedSearch(std::dynamic_pointer_cast<SavedSearches>(entry));
}

std::string SavedSearchViewController::rerunText(ui::TableViewCell& cell,
                                                 const platform::objectstore::ManagedObject&) {
  // The dialog quotes the name as the label shows it. A cell of another type or a label that is
  // gone gives an empty string.
  const auto* row = dynamic_cast<SavedSearchItemTableViewCell*>(&cell);
  const auto name = row ? row->savedSearchName.lock() : nullptr;
  return name ? name->text().value_or("") : std::string();
}

bool SavedSearchViewController::rerun(const std::shared_ptr<platform::objectstore::ManagedObject>& entry) {
  const auto savedSearch = std::dynamic_pointer_cast<SavedSearches>(entry);
  // Returning false keeps the base from telling the listener about a re-run that did not take
  // place.
  if (!savedSearch) return false;
  FilterVCHelper::ConvertDataAndPresentResultVC(*savedSearch);
  return true;
}

std::optional<std::string> SavedSearchViewController::indexItemOf(
    const platform::objectstore::ManagedObject& entry) {
  const auto* savedSearch = dynamic_cast<const SavedSearches*>(&entry);
  if (!savedSearch) return std::nullopt;
  // The identifier comes from the record itself, so the base reads it before deleting the record.
  return std::to_string(savedSearch->lmtime());
}

void SavedSearchViewController::didTapDeleteSavedSearchItem(SavedSearchItemTableViewCell& cell) {
  deleteRow(cell);
}

}  // namespace searchkit
