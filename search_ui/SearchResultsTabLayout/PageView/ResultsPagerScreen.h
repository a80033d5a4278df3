#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/PropertyValue.h"
#include "search_client/Search/SearchError.h"
#include "platform/ui/Button.h"
#include "platform/ui/CollectionViewDataSource.h"
#include "platform/ui/CollectionViewDelegate.h"
#include "platform/ui/TextFieldDelegate.h"
#include "search_ui/Base/KSViewController.h"
#include "search_ui/SearchResultsTabLayout/IndicatorInfo.h"
#include "search_ui/SearchResultsTabLayout/PageView/KSPageVCContainerSettings.h"
#include "search_ui/SearchResultsTabLayout/PagerTabs.h"
#include "search_ui/SearchResultsTabLayout/TabBarCollectionView.h"
#include "search_ui/SearchResultsTabLayout/TabBarSwitchDelegate.h"

namespace searchclient {
class SearchResponse;
}

namespace searchkit {

class KOSActivityIndicatorView;
class ResultVCSearchBar;
class TableViewController;

// What the two stand-alone results pagers share: the scene's bar, strip and search bar, one
// results table per tab of the user's order, the strip's widths and cells, and the one search of
// the current tab that stores its reply as section models. An index without a tab is never read:
// with no tab there, nothing is searched, shown or moved. Main thread only.
class ResultsPagerScreen : public KSViewController,
                           public platform::ui::CollectionViewDataSource,
                           public platform::ui::CollectionViewDelegate,
                           public platform::ui::TextFieldDelegate,
                           public TabBarSwitchDelegate {
 public:
  // Scene outlets.
  std::shared_ptr<platform::ui::View> customNavigationbar;
  std::shared_ptr<TabBarCollectionView> tabBarView;
  std::shared_ptr<platform::ui::View> separatorLine2;
  std::shared_ptr<platform::ui::View> activityLoadingContainerView;
  // Replaced at every search.
  std::shared_ptr<KOSActivityIndicatorView> activityLoadingView;
  std::shared_ptr<platform::ui::Button> backButton;
  std::shared_ptr<platform::ui::Button> moreOptionButton;
  std::shared_ptr<ResultVCSearchBar> searchBar;

  KSPageVCContainerSettings settings;
  std::optional<std::vector<double>> cachedCellWidths;
  int currentIndex = 0;
  // Scrolling of the pages moves the strip's selection bar.
  bool shouldUpadateTabbar = true;

  // The tabs' tables, made by `getOrderedViewControllers` on first use.
  const std::vector<std::shared_ptr<TableViewController>>& viewControllers();
  // The tables of the user's ordered services, in that order.
  virtual std::vector<std::shared_ptr<TableViewController>> getOrderedViewControllers();
  // The table of the tab at the index; none where there is no tab.
  std::shared_ptr<TableViewController> tableAt(int index);

  virtual double dynamicwidth(const IndicatorInfo& childItemInfo);
  std::vector<double> calculateWidths();
  virtual double calculateStretchedCellWidths(const std::vector<double>& minimumCellWidths,
                                              double suggestedStretchedCellWidth, int previousNumberOfLargeCells);

  virtual void configureBackButton();
  virtual void configureMoreOptionButton();
  // Nothing: the pager is left by the host.
  virtual void backPressed(platform::ui::Control& sender);
  virtual void didPressOptionButton(platform::ui::Control& sender);
  // The search bar touched: the query screen opens with the current query, mention and tab.
  void didBeginEditing(platform::ui::TextField& textField) override;

  // Searches the current tab's service for the text; its first page of each portal set is stored.
  void searchAndLoadData(const std::string& searchText);

  int numberOfItems(platform::ui::CollectionView& collectionView, int section) override;

  // The tab shown is handed to the next screen.
  void viewDidDisappear(bool animated) override;

 protected:
  // Height of the scene's bar, strip and separator.
  static constexpr double kBarHeight = 64;
  static constexpr double kStripHeight = 44;
  static constexpr double kSeparatorHeight = 1;

  // The bar with its buttons and search bar and the strip, made where no scene gave them; the
  // separator is made under the strip. Returns the height they take at the top.
  double makeSceneOutlets(std::shared_ptr<platform::ui::View>& separator);
  // The strip, its separator and the bar, as both scenes lay them out.
  void configureStrip(const std::shared_ptr<platform::ui::View>& separator);
  // A strip cell for the tab; a cell of another class stops the process.
  std::shared_ptr<platform::ui::CollectionViewCell> stripCell(platform::ui::CollectionView& strip,
                                                              const platform::ui::IndexPath& indexPath,
                                                              const platform::ui::Color& titleColor);
  std::optional<platform::ui::Size> stripItemSize(platform::ui::CollectionView& strip,
                                                  const platform::ui::IndexPath& indexPath);
  // The bars hidden, the search bar filled and the tab taken from the shared search state.
  void prepareToAppear(bool animated);
  // The tab list rebuilt when the user's services changed; true when it was.
  bool rebuildTabsIfAltered();
  // The widths measured again and the strip's selection placed on the current tab.
  void placeStripOnCurrentTab();
  // The strip's selection on the tab; nothing where there is no tab.
  void moveStrip(int index, bool animated, PagerScroll pagerScroll);
  // A tapped tab recorded as the selection, the strip no longer following the pages; true when the
  // pages must move to it (another tab that exists).
  bool recordTabTap(int item);
  // Records the tab as the selected one and refreshes the search bar; false where there is no tab.
  bool recordSelectedTab(int index);
  // The table the more-options menu acts on.
  virtual int optionMenuIndex() const { return currentIndex; }

  // The screen as one of its delegate roles, sharing its ownership.
  template <typename Interface, typename Self>
  static std::shared_ptr<Interface> as(Self* self) {
    return std::shared_ptr<Interface>(self->template sharedAs<platform::ui::ViewController>(),
                                      static_cast<Interface*>(self));
  }

 private:
  void showLoading(const std::shared_ptr<TableViewController>& table);
  void sendSearch(const std::weak_ptr<TableViewController>& table, const std::string& searchText,
                  const platform::PropertyValue::Dictionary& filters);
  // On the main queue, while the user it was searched for is still the one signed in.
  void showReply(const std::weak_ptr<TableViewController>& table, const std::string& searchType,
                 const std::string& searchText, const std::shared_ptr<searchclient::SearchResponse>& response,
                 const std::optional<searchclient::SearchError>& error);

  std::optional<std::vector<std::shared_ptr<TableViewController>>> viewControllers_;
};

}  // namespace searchkit
