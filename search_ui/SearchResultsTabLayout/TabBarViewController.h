#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "platform/ui/BarButtonItem.h"
#include "platform/ui/CollectionViewDataSource.h"
#include "platform/ui/CollectionViewDelegate.h"
#include "platform/ui/TextFieldDelegate.h"
#include "search_ui/SearchResultsTabLayout/ChildViewController.h"
#include "search_ui/SearchResultsTabLayout/IndicatorInfo.h"
#include "search_ui/SearchResultsTabLayout/PagerTabs.h"
#include "search_ui/SearchResultsTabLayout/TabBarCollectionView.h"
#include "search_ui/SearchResultsTabLayout/TabBarSwitchDelegate.h"
#include "search_ui/SearchResultsTabLayout/TabBarViewControllerSettings.h"
#include "search_ui/SearchResultsTabLayout/TabViewProgressDelegate.h"

namespace searchkit {

class ResultVCSearchBar;
class SearchResultsErrorMessage;
class TableViewController;

// The pager joined to its tab strip and the navigation bar: sizes and fills the tabs, moves the
// indicator with the pages, turns a tab tap into a page jump, searches the tab that becomes
// current when it has nothing stored, and hands the query back to the query screen when the
// search bar is touched. Without a service to search it says why in place of the pages. Main
// thread only.
class TabBarViewController : public ChildViewController,
                             public TabViewProgressDelegate,
                             public TabBarSwitchDelegate,
                             public platform::ui::CollectionViewDataSource,
                             public platform::ui::CollectionViewDelegate,
                             public platform::ui::TextFieldDelegate {
 public:
  // The strip's height where no scene places it.
  static constexpr double kTabBarHeight = 44;

  TabBarViewController();

  // Scene outlets; made at load where no scene gave them.
  std::shared_ptr<platform::ui::View> separatorLineBottom;
  std::shared_ptr<TabBarCollectionView> tabBarView;
  TabBarViewControllerSettings settings;
  // Gates the indicator updates; set again after a tab tap and a programmatic page scroll.
  bool shouldUpdateTabBarView = true;
  bool collectionViewDidLoad = false;
  std::optional<std::vector<double>> cachedCellWidths;

  // The navigation bar's search bar, made on first use as wide as the bar.
  const std::shared_ptr<ResultVCSearchBar>& searchBar();
  // Shown in place of the pages while the user's order names no service to search.
  const std::shared_ptr<SearchResultsErrorMessage>& nothingToSearchView() const {
    return nothingToSearchView_;
  }

  virtual void configureKSNavigationbar();
  virtual void didPressMenuOptionButton(platform::ui::BarButtonItem& sender);
  virtual void backPressed();
  virtual void configureTabBar();
  // The width each tab gets: stretched to fill the view when the titles fit, else their own.
  virtual std::vector<double> calculateWidths();
  virtual double calculateStretchedCellWidths(const std::vector<double>& minimumCellWidths,
                                              double suggestedStretchedCellWidth,
                                              int previousNumberOfLargeCells);

  void updateIndicator(ChildViewController& pager, int fromIndex, int toIndex) override;
  void updateIndicator(ChildViewController& pager, int fromIndex, int toIndex, double progressPercentage,
                       bool indexWasChanged) override;

  int numberOfItems(platform::ui::CollectionView&, int section) override;
  std::shared_ptr<platform::ui::CollectionViewCell> cellForItem(
      platform::ui::CollectionView& collectionView, const platform::ui::IndexPath& indexPath) override;
  std::optional<platform::ui::Size> sizeForItem(platform::ui::CollectionView& collectionView,
                                                const platform::ui::IndexPath& indexPath) override;
  void didSelectItem(platform::ui::CollectionView& collectionView,
                     const platform::ui::IndexPath& indexPath) override;
  void didEndScrollingAnimation(platform::ui::ScrollView& scrollView) override;

  void tabBarSwitched(int newIndex) override;
  // The search bar touched: back to the query screen with the current query, mention and tab.
  void didBeginEditing(platform::ui::TextField& textField) override;

  void reloadViewControllers() override;

  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewDidLayoutSubviews() override;
  void viewWillTransition(platform::ui::Size size,
                          const std::shared_ptr<platform::ui::TransitionCoordinator>& coordinator) override;
  void traitCollectionDidChange(const platform::ui::TraitCollection& previous) override;

 protected:
  // The results table on the page, when the page is one.
  std::shared_ptr<TableViewController> tableAt(int index) const;
  // In the kit's side-by-side iPad mode, the split view shares its width half and half.
  void applySplitRatio();
  // With no service to search, and no download that may bring one, the failure and its Retry in
  // place of the pages; gone once there is one.
  void showWhyNothingIsSearched();

 private:
  IndicatorInfo infoOfPage(int index);
  PagerTabs::Metrics stripMetrics();
  // The current tab's search, or none when everything it shows is stored already.
  void searchIfNothingStored(TableViewController& table);
  // The strip's selected cell follows its indicator, so a swiped-to page's tab reads as selected.
  void selectIndicatedTab();

  std::shared_ptr<ResultVCSearchBar> searchBar_;
  std::shared_ptr<SearchResultsErrorMessage> nothingToSearchView_;
};

}  // namespace searchkit
