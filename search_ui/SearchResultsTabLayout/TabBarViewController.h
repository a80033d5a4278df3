#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "platform/ui/CollectionViewDataSource.h"
#include "platform/ui/CollectionViewDelegate.h"
#include "search_ui/SearchResultsTabLayout/ChildViewController.h"
#include "search_ui/SearchResultsTabLayout/IndicatorInfo.h"
#include "search_ui/SearchResultsTabLayout/TabBarCollectionView.h"
#include "search_ui/SearchResultsTabLayout/TabBarViewControllerSettings.h"
#include "search_ui/SearchResultsTabLayout/TabViewProgressDelegate.h"

namespace searchkit {

// The pager joined to its tab strip: sizes and fills the tabs, moves the indicator with the
// pages and turns a tab tap into a page jump. Main thread only.
class TabBarViewController : public ChildViewController,
                             public TabViewProgressDelegate,
                             public platform::ui::CollectionViewDataSource,
                             public platform::ui::CollectionViewDelegate {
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

  virtual void configureTabBar();
  // The width each tab gets: stretched to fill the view when the titles fit, else their own.
  virtual std::vector<double> calculateWidths();
  virtual double calculateStretchedCellWidths(const std::vector<double>& minimumCellWidths,
                                              double suggestedStretchedCellWidth, int previousNumberOfLargeCells);

  void updateIndicator(ChildViewController& pager, int fromIndex, int toIndex) override;
  void updateIndicator(ChildViewController& pager, int fromIndex, int toIndex, double progressPercentage,
                       bool indexWasChanged) override;

  int numberOfItems(platform::ui::CollectionView&, int section) override;
  std::shared_ptr<platform::ui::CollectionViewCell> cellForItem(platform::ui::CollectionView& collectionView,
                                                                const platform::ui::IndexPath& indexPath) override;
  std::optional<platform::ui::Size> sizeForItem(platform::ui::CollectionView& collectionView,
                                                const platform::ui::IndexPath& indexPath) override;
  void didSelectItem(platform::ui::CollectionView& collectionView, const platform::ui::IndexPath& indexPath) override;
  void didEndScrollingAnimation(platform::ui::ScrollView& scrollView) override;

  void viewDidLoad() override;

 private:
  IndicatorInfo infoOfPage(int index);
};

}  // namespace searchkit
