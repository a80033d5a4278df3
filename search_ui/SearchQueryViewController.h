#pragma once

#include <cstddef>
#include <memory>
#include <optional>

#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/TableViewDataSource.h"
#include "platform/ui/TableViewDelegate.h"
#include "platform/ui/TextFieldDelegate.h"
#include "search_ui/Base/KSViewController.h"
#include "search_ui/SearchQueryVCUseCases.h"
#include "search_ui/Suggestions/ContactSuggestionViewCellDelegate.h"
#include "search_ui/Suggestions/HistorySuggestionViewCellDelegate.h"
#include "search_ui/Suggestions/SuggestionViewMoreDelegate.h"
#include "search_ui/Utils/SnackbarUtils.h"

namespace platform::ui {
class TableView;
}

namespace searchkit {

class QueryVCSearchBar;
class SavedSearches;
class UserContacts;
class WidgetDataFailureNotice;

// The first screen of the search: the query bar in the navigation bar and four suggestion
// sections (the services row, contacts, recent and saved searches) that follow the typed text.
// The return key hands the query to the facade's dispatch. Main queue only.
class SearchQueryViewController : public KSQueryBaseController,
                                  public platform::ui::TextFieldDelegate,
                                  public platform::ui::TableViewDataSource,
                                  public platform::ui::TableViewDelegate,
                                  public ContactSuggestionViewCellDelegate,
                                  public HistorySuggestionViewCellDelegate,
                                  public SuggestionViewMoreDelegate {
 public:
  static constexpr const char* kBackButtonIdentifier = "searchBackButton";
  static constexpr const char* kBackImage = "searchsdk-back";
  static constexpr const char* kTableIdentifier = "searchSuggestions";
  // The view of the scene that carries the shadow under the bar.
  static constexpr int kShadowViewTag = 100;
  static constexpr const char* kWidgetDownloadComplete = "widgetdatadownloadcomplete";
  enum Section { services = 0, contacts = 1, recentSearches = 2, savedSearches = 3, sectionCount = 4 };
  static constexpr double kServicesRowHeight = 100;
  static constexpr double kHeaderHeight = 50;
  static constexpr double kFooterHeight = 40;
  // A section with nothing to show keeps the smallest positive height.
  static constexpr double kCollapsedHeight = 2.2250738585072014e-308;

  static std::shared_ptr<SearchQueryViewController> vcInstanceFromStoryboard() {
    return std::make_shared<SearchQueryViewController>();
  }

  // Set by whoever opens the screen: the bar takes the keyboard at the next set-up or appearance.
  bool isBecomeFirstResponse = false;
  bool searchOnLaunch = false;
  // The line under the bar.
  std::weak_ptr<platform::ui::View> separatorLine;

  // Made on first use.
  const std::shared_ptr<QueryVCSearchBar>& searchbar();
  SearchQueryVCUseCases& queryVCHelper() { return queryVCHelper_; }
  const std::shared_ptr<platform::ui::TableView>& suggestionTableView() const { return suggestionTableView_; }

  void loadView() override;
  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewDidAppear(bool animated) override;
  void viewDidLayoutSubviews() override;
  void viewWillTransition(platform::ui::Size size,
                          const std::shared_ptr<platform::ui::TransitionCoordinator>& coordinator) override;
  // A pop leaves with the keyboard down; the platform's own transition runs in every case.
  std::shared_ptr<platform::ui::ViewControllerAnimatedTransitioning> animationControllerFor(
      platform::ui::NavigationController& navigationController,
      platform::ui::NavigationControllerOperation operation,
      const std::shared_ptr<platform::ui::ViewController>& from,
      const std::shared_ptr<platform::ui::ViewController>& to) override;
  void viewWillDisappear(bool animated) override;
  void didPressBack();
  // The end of a widget-data download: the bar and the suggestions follow what it brought; a failure
  // that leaves nothing to search is said, with Retry, while the screen is in sight.
  void widgetDownloadCompleted(bool succeeded);

  // The query bar's delegate.
  void didBeginEditing(platform::ui::TextField& field) override;
  bool shouldChangeCharacters(platform::ui::TextField& field, platform::ui::TextRange range,
                              const std::string& replacement) override;
  bool shouldClear(platform::ui::TextField& field) override;
  bool shouldReturn(platform::ui::TextField& field) override;
  // A typed or spoken query is a new search: its portals are read afresh and no section stays.
  static void dispatchNewQuery();

  // The suggestion table.
  int numberOfSections(platform::ui::TableView&) override { return sectionCount; }
  int numberOfRows(platform::ui::TableView&, int section) override;
  std::shared_ptr<platform::ui::TableViewCell> cellForRow(platform::ui::TableView& tableView,
                                                          const platform::ui::IndexPath& indexPath) override;
  double heightForRow(platform::ui::TableView& tableView, const platform::ui::IndexPath& indexPath) override;
  std::shared_ptr<platform::ui::View> viewForHeader(platform::ui::TableView& tableView, int section) override;
  double heightForHeader(platform::ui::TableView& tableView, int section) override;
  std::shared_ptr<platform::ui::View> viewForFooter(platform::ui::TableView& tableView, int section) override;
  double heightForFooter(platform::ui::TableView& tableView, int section) override;
  void didSelectRow(platform::ui::TableView& tableView, const platform::ui::IndexPath& indexPath) override;

  // The suggestion actions.
  void didTapAppendContact(ContactSuggestionTableViewCell& cell) override;
  void didTapAppendHistory(HistorySuggestionTableViewCell& cell) override;
  void viewMoreTapped(SuggestionFooterTableViewCell& header) override;

 private:
  void configureKSNavigationbar();
  void configureTableView();
  // The three sections fetched for `text`, contacts with `contactCount`.
  void searchAll(const std::string& text, const std::string& contactText, std::int64_t contactCount);
  void reloadOnMain();
  // The suggestions read again for the bar's text, after a download brought what they show.
  void refetchSuggestions();
  // The controllers' rows; none outside them.
  std::shared_ptr<UserContacts> contactAt(std::size_t row);
  std::optional<HistorySuggestion> historyAt(std::size_t row);
  std::shared_ptr<SavedSearches> savedSearchAt(std::size_t row);
  std::int64_t limitOf(int section) const;
  // The row of the cell while the table shows it, else -1.
  std::int64_t positionOf(const platform::ui::TableViewCell& cell) const;
  void focusBar();
  // In side-by-side mode the query screen takes the whole split view.
  void fillSplitViewInSideBySideMode();
  void placeTitleView(double width);

  std::shared_ptr<QueryVCSearchBar> searchbar_;
  SearchQueryVCUseCases queryVCHelper_;
  std::shared_ptr<platform::ui::TableView> suggestionTableView_;
  // Ends with the screen.
  platform::NotificationToken widgetDownloadObservation_;
  platform::NotificationToken contactsDownloadObservation_;
  std::shared_ptr<SnackbarUtils::ShownMessage> downloadFailure_;
  // Stays over the empty suggestions once the snackbar has gone.
  std::shared_ptr<WidgetDataFailureNotice> failureNotice_;
};

}  // namespace searchkit
