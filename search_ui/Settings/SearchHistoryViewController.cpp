/*
 * Supplies what SearchHistoryListScreen needs to manage the current user's SearchHistory rows: the
 * traits passed to its constructor, a predicate on the account, the titles, the filling of cells
 * and the search-again step. A cell's delete tap comes back here through the delegate set in fill
 * and goes on to the base class's deleteRow. vcInstanceFromStoryboard looks up the name that
 * registerStoryboard registers, so registration comes first.
 */
#include "search_ui/Settings/SearchHistoryViewController.h"

#include "platform/ui/SearchBar.h"
#include "platform/ui/SearchController.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/StoryboardRegistry.h"
#include "search_ui/Constants/I18NUtil.h"
#include "search_ui/DataStore/SearchHistory.h"
#include "search_ui/KeloSearchKit.h"
#include "search_ui/Listeners/SearchSettingsActionListener.h"
#include "search_ui/Settings/HistoryItemTableViewCell.h"

namespace searchkit {
namespace {

namespace ui = platform::ui;

}  // namespace

void SearchHistoryViewController::registerStoryboard() {
  auto& registry = ui::StoryboardRegistry::shared();
  registry.registerScene(kStoryboardName, kSceneIdentifier, [](const ui::Storyboard&) {
    return std::make_shared<SearchHistoryViewController>();
  });
  registry.setInitialScene(kStoryboardName, kSceneIdentifier);
  HistoryItemTableViewCell::registerNib();
}

std::shared_ptr<SearchHistoryViewController> SearchHistoryViewController::vcInstanceFromStoryboard() {
  const auto storyboard = ui::Storyboard::named(kStoryboardName);
  return storyboard ? std::dynamic_pointer_cast<SearchHistoryViewController>(
                          storyboard->instantiateInitialViewController())
                    : nullptr;
}

// The traits are filled by position, so their order must follow the struct. "timestamp" serves
// both the sorting and the period scopes, "search_query" the typed text. The three listener
// methods share one type, so swapping two would still compile and tell the host the wrong event.
SearchHistoryViewController::SearchHistoryViewController()
    : SearchHistoryListScreen({SearchHistory::kEntityName, "timestamp", "search_query",
                               HistoryItemTableViewCell::kReuseIdentifier, "No Recent Searches",
                               "recent searches", "Do you want to search the selected recent search?",
                               "Unable to delete the recent searches.",
                               &SearchSettingsActionListener::didSearchHistories,
                               &SearchSettingsActionListener::didTapSearchHistoryItem,
                               &SearchSettingsActionListener::didDeleteAllSearchHistory, false}) {}

std::optional<platform::objectstore::Predicate> SearchHistoryViewController::listPredicate() const {
  const auto kuid = ownerKUID();
  if (!kuid) return std::nullopt;
  return platform::objectstore::Predicate::equal("account_kuid", *kuid);
}

std::string SearchHistoryViewController::screenTitle() const {
  return I18NUtil::SettingsVC::RecentSearches();
}

std::string SearchHistoryViewController::clearAllTitle() const {
  return I18NUtil::SettingsVC::HistryAndSavedSearchVC::ClearHistryDialogTitle();
}

void SearchHistoryViewController::fill(ui::TableViewCell& cell,
                                       const std::shared_ptr<platform::objectstore::ManagedObject>& entry) {
  auto* row = dynamic_cast<HistoryItemTableViewCell*>(&cell);
  if (!row) return;
  // The highlight flag and the query go in before the entry, so that both are in place when
  // setHistory runs.
  row->showResultHighLighting = searchController()->isActive();
  row->searchControllerQuery = searchController()->searchBar()->text();
  row->setHistory(std::dynamic_pointer_cast<SearchHistory>(entry));
  // The row gets a weak reference, so a cell cannot keep the screen alive.
  row->delegate = std::weak_ptr<HistoryListViewCellDelegate>(sharedAs<SearchHistoryViewController>());
}

std::string SearchHistoryViewController::rerunText(ui::TableViewCell&,
                                                   const platform::objectstore::ManagedObject& entry) {
  const auto* history = dynamic_cast<const SearchHistory*>(&entry);
  return history ? history->search_query() : std::string();
}

bool SearchHistoryViewController::rerun(const std::shared_ptr<platform::objectstore::ManagedObject>& entry) {
  const auto kit = KeloSearchKit::sharedInstance();
  const auto history = std::dynamic_pointer_cast<SearchHistory>(entry);
  const auto host = kit->appViewController();
  // All three are checked before anything opens, so false means that no result screen was asked
  // for.
  if (!history || !host || !kit->appViewControllerInfo()) return false;
  kit->openResultVCUIfor(*history, host, kit->appViewControllerInfo(), nullptr);
  return true;
}

void SearchHistoryViewController::didTapDeleteHistoryItem(HistoryItemTableViewCell& cell) { deleteRow(cell); }

}  // namespace searchkit
