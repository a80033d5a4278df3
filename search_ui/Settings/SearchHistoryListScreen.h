#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/objectstore/Predicate.h"
#include "platform/ui/Color.h"
#include "platform/ui/SearchBarDelegate.h"
#include "platform/ui/SearchResultsUpdating.h"
#include "platform/ui/TableViewDataSource.h"
#include "platform/ui/TableViewDelegate.h"
#include "search_ui/Base/KSTableViewController.h"

namespace platform::objectstore {
class FetchedResultsController;
class ManagedObject;
}  // namespace platform::objectstore
namespace platform::ui {
class SearchController;
class TableViewCell;
}  // namespace platform::ui

namespace searchkit {

class SearchKitErrorListener;
class SearchSettingsActionListener;

// What the recent-search and saved-search managers share: the current user's rows of one store
// entity, newest first and at most 200 (a note under the last says how many more are kept),
// filtered by a period scope and a typed text in the screen's search bar; a tapped row asks before
// it searches again, a swiped row is deleted, and the bar button clears them all after a
// confirmation. Store failures go to the host's error listener. Without a current user id that
// reads as a decimal number the list stays empty, and nothing is deleted or told to the host. Main
// queue only.
class SearchHistoryListScreen : public KSTableViewController,
                                public platform::ui::TableViewDataSource,
                                public platform::ui::TableViewDelegate,
                                public platform::ui::SearchResultsUpdating,
                                public platform::ui::SearchBarDelegate {
 public:
  static constexpr std::size_t kFetchLimit = 200;
  static constexpr const char* kSearchPlaceholder = "Search here...";
  static constexpr double kFooterHeight = 0.001;
  static constexpr double kEmptyLabelHeight = 60;
  static constexpr double kLimitNoteHeight = 60;
  static constexpr const char* kDeleteAllImage = "searchsdk-delete";

  // The scope titles, "All" first, in the bar's order.
  static const std::vector<std::string>& scopeTitles();
  // Milliseconds since 1970 from the start of a scope's period (inclusive) to the start of
  // tomorrow (exclusive); none for "All" and for indexes out of range.
  struct Period {
    std::int64_t lower = 0;
    std::int64_t upper = 0;
  };
  static std::optional<Period> periodOf(int scopeIndex);

  const std::shared_ptr<platform::ui::SearchController>& searchController() const {
    return searchController_;
  }
  // Made on first use over the store's main-queue context; none without a store.
  std::shared_ptr<platform::objectstore::FetchedResultsController> fetchedResultsController();
  bool clearButtonTintColorChanged = false;

  void viewDidLoad() override;

  virtual void configureSearchController();
  virtual void configureTableView();
  // The right bar button that asks to clear the list.
  virtual void addDeleteAllNavigationButton();

  // Filters the list by the bar's scope and text: one fetch, a reload on the next turn of the main
  // queue and the host told.
  void updateSearchResults(platform::ui::SearchController& searchController) override;

  bool searchBarShouldBeginEditing(platform::ui::SearchBar& searchBar) override;
  void searchBarCancelButtonClicked(platform::ui::SearchBar& searchBar) override;
  void searchBarTextDidChange(platform::ui::SearchBar& searchBar, const std::string& searchText) override;
  void searchBarSelectedScopeButtonIndexDidChange(platform::ui::SearchBar& searchBar,
                                                  int selectedScope) override;

  int numberOfSections(platform::ui::TableView&) override { return 1; }
  int numberOfRows(platform::ui::TableView& tableView, int section) override;
  std::shared_ptr<platform::ui::TableViewCell> cellForRow(platform::ui::TableView& tableView,
                                                          const platform::ui::IndexPath& indexPath) override;
  double heightForHeader(platform::ui::TableView&, int) override { return 0; }
  double heightForFooter(platform::ui::TableView&, int) override { return kFooterHeight; }
  void didSelectRow(platform::ui::TableView& tableView, const platform::ui::IndexPath& indexPath) override;
  // Rows are deleted by a swipe, on the next turn of the main queue.
  bool canEditRow(platform::ui::TableView&, const platform::ui::IndexPath& indexPath) override {
    return indexPath.section == 0;
  }
  void commitEditingStyle(platform::ui::TableView& tableView, platform::ui::TableViewCellEditingStyle style,
                          const platform::ui::IndexPath& indexPath) override;

  // The row shown by `cell` deleted from the store and the table. A failed save or fetch puts the
  // store's rows back and reloads the table; a row no longer in the table changes nothing.
  void deleteRow(platform::ui::TableViewCell& cell);

 protected:
  using Tell = void (SearchSettingsActionListener::*)();
  // What the two screens differ in.
  struct Traits {
    const char* entityName;
    // Sorted on, newest first, and bounded by the scopes.
    const char* timeKey;
    // Matched against the typed text, letter case aside.
    const char* textKey;
    const char* cellIdentifier;
    const char* emptyText;
    // What the rows are, as the note past the listed ones counts them.
    const char* rowsNoun;
    const char* rerunTitle;
    const char* clearAllFailure;
    Tell searched;
    Tell reran;
    Tell clearedAll;
    // The rows' system search items go with them.
    bool indexed;
  };
  explicit SearchHistoryListScreen(Traits traits);

  // The user whose rows the screen shows; none lists, deletes and tells nothing.
  virtual std::optional<std::int64_t> ownerKUID() const = 0;
  // That user's rows the screen may list, before the scope and the text; none without a user.
  virtual std::optional<platform::objectstore::Predicate> listPredicate() const = 0;
  virtual std::string screenTitle() const = 0;
  virtual std::string clearAllTitle() const = 0;
  // Fills a dequeued row with the entry.
  virtual void fill(platform::ui::TableViewCell& cell,
                    const std::shared_ptr<platform::objectstore::ManagedObject>& entry) = 0;
  // The row's text quoted in the search-again dialog.
  virtual std::string rerunText(platform::ui::TableViewCell& cell,
                                const platform::objectstore::ManagedObject& entry) = 0;
  // Searches the entry again; false when it could not.
  virtual bool rerun(const std::shared_ptr<platform::objectstore::ManagedObject>& entry) = 0;
  // Below system version 11 the search bar heads the table, in these colours.
  struct TableHeaderColors {
    std::optional<platform::ui::Color> background;
    std::optional<platform::ui::Color> barTint;
  };
  // White under the host's search theme colour.
  virtual TableHeaderColors tableHeaderColors() const;
  // The entry's system search item; none when it has none.
  virtual std::optional<std::string> indexItemOf(const platform::objectstore::ManagedObject&) {
    return std::nullopt;
  }

  // The entry shown at the row, if the list holds one there.
  std::shared_ptr<platform::objectstore::ManagedObject> entryAt(const platform::ui::IndexPath& indexPath);
  // The first fetch; reloads on the next turn when it worked.
  void fetchList();
  // The empty state with no clear-all button, or the clear-all button, after every fetch.
  void showListState();
  void showEmptyState();
  void goBack();
  void confirmClearAll();
  // The current user's rows deleted straight in the store, with their system search items.
  void clearAll();

 private:
  // Fetches; a failure is logged and told, and the earlier result stays.
  bool performFetch();
  void reloadOnNextTurn();
  void tell(Tell what) const;
  void tellError(void (SearchKitErrorListener::*what)()) const;
  // Under the last row, while more rows match than are listed, how many are kept.
  void showLimitNote();
  void removeIndexItems(std::vector<std::string> identifiers) const;

  Traits traits_;
  std::shared_ptr<platform::ui::SearchController> searchController_;
  std::shared_ptr<platform::objectstore::FetchedResultsController> fetchedResultsController_;
};

}  // namespace searchkit
